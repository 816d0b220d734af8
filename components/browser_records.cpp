/*
 * Gathers the registry entries and files a browser component leaves behind, clears those that are
 * its own and lists what remains. ReadComponentRecords has to come first, because it takes paths
 * from keys that the clearing deletes. ClearComponentRecords belongs after the module files are
 * removed, since shared-file, usage and policy entries go only once their file is gone or their
 * folder is gone or empty. It and FindRecordsLeft run the same RecordsPass, which deletes and logs
 * when given a report and only looks when given a list.
 */
#include "components/browser_records.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>

#include "components/class_registration.h"
#include "components/cleanup.h"
#include "components/install_locations.h"
#include "components/removal_log_lines.h"
#include "win/code_page_text.h"
#include "win/deletion_at_restart.h"
#include "win/file_finder.h"
#include "win/file_paths.h"
#include "win/held_folder.h"
#include "win/registry.h"

namespace components {

const char kDistributionUnitsKey[] = "SOFTWARE\\Microsoft\\Code Store Database\\Distribution Units";
const char kUserExtStatsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Stats";
const char kUserExtSettingsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings";
const char kPreApprovedKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\PreApproved";
const char kHelperObjectsKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects";
const char kMachineToolbarKey[] = "SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";
const char kUserToolbarKey[] = "Software\\Microsoft\\Internet Explorer\\Toolbar\\WebBrowser";
const char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kModuleUsageKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\ModuleUsage";
const char kElevationPolicyKey[] =
    "SOFTWARE\\Microsoft\\Internet Explorer\\Low Rights\\ElevationPolicy";
const char kDragDropPolicyKey[] = "SOFTWARE\\Microsoft\\Internet Explorer\\Low Rights\\DragDrop";

namespace {

constexpr char kValueOf[] = " 값 ";
constexpr char kOwnerValue[] = ".Owner";
constexpr wchar_t kDownloadedFilesFolder[] = L"Downloaded Program Files";

// A key of the component's that is removed with all it holds.
struct RecordKey {
    HKEY root;
    const char* parent;
};
// Each entry names a parent; what is removed is the subkey below it that bears the class ID, never
// the parent itself.
const RecordKey kRecordKeys[] = {
    {HKEY_LOCAL_MACHINE, kDistributionUnitsKey}, {HKEY_CURRENT_USER, kUserExtStatsKey},
    {HKEY_CURRENT_USER, kUserExtSettingsKey},    {HKEY_LOCAL_MACHINE, kPreApprovedKey},
    {HKEY_LOCAL_MACHINE, kHelperObjectsKey},
};
// A key that holds a value named by the component's class.
const RecordKey kRecordValues[] = {
    {HKEY_LOCAL_MACHINE, kMachineToolbarKey},
    {HKEY_CURRENT_USER, kUserToolbarKey},
};
// Subkeys here are not named by class, so they are matched by the folder in their AppPath value
// instead.
const char* const kPolicyKeys[] = {kElevationPolicyKey, kDragDropPolicyKey};

// The keys the records live under, written to disk after a component's went.
const RecordKey kFlushedKeys[] = {
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft"},
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes"},
    {HKEY_CURRENT_USER, "Software\\Microsoft"},
    {HKEY_CURRENT_USER, "Software\\Classes"},
};

std::wstring Lowered(std::wstring text) {
    if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Gives an empty string when the folder cannot be had or is not a full path; ForDownloadedFile
// then accepts only files in the component's own folders.
std::wstring WindowsFolder() {
    wchar_t buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) {
        return std::wstring();
    }
    std::wstring folder(buffer);
    return win::IsFullPath(folder) ? folder : std::wstring();
}

std::wstring ParentOf(const std::wstring& path) {
    std::size_t cut = path.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

// A missing key, or one that cannot be opened, reads as an empty string, which AddExpanded and
// ForPolicies then skip.
std::string StringAt(HKEY root, const std::string& path, const char* name) {
    win::RegKey key = win::OpenRegKey(root, path.c_str(), KEY_QUERY_VALUE);
    return key ? ReadRegistryString(key.Get(), name) : std::string();
}

// A recorded path that does not expand to a full path is dropped here, so the path lists never
// hold an empty entry.
void AddExpanded(std::vector<std::wstring>& paths, const std::string& recorded) {
    std::wstring path = ExpandedPath(recorded);
    if (!path.empty()) paths.push_back(path);
}

// Only reads. The download entries have to be collected now, because the distribution unit key
// that holds them is deleted with all its subkeys during the clearing.
ClassRecords ReadClassRecords(const std::string& clsid) {
    ClassRecords records;
    records.clsid = clsid;
    records.classKey = ReadClassKeyTargets(clsid);
    std::string unit = std::string(kDistributionUnitsKey) + "\\" + clsid;
    AddExpanded(records.downloadedFiles,
                StringAt(HKEY_LOCAL_MACHINE, unit + "\\DownloadInformation", "INF"));
    std::string files = unit + "\\Contains\\Files";
    if (win::RegKey key = win::OpenRegKey(HKEY_LOCAL_MACHINE, files.c_str(), KEY_READ)) {
        // The browser names each file by a value of its own.
        for (const std::string& name : ValueNames(key.Get())) {
            AddExpanded(records.downloadedFiles, name);
        }
    }
    return records;
}

// Goes over the component's records that are there and that the clearing
// takes: clears each with its line, or, once the removal is over, lists what
// is left of them.
class RecordsPass {
public:
    // With a report the pass clears; with a list it only looks.
    RecordsPass(const ComponentRecords& records, RemovalReport* report, RecordsLeft* left)
        : records_(records), report_(report), left_(left) {
        // Only the looking pass needs the deletions set for the next restart, to tell a file that
        // waits for one from a file that stayed.
        if (left_ != nullptr) pending_ = win::PendingDeletions::Read();
    }

    // The order matters: the downloaded files are deleted first, so the shared-file, usage and
    // policy steps, which test whether files and folders are gone, already see the result.
    void Run() {
        for (const ClassRecords& one : records_.classes) {
            // The class ID is appended to the parent paths and the key it names is deleted with
            // its whole tree, so a class whose ID is not a single key name is skipped entirely.
            if (!IsSingleKeyName(one.clsid)) continue;
            for (const NamedKey& key : ClassKeyTargetsToClear(one.clsid, one.classKey)) {
                ForKey(key.root, key.parent, key.name);
            }
            for (const std::wstring& file : one.downloadedFiles) ForDownloadedFile(file);
            for (const RecordKey& key : kRecordKeys) ForKey(key.root, key.parent, one.clsid);
            for (const RecordKey& key : kRecordValues) ForValue(key.root, key.parent, one.clsid);
        }
        ForSharedDlls();
        ForModuleUsage();
        for (const char* policies : kPolicyKeys) ForPolicies(policies);
    }

private:
    bool Clearing() const { return report_ != nullptr; }
    // To be called only while clearing: a looking pass has no report, and report_ is null.
    void Log(const std::string& text) { report_->LogLine(text); }

    // Looking opens the key itself to see whether it exists; clearing opens the parent, since the
    // tree is deleted by name from there. A key that is absent or cannot be deleted gets no log
    // line, and a later looking pass lists it if it is still there.
    void ForKey(HKEY root, const std::string& parent, const std::string& name) {
        std::string shown = ShownKey(root, parent + "\\" + name);
        if (!Clearing()) {
            std::string path = parent + "\\" + name;
            if (win::OpenRegKey(root, path.c_str(), KEY_QUERY_VALUE))
                left_->stayed.push_back(shown);
            return;
        }
        win::RegKey key = win::OpenRegKey(root, parent.c_str(), MAXIMUM_ALLOWED);
        if (key && DeleteKeyTree(key.Get(), name.c_str())) Log(shown + kDeletedLine);
    }

    void ForValue(HKEY root, const std::string& parent, const std::string& name) {
        std::string shown = ShownKey(root, parent) + kValueOf + name;
        win::RegKey key =
            win::OpenRegKey(root, parent.c_str(), Clearing() ? MAXIMUM_ALLOWED : KEY_QUERY_VALUE);
        if (!key) return;
        if (!Clearing()) {
            // With null for type, data and size the call only tells whether the value exists.
            if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                ERROR_SUCCESS) {
                left_->stayed.push_back(shown);
            }
            return;
        }
        if (RegDeleteValueA(key.Get(), name.c_str()) == ERROR_SUCCESS) Log(shown + kDeletedLine);
    }

    // The size test excludes the folder itself: only something strictly below one of the
    // component's folders counts.
    bool InOwnFolders(const std::wstring& path) const {
        for (const std::wstring& folder : records_.ownFolders) {
            if (path.size() > folder.size() && IsAtOrBelow(path, folder)) return true;
        }
        return false;
    }

    // A file a download record names, where the browser's code download or
    // the component's installer put it; anything else it names stays.
    void ForDownloadedFile(const std::wstring& path) {
        std::wstring windows = WindowsFolder();
        std::wstring downloads =
            windows.empty() ? std::wstring() : win::JoinPath(windows, kDownloadedFilesFolder);
        // As with the own folders, the downloads folder itself does not count, only what lies
        // below it.
        bool inDownloads =
            !downloads.empty() && path.size() > downloads.size() && IsAtOrBelow(path, downloads);
        if (!inDownloads && !InOwnFolders(path)) return;
        std::string shown = win::NarrowForDisplay(path);
        if (!Clearing()) {
            // A file the clearing refused, behind a link, counts as left too.
            if (win::AttributesOf(path) == INVALID_FILE_ATTRIBUTES) return;
            (pending_.Holds(path) ? left_->awaitingRestart : left_->stayed).push_back(shown);
            return;
        }
        // The Windows folder is the system's own, as the system folder is.
        win::HeldFolderChain folders = win::HeldFolderChain::OpenFoldersOf(path, windows);
        if (!folders ||
            !folders.Innermost().HoldsPlainFile(win::LastName(path), INVALID_FILE_ATTRIBUTES)) {
            // The line is logged when the folders were refused as a link, or when they opened but
            // the last name did not pass as a plain file. Folders that could not be opened for
            // another reason are passed over silently.
            if (folders.RefusedAsLink() || folders) Log(shown + kThroughLinkLine);
            return;
        }
        // The folder chain is a local of this method, so it outlives this call and is released
        // only on return.
        switch (DeleteFileNowOrAtRestart(path)) {
            case FileDeletion::kDeleted:
                Log(shown + kDeletedLine);
                break;
            case FileDeletion::kScheduled:
                Log(shown + kScheduledLine);
                break;
            // Nothing is logged for a failure; the file shows up in the list of a later looking
            // pass if it still exists.
            case FileDeletion::kFailed:
                break;
        }
    }

    // A module file of the component's that is gone now.
    bool IsRemovedModule(const std::wstring& path) const {
        if (path.empty()) return false;
        bool ours = InOwnFolders(path);
        for (const std::wstring& module : records_.moduleFiles) {
            // Equal length together with IsAtOrBelow means the same path, compared without regard
            // to case; a file below a module's path does not match.
            ours = ours || (path.size() == module.size() && IsAtOrBelow(path, module));
        }
        // A module that still exists keeps its shared count and usage entries, so an entry is not
        // taken from a file still in place.
        return ours && win::AttributesOf(path) == INVALID_FILE_ATTRIBUTES;
    }

    bool IsOwnClass(const std::string& name) const {
        for (const ClassRecords& one : records_.classes) {
            if (SameRegistryName(name, one.clsid)) return true;
        }
        return false;
    }

    void ForSharedDlls() {
        win::RegKey key = win::OpenRegKey(HKEY_LOCAL_MACHINE, kSharedDllsKey, KEY_QUERY_VALUE);
        if (!key) return;
        std::vector<std::string> names = ValueNames(key.Get());
        // The names are copied out and the key closed before anything is deleted: ForValue opens
        // it again with the rights it needs, and removing values during an enumeration would shift
        // the indexes of those not yet read.
        key.Reset();
        for (const std::string& name : names) {
            if (IsRemovedModule(ExpandedPath(name)))
                ForValue(HKEY_LOCAL_MACHINE, kSharedDllsKey, name);
        }
    }

    // Each value of a module's usage key but its owner names a client; with
    // none listed, the owner is the one client.
    bool OnlyOwnClients(HKEY usage) const {
        std::vector<std::string> clients;
        for (const std::string& name : ValueNames(usage)) {
            // The unnamed default value is not a client, and .Owner is set aside for the case
            // below.
            if (!name.empty() && !SameRegistryName(name, kOwnerValue)) clients.push_back(name);
        }
        if (clients.empty()) return IsOwnClass(ReadRegistryString(usage, kOwnerValue));
        // One client that is not among the component's classes is enough to keep the whole key,
        // because another program still counts on the module.
        for (const std::string& client : clients) {
            if (!IsOwnClass(client)) return false;
        }
        return true;
    }

    void ForModuleUsage() {
        win::RegKey list = win::OpenRegKey(HKEY_LOCAL_MACHINE, kModuleUsageKey, KEY_READ);
        if (!list) return;
        std::vector<std::string> qualified;
        for (const std::string& name : SubkeyNames(list.Get())) {
            // The key is the module's path with "/" for "\".
            if (!IsRemovedModule(ExpandedPath(name))) continue;
            win::RegKey usage = win::OpenRegKey(list.Get(), name.c_str(), KEY_QUERY_VALUE);
            // A usage key that cannot be opened does not qualify, since its clients are unknown.
            if (usage && OnlyOwnClients(usage.Get())) qualified.push_back(name);
        }
        // As with the shared files, the list is complete and closed before the first key is
        // deleted.
        list.Reset();
        for (const std::string& name : qualified) ForKey(HKEY_LOCAL_MACHINE, kModuleUsageKey, name);
    }

    // The folders a policy of the component's may name: its own folders and
    // its modules' folders, and the folders they lie in.
    bool IsComponentFolder(const std::wstring& folder) const {
        // The test runs both ways. With an own folder C:\P\Hoxa\Zelk\modules\X, a policy for
        // C:\P\Hoxa\Zelk matches as a folder above it, and one for a folder inside X matches as
        // below it. ForPolicies limits how far up this reaches by also asking that the folder lie
        // at or below the maker's.
        std::vector<std::wstring> related = records_.ownFolders;
        for (const std::wstring& module : records_.moduleFiles) related.push_back(ParentOf(module));
        for (const std::wstring& one : related) {
            // ParentOf gives an empty string for a path without a backslash, and such an entry is
            // passed over.
            if (!one.empty() && (IsAtOrBelow(folder, one) || IsAtOrBelow(one, folder))) {
                return true;
            }
        }
        return false;
    }

    static bool GoneOrEmpty(const std::wstring& folder) {
        DWORD attributes = win::AttributesOf(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            // The error is read straight after the failed call, before another call can replace
            // it. Only the two not-found errors mean the folder is gone; a refused access, for
            // example, leaves the policy in place.
            DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        }
        // A plain file or a link in the folder's place is not an empty folder, so the policy
        // stays.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || win::IsReparsePoint(attributes)) {
            return false;
        }
        win::FileFinder finder;
        for (bool more = finder.First(folder); more; more = finder.Next()) {
            // The entries for the folder itself and its parent are in any listing; the first other
            // entry settles that it is not empty.
            if (!finder.IsDots()) return false;
        }
        return true;
    }

    // A policy goes only when its folder lies at or below the maker's folder, is related to this
    // component and is gone or empty. A folder shared with another component that still has files
    // in it therefore keeps its policy.
    void ForPolicies(const char* policies) {
        std::wstring root = ProgramFilesRoot();
        if (root.empty()) return;
        std::wstring maker = win::JoinPath(root, L"Hoxa");
        win::RegKey list = win::OpenRegKey(HKEY_LOCAL_MACHINE, policies, KEY_READ);
        if (!list) return;
        std::vector<std::string> qualified;
        for (const std::string& name : SubkeyNames(list.Get())) {
            // The open list key serves as the root here, so the subkey's name alone is the path.
            std::wstring folder = ExpandedPath(StringAt(list.Get(), name, "AppPath"));
            if (!folder.empty() && IsAtOrBelow(folder, maker) && IsComponentFolder(folder) &&
                GoneOrEmpty(folder)) {
                qualified.push_back(name);
            }
        }
        list.Reset();
        for (const std::string& name : qualified) ForKey(HKEY_LOCAL_MACHINE, policies, name);
    }

    const ComponentRecords& records_;
    RemovalReport* report_;
    RecordsLeft* left_;
    // Filled only for a looking pass; a clearing pass leaves it as constructed and does not
    // consult it.
    win::PendingDeletions pending_;
};

}  // namespace

// Turns a path as recorded in the registry into a full path with variables expanded and
// backslashes throughout, or into an empty string when any step fails. Both sides of the path
// comparisons depend on this one form.
std::wstring ExpandedPath(const std::string& recorded) {
    std::optional<std::wstring> wide = win::WidenText(recorded);
    if (!wide || wide->empty()) return std::wstring();
    // The first call only asks for the size, which counts the closing null: C:\a needs 5.
    DWORD needed = ExpandEnvironmentStringsW(wide->c_str(), nullptr, 0);
    if (needed == 0) return std::wstring();
    std::wstring path(needed, L'\0');
    DWORD written = ExpandEnvironmentStringsW(wide->c_str(), path.data(), needed);
    // More than was asked for means the expansion grew between the two calls and the buffer does
    // not hold all of it.
    if (written == 0 || written > needed) return std::wstring();
    // Drops the closing null from the length, so the 5 written for C:\a become a string of 4.
    path.resize(written - 1);
    // Module usage keys write their paths with forward slashes, because a backslash would separate
    // keys.
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    win::SplitPath split;
    if (!win::SplitFullPath(path, split)) return std::wstring();
    return path;
}

// Compares text only, without regard to case, and resolves no links. The folder itself counts as a
// match, so callers that want only what lies below it compare the sizes as well. An empty folder
// matches nothing.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() < folder.size()) return false;
    if (Lowered(path.substr(0, folder.size())) != Lowered(folder)) return false;
    // The match must end at a path boundary: C:\Hoxa2 begins with C:\Hoxa, but its character at
    // index 7 is 2, so it is not below it. A folder that ends in a backslash, such as C:\, already
    // ends at one.
    return path.size() == folder.size() || path[folder.size()] == L'\\' || folder.back() == L'\\';
}

ComponentRecords ReadComponentRecords(const ComponentRecord& component) {
    ComponentRecords records;
    // Empty records make the later passes do nothing, as every entry taken there is matched
    // against a class, a module or a folder.
    if (!IsSingleKeyName(component.clsid)) return records;
    std::vector<std::string> clsids = {component.clsid};
    // The component in this one slot also answers for the companion classes, so their records are
    // read and cleared along with its own.
    if (component.clsid == TheCatalogue()[kCompanionOwnerSlot].clsid) {
        clsids.insert(clsids.end(), kCompanionClsids.begin(), kCompanionClsids.end());
    }
    for (const std::string& clsid : clsids) {
        records.classes.push_back(ReadClassRecords(clsid));
        AddExpanded(records.moduleFiles,
                    StringAt(ClassRegistrationRoot(), InprocServerKeyPath(clsid), ""));
    }
    // The registered path and the component's own may be the same file; a duplicate does no harm,
    // since the list is only compared against.
    AddExpanded(records.moduleFiles, component.modulePath);
    std::optional<std::wstring> folderName = win::WidenText(component.clsid);
    // The folders are formed from the class ID whether or not they exist, so entries that point
    // into a folder already removed can still be recognised.
    for (MakerFolder modules : {MakerFolder::kZelkModules, MakerFolder::kActiveXModules}) {
        std::wstring folder = MakerFolderPath(modules);
        if (!folder.empty() && folderName)
            records.ownFolders.push_back(win::JoinPath(folder, *folderName));
    }
    return records;
}

void ClearComponentRecords(const ComponentRecords& records, RemovalReport& report) {
    RecordsPass(records, &report, nullptr).Run();
    // Runs even when the pass deleted nothing; a key that cannot be opened is passed over.
    for (const RecordKey& key : kFlushedKeys) {
        if (win::RegKey open = win::OpenRegKey(key.root, key.parent, KEY_QUERY_VALUE)) {
            RegFlushKey(open.Get());
        }
    }
}

// Changes nothing: keys are opened for reading only. Run after the clearing, it also catches the
// deletions that failed there without a line.
RecordsLeft FindRecordsLeft(const ComponentRecords& records) {
    RecordsLeft left;
    RecordsPass(records, nullptr, &left).Run();
    return left;
}

}  // namespace components
