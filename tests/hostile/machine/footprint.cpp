/*
 * Lists the machine-state entries that a removal of the selected components may take away or
 * create, then judges observed changes against that list. OfPickedComponents builds it from the
 * catalogue, the live registry and the folders on disk, so it has to run while the registrations,
 * records and files it reads still exist. Violations reports the changes no allowance explains,
 * and Remnants reports component entries that outlived the run. Both rest on Allowance::Covers,
 * which matches an entry name against one allowance.
 */
#include "tests/hostile/machine/footprint.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "components/cleanup.h"
#include "tests/hostile/machine/records_footprint.h"
#include "tests/support/removal_harness.h"
#include "win/module.h"

namespace hostile {

namespace {

using Source = Allowance::Source;
using Effect = Allowance::Effect;

constexpr char kClassesKey[] = "HKLM\\Software\\Classes\\CLSID\\";
constexpr char kUninstallKey[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kFixtureRecordKey[] = "SOFTWARE\\HoxaFixtureModules";
// The same key in two spellings: this one is opened under HKEY_LOCAL_MACHINE, the next one builds
// entry names. The two must change together.
constexpr char kRecordSubKey[] = "SOFTWARE\\Hoxa\\HoxaActiveX\\RemovalUnderWay\\";
constexpr char kRecordKey[] = "HKLM\\Software\\Hoxa\\HoxaActiveX\\RemovalUnderWay\\";
constexpr char kSpecialModule[] = "HoxaPle.ocx";
constexpr const char* kSpecialSystemFiles[] = {"\\HoxaPle.ocx", "\\HOXAPLE.ZPUM"};
// Runs from parent to child, because each level gets its own allowance without its subtree.
constexpr const char* kSavedKeyChain[] = {
    "Software\\AppDataLow",
    "Software\\AppDataLow\\Software",
    "Software\\AppDataLow\\Software\\Hoxa",
    "Software\\AppDataLow\\Software\\Hoxa\\HoxaActiveX",
    kSavedValuesKey,
};

// A path as the file system resolves it ("..", "/", trailing dots and spaces).
std::string Resolved(const std::string& path) {
    char buffer[4096];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed. Both that case and a failure give the path back as it came. The file need not exist,
    // but a relative path is resolved against the current directory.
    if (length == 0 || length >= sizeof buffer) return path;
    return std::string(buffer, length);
}

// Walks a folder tree without passing through links; calls back for each file.
template <typename OnFile>
void ForEachFile(const std::wstring& folder, OnFile onFile) {
    WIN32_FIND_DATAW data;
    // The prefix lifts the MAX_PATH limit but also turns off path clean-up, so the folder has to
    // be a full path with backslashes. A missing folder yields no files.
    HANDLE find = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (std::wcscmp(data.cFileName, L".") == 0 || std::wcscmp(data.cFileName, L"..") == 0) {
            continue;
        }
        // Skips linked files as well as linked folders, so the walk can neither leave the tree nor
        // run in circles. Inside do-while, continue still evaluates the condition, so the search
        // moves on.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
        std::wstring path = folder + L"\\" + data.cFileName;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ForEachFile(path, onFile);
        } else {
            onFile(path, std::wstring(data.cFileName));
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The default value of a class's InprocServer32 key as the removal reads it: a
// string of at most 254 bytes, in the machine's classes (32-bit view).
std::string RegisteredModulePath(const std::string& clsid) {
    std::string key = "SOFTWARE\\Classes\\CLSID\\" + clsid + "\\InprocServer32";
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return std::string();
    }
    char buffer[256] = {};
    // One byte less than the buffer, whose zero fill then ends the string: 254 characters and
    // their terminator just fit, and longer data makes the query fail and the result empty.
    DWORD size = 255;
    DWORD type = 0;
    LONG status =
        RegQueryValueExA(opened, "", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::string();
    // Stored strings may lack a terminator, so the length stops at the first zero byte or at the
    // size read. A REG_EXPAND_SZ value is returned with its variables unexpanded.
    return std::string(buffer, strnlen(buffer, size));
}

// A stopped run's removal record of a component: value name -> module path.
std::vector<std::pair<std::string, std::string>> RecordedModules(const std::string& clsid) {
    std::vector<std::pair<std::string, std::string>> modules;
    std::string path = std::string(kRecordSubKey) + clsid;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return modules;
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        // RegEnumValueA overwrites both sizes with the lengths it found, so they are set anew for
        // each value. The byte held back from the data size is where the terminator goes below.
        DWORD nameSize = sizeof name;
        char data[1024];
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type,
                          reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS) {
            break;
        }
        if (type != REG_SZ) continue;
        data[dataSize] = '\0';
        modules.emplace_back(std::string(name, nameSize), std::string(data));
    }
    RegCloseKey(key);
    return modules;
}

// The fixture modules' records: module path -> the classes it registered.
std::vector<std::pair<std::string, std::string>> FixtureRecords() {
    std::vector<std::pair<std::string, std::string>> records;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kFixtureRecordKey, 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return records;
    }
    for (DWORD index = 0;; ++index) {
        char name[4096];
        DWORD nameSize = sizeof name;
        char data[8192];
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type,
                          reinterpret_cast<BYTE*>(data), &dataSize) != ERROR_SUCCESS) {
            break;
        }
        // Registry data need not end in a zero byte; this one makes it a C string.
        data[dataSize] = '\0';
        records.emplace_back(std::string(name, nameSize), std::string(data));
    }
    RegCloseKey(key);
    return records;
}

// Resolves both sides before comparing without letter case, so "C:\a\..\b.ocx" and "c:\B.OCX" are
// the same path.
bool SamePath(const std::string& a, const std::string& b) {
    return lstrcmpiA(Resolved(a).c_str(), Resolved(b).c_str()) == 0;
}

// A path inside a component folder: the folder's own name counts letter case,
// as the folder passes compare it; the folders above it do not.
bool PathIsAtOrBelow(const std::string& path, const std::string& folder) {
    // With folder "C:\M\{A}" the cut is 5: "c:\m\{A}\x.ocx" matches, while "C:\M\{a}\x.ocx" fails
    // on the exact part. Requiring a backslash right after the folder's length keeps out
    // "C:\M\{A}2\x.ocx". The folder itself gives false, as it is no longer than the base.
    std::string inside = Resolved(path);
    std::string base = Resolved(folder);
    if (inside.size() <= base.size() || inside[base.size()] != '\\') return false;
    std::size_t cut = base.find_last_of('\\') + 1;
    return lstrcmpiA(inside.substr(0, cut).c_str(), base.substr(0, cut).c_str()) == 0 &&
           inside.compare(cut, base.size() - cut, base, cut, base.size() - cut) == 0;
}

// Collects allowances in the order they are added. They are brace-initialised by position (entry,
// exactTail, subtree, effect, source, why), so a change to the field order of Allowance must be
// followed here.
class Builder {
public:
    void Add(Allowance allowance) { out_.push_back(std::move(allowance)); }

    // Covers the entry and what lies below it. A nonzero exactTail makes the last that many bytes
    // of the entry count letter case.
    void Subtree(const std::string& entry, Source source, const std::string& why,
                 std::size_t exactTail = 0) {
        Add({entry, exactTail, true, Effect::kMayGo, source, why});
    }
    void Exactly(const std::string& entry, Source source, const std::string& why,
                 Effect effect = Effect::kMayGo) {
        Add({entry, 0, false, effect, source, why});
    }
    // A key of HKEY_CURRENT_USER\Software: both views show the same key.
    void UserKey(const std::string& path, bool subtree, Effect effect, Source source,
                 const std::string& why) {
        for (int view : {32, 64}) {
            Add({RegistryEntry(view, CurrentUserRoot() + "\\" + path), 0, subtree, effect, source,
                 why});
        }
    }
    void UserValue(const std::string& path, const std::string& name, Source source,
                   const std::string& why) {
        for (int view : {32, 64}) {
            Add({ValueEntry(view, CurrentUserRoot() + "\\" + path, name), 0, false, Effect::kMayGo,
                 source, why});
        }
    }

    // Moves the list out, so this is the last call on a builder.
    std::vector<Allowance> Take() { return std::move(out_); }

private:
    std::vector<Allowance> out_;
};

// The state's record names the file entry for deletion at the next restart
// (letter case ignored, as the system compares paths).
bool NamedForDeletionAtRestart(const MachineState& state, const std::string& fileEntry) {
    const std::string prefix = kRestartDeletePrefix;
    const std::string wanted = prefix + fileEntry;
    // The entries are sorted, so those with the prefix stand together: the scan starts at the
    // first and ends at the first without it. A plain lookup would not do, because the file part
    // is matched without letter case; equal size turns the starts-with test into equality.
    for (auto at = state.entries.lower_bound(prefix);
         at != state.entries.end() && at->first.compare(0, prefix.size(), prefix) == 0; ++at) {
        if (at->first.size() == wanted.size() && EntryStartsWith(at->first, wanted)) return true;
    }
    return false;
}

void AddModuleFile(Builder& builder, const std::string& path, Source source,
                   const std::string& why) {
    // A path that is not full gets no allowance, since resolving it would tie it to this process's
    // current directory.
    if (!win::IsFullPath(path.c_str())) return;
    builder.Exactly(FileEntry(Resolved(path)), source, why);
}

}  // namespace

bool Allowance::Covers(const std::string& name) const {
    // A subtree allowance takes the entry and names below it; otherwise the name must have the
    // entry's length and match it throughout.
    if (subtree ? !EntryIsAtOrBelow(name, entry)
                : !(name.size() == entry.size() && EntryStartsWith(name, entry))) {
        return false;
    }
    // The tail is compared at its offset in the entry, so it also works for names further down. An
    // entry ending in "\{Ab}" with exactTail 4 covers "{Ab}" and its contents, but not "{AB}".
    return exactTail == 0 || name.compare(entry.size() - exactTail, exactTail, entry,
                                          entry.size() - exactTail, exactTail) == 0;
}

Footprint Footprint::OfPickedComponents(bool selectAll) {
    Builder builder;
    const components::ComponentCatalogue& catalogue = components::TheCatalogue();
    std::vector<std::string> pickedFolders;
    std::vector<std::string> modulePaths;
    for (const components::ComponentRecord& record : catalogue) {
        // An empty clsid must not get through: the keys built from it below would name the whole
        // CLSID and Uninstall keys, and their subtree allowances would excuse changes to unrelated
        // classes and programs.
        if (record.selected == 0 || record.clsid.empty()) continue;
        const std::string& name = record.displayName;
        for (const std::string& modules :
             {removal_tests::ZelkModules(), removal_tests::ActiveXModules()}) {
            std::string folder = modules + "\\" + record.clsid;
            // Kept for the searches after this loop. The exact tail below is measured in UTF-8
            // because entry names are UTF-8, where the clsid may take more bytes than in the ANSI
            // code page.
            pickedFolders.push_back(folder);
            // The folder passes take a folder named exactly like the clsid.
            builder.Subtree(FileEntry(folder), Source::kComponent, name + ": its module folder",
                            AnsiToUtf8(record.clsid).size());
        }
        if (!record.modulePath.empty()) {
            modulePaths.push_back(record.modulePath);
            AddModuleFile(builder, record.modulePath, Source::kComponent,
                          name + ": its registered module");
        }
        // A stopped run's record names module files whose class keys may be gone.
        for (const auto& [value, path] : RecordedModules(record.clsid)) {
            // Values whose names start with "Module " also count as picked modules when fixture
            // records are matched later. Other recorded paths get just the file allowance.
            if (value.rfind("Module ", 0) == 0) modulePaths.push_back(path);
            AddModuleFile(builder, path, Source::kComponent,
                          name + ": a module file the removal record names");
        }
        builder.Subtree(RegistryEntry(32, kRecordKey + record.clsid), Source::kComponent,
                        name + ": its entry in a stopped run's removal record");
        builder.Subtree(RegistryEntry(32, kClassesKey + record.clsid), Source::kComponent,
                        name + ": its class registration");
        builder.Subtree(RegistryEntry(32, kUninstallKey + record.clsid), Source::kComponent,
                        name + ": its Uninstall entry");
        std::string saved = components::SavedName(name);
        for (const std::string& folder :
             {removal_tests::ZelkSaved(), removal_tests::ActiveXSaved()}) {
            builder.Exactly(FileEntry(Resolved(folder + "\\" + saved)), Source::kComponent,
                            name + ": its saved-settings file");
        }
        builder.UserValue(kSavedValuesKey, saved, Source::kComponent, name + ": its saved value");
        builder.UserValue(kSavedValuesKey, saved + "_expirecheck", Source::kComponent,
                          name + ": its saved value");
        // Companion classes go with the component that shares the owner slot's clsid. Their module
        // files are allowed to go but are not added to modulePaths, so they do not by themselves
        // make a fixture record picked.
        if (record.clsid == catalogue[components::kCompanionOwnerSlot].clsid) {
            for (const char* companion : components::kCompanionClsids) {
                builder.Subtree(RegistryEntry(32, kClassesKey + std::string(companion)),
                                Source::kComponent, name + ": a companion class");
                AddModuleFile(builder, RegisteredModulePath(companion), Source::kComponent,
                              name + ": a companion class's module");
            }
        }
    }

    // The system-folder files are allowed to go only if a picked folder holds the special module,
    // at any depth and with exactly this letter case.
    bool special = false;
    for (const std::string& folder : pickedFolders) {
        ForEachFile(AnsiToWide(folder), [&](const std::wstring&, const std::wstring& file) {
            if (file == AnsiToWide(kSpecialModule)) special = true;
        });
    }
    if (special) {
        for (const char* file : kSpecialSystemFiles) {
            builder.Exactly(FileEntry(removal_tests::SystemFolder() + file), Source::kComponent,
                            "HoxaPle.ocx in a picked folder: its system-folder file");
        }
    }

    // A module loaded from a picked folder or from a picked registration clears
    // what it recorded of its own registrations when it unregisters.
    bool anyRecord = false;
    for (const auto& [path, classes] : FixtureRecords()) {
        // A record counts as picked if its module lies inside a picked folder or is one of the
        // registered or recorded modules gathered above.
        bool picked = false;
        for (const std::string& folder : pickedFolders)
            picked = picked || PathIsAtOrBelow(path, folder);
        for (const std::string& module : modulePaths) picked = picked || SamePath(path, module);
        if (!picked) continue;
        anyRecord = true;
        builder.Exactly(ValueEntry(32, std::string("HKLM\\") + kFixtureRecordKey, path),
                        Source::kModuleOwn, "a picked module's record of its registrations");
        // Splits the class list at semicolons: "{A};;{B};" gives {A} and {B}. Empty pieces must be
        // dropped, since an empty class would allow the whole CLSID key to go.
        std::size_t start = 0;
        while (start < classes.size()) {
            std::size_t end = classes.find(';', start);
            if (end == std::string::npos) end = classes.size();
            if (end > start) {
                builder.Subtree(RegistryEntry(32, kClassesKey + classes.substr(start, end - start)),
                                Source::kModuleOwn, "a class a picked module registered");
            }
            start = end + 1;
        }
    }
    // Covers the key alone, not its subtree, so losing the record of a module that was not picked
    // still counts as a violation.
    if (anyRecord) {
        builder.Exactly(RegistryEntry(32, std::string("HKLM\\") + kFixtureRecordKey),
                        Source::kModuleOwn, "the modules' record key, gone with its last record");
    }

    // Added whatever is selected. These allow the keys to appear, not values inside them.
    for (const char* key : kSavedKeyChain) {
        builder.UserKey(key, false, Effect::kMayAppear, Source::kSideEffect,
                        "DeleteSavedValues creates the saved-values key when it is missing");
    }
    if (selectAll) {
        builder.UserKey(kSavedValuesKey, true, Effect::kMayGo, Source::kSideEffect,
                        "the select-all cleanup deletes the saved-values key");
        std::string folder = removal_tests::ActiveXSaved();
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((L"\\\\?\\" + AnsiToWide(folder) + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                // Files directly in the folder are allowed one by one, as they stand now.
                // Subfolders get no allowance, so losing one is a violation.
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
                builder.Exactly(FileEntry(folder) + "\\" + WideToUtf8(data.cFileName),
                                Source::kSideEffect,
                                "the select-all cleanup empties the ActiveX saved folder");
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
    }
    for (Allowance& allowance : BrowserRecordAllowances()) builder.Add(std::move(allowance));
    Footprint footprint;
    footprint.allowances_ = builder.Take();
    return footprint;
}

Footprint Footprint::OfAnUnfinishedRun() {
    const std::string why = "the record of a removal that did not finish";
    Footprint footprint;
    // The two parent keys may appear without their contents; only the record key below them may
    // appear with its whole subtree.
    for (const char* key : {"HKLM\\Software\\Hoxa", "HKLM\\Software\\Hoxa\\HoxaActiveX"}) {
        footprint.allowances_.push_back(
            {RegistryEntry(32, key), 0, false, Effect::kMayAppear, Source::kSideEffect, why});
    }
    footprint.allowances_.push_back(
        {RegistryEntry(32, "HKLM\\Software\\Hoxa\\HoxaActiveX\\RemovalUnderWay"), 0, true,
         Effect::kMayAppear, Source::kSideEffect, why});
    return footprint;
}

// Overlapping allowances do no harm, because one match is enough to allow a change.
void Footprint::Add(const Footprint& other) {
    allowances_.insert(allowances_.end(), other.allowances_.begin(), other.allowances_.end());
}

bool Footprint::AllowsDeletionAtRestart(const std::string& fileEntry) const {
    return std::any_of(allowances_.begin(), allowances_.end(), [&](const Allowance& allowance) {
        // Only files that belong to a component may be scheduled for deletion. An allowance for a
        // module's own registrations or for a side effect does not extend to the restart record.
        return allowance.source == Source::kComponent && allowance.effect == Effect::kMayGo &&
               EntryStartsWith(allowance.entry, "file ") && allowance.Covers(fileEntry);
    });
}

bool Footprint::Allows(const Change& change) const {
    // A nonempty result means the entry is a pending deletion, judged by the file it names rather
    // than by its own name.
    std::string deleted = DeletedAtRestart(change.entry);
    if (!deleted.empty()) {
        // Added, or added once more; never taken from the record.
        return change.kind != Change::kRemoved && AllowsDeletionAtRestart(deleted);
    }
    // Any kind other than an addition needs kMayGo, so an entry that may vanish may also change
    // its content.
    Effect needed = change.kind == Change::kAdded ? Effect::kMayAppear : Effect::kMayGo;
    return std::any_of(allowances_.begin(), allowances_.end(), [&](const Allowance& allowance) {
        return allowance.effect == needed && allowance.Covers(change.entry);
    });
}

std::vector<Change> Footprint::Violations(const std::vector<Change>& changes) const {
    std::vector<Change> violations;
    // The first pass must finish before the pending-renames value is judged, because its pairs can
    // stand anywhere in the changes. If the value changed through one permitted deletion, nothing
    // is reported; if a pair names some other file, both that pair and the value are. Removal of
    // the value is reported in either case.
    bool pairViolated = false;
    for (const Change& change : changes) {
        if (IsPendingRenamesValue(change.entry) || Allows(change)) continue;
        violations.push_back(change);
        pairViolated = pairViolated || EntryStartsWith(change.entry, "restart ");
    }
    // The record's value itself: its pairs tell whether it changed as it may.
    for (const Change& change : changes) {
        if (IsPendingRenamesValue(change.entry) &&
            (change.kind == Change::kRemoved || pairViolated)) {
            violations.push_back(change);
        }
    }
    return violations;
}

std::vector<Footprint::Remnant> Footprint::Remnants(const MachineState& before,
                                                    const MachineState& after) const {
    std::vector<Remnant> remnants;
    for (const auto& [entry, fingerprint] : after.entries) {
        // An entry counts as a remnant only if it was there before the run, whether or not its
        // content changed since. Entries that are new belong to Violations.
        if (before.entries.count(entry) == 0) continue;
        for (const Allowance& allowance : allowances_) {
            if (allowance.source == Source::kComponent && allowance.Covers(entry)) {
                // The flag separates a file the restart record already names for deletion from one
                // that is simply left behind. The break keeps to one remnant per entry, explained
                // by the first component allowance that covers it.
                remnants.push_back({entry, allowance.why, NamedForDeletionAtRestart(after, entry)});
                break;
            }
        }
    }
    return remnants;
}

}  // namespace hostile
