#include "components/removal_worker.h"

#include <process.h>

#include <algorithm>
#include <optional>

#include "components/browser_records.h"
#include "components/catalogue.h"
#include "components/removal_log_lines.h"
#include "components/cleanup.h"
#include "components/folder_walk.h"
#include "components/install_locations.h"
#include "components/process_flags.h"
#include "components/removal_record.h"
#include "win/code_page_text.h"
#include "win/deletion_at_restart.h"
#include "win/file_finder.h"
#include "win/file_paths.h"
#include "win/held_folder.h"
#include "win/held_folder_listing.h"
#include "win/module.h"

namespace components {

namespace {

constexpr char kStartLine[] = "를 삭제 중입니다.";
constexpr char kUnregisteredLine[] = "의 DllUnRegisterServer 성공";
constexpr char kDoneLine[] = "완료";
constexpr char kTooLongToLoadLine[] = "의 경로가 너무 길어 DllUnRegisterServer 생략";

// Never unregistered; where it lies in a component folder, its two system-folder
// files go with it.
constexpr wchar_t kSpecialModuleName[] = L"HoxaPle.ocx";
constexpr const wchar_t* kSpecialSystemFiles[] = {L"HoxaPle.ocx", L"HOXAPLE.ZPUM"};

bool EndsWith(const std::string& text, const char* suffix) {
    std::string tail(suffix);
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::size_t SlotOf(const ComponentRecord& component) {
    return static_cast<std::size_t>(&component - TheCatalogue().data());
}

void DeleteSavedSettingsOf(const std::string& displayName) {
    DeleteZelkSavedFile(displayName);
    DeleteActiveXSavedFile(displayName);
    DeleteSavedValues(displayName);
}

// The first pass over a component's tree: each file is unregistered when it is a
// module, deleted, logged and counted.
class ModuleFileRemover : public TreeVisitor {
public:
    explicit ModuleFileRemover(Removal& removal) : removal_(removal) {}

    void VisitFile(const win::HeldFolder& folder, const std::wstring& name,
                   DWORD listedAttributes) override {
        // A link to a file elsewhere that the listing showed as a file: detection
        // counted it, so it takes its step, but it is neither loaded nor deleted.
        if (!folder.HoldsPlainFile(name, listedAttributes)) {
            removal_.CountStep();
            return;
        }
        const std::wstring path = win::JoinPath(folder.Path(), name);
        std::string shownName = win::NarrowForDisplay(name);
        if (HasModuleExtension(name)) {
            if (name == kSpecialModuleName) {
                removal_.DeleteSpecialSystemFiles();
            } else if (!IsLoadablePath(path)) {
                removal_.LogLine(shownName + kTooLongToLoadLine);
            } else if (removal_.Unregister(path)) {
                removal_.LogLine(shownName + kUnregisteredLine);
            }
        }
        if (DeleteFileIfNamed(path)) removal_.LogLine(shownName + kDeletedLine);
        removal_.CountStep();
    }

private:
    Removal& removal_;
};

// The second pass: what is left goes, read-only files included, then each
// folder once its entries are gone. A file in use, and a folder that keeps
// nothing but such files and folders, go at the next restart.
class TreeDeleter : public TreeVisitor {
public:
    void VisitFile(const win::HeldFolder& folder, const std::wstring& name,
                   DWORD listedAttributes) override {
        if (!folder.HoldsPlainFile(name, listedAttributes)) return;
        const std::wstring path = win::JoinPath(folder.Path(), name);
        std::wstring longPath = win::LongPathForm(path);
        SetFileAttributesW(longPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileNowOrAtRestart(path) == FileDeletion::kScheduled) scheduled_.push_back(path);
    }
    void LeaveFolder(const std::wstring& path) override {
        // Reached only for a folder the walk held, never for a link: removing a
        // link may delete what it points to and keep the link.
        if (RemoveDirectoryW(win::LongPathForm(path).c_str())) return;
        if (KeepsOnlyScheduled(path) && win::ScheduleDeletionAtRestart(path)) {
            scheduled_.push_back(path);
        }
    }

    // Every file and folder scheduled, each folder after what it holds.
    std::vector<std::wstring> TakeScheduled() { return std::move(scheduled_); }

private:
    bool IsScheduled(const std::wstring& path) const {
        return std::find(scheduled_.begin(), scheduled_.end(), path) != scheduled_.end();
    }
    bool KeepsOnlyScheduled(const std::wstring& folder) const {
        bool anyEntry = false;
        win::FileFinder finder;
        for (bool more = finder.First(folder); more; more = finder.Next()) {
            if (finder.IsDots()) continue;
            if (!IsScheduled(win::JoinPath(folder, finder.Name()))) return false;
            anyEntry = true;
        }
        return anyEntry;
    }

    std::vector<std::wstring> scheduled_;
};

}  // namespace

bool HasModuleExtension(const std::wstring& name) {
    if (name.size() < 3) return false;
    std::wstring tail = name.substr(name.size() - 3);
    for (wchar_t& c : tail) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return tail == L"dll" || tail == L".ax" || tail == L"ocx";
}

bool IsLoadablePath(const std::wstring& path) { return path.size() < MAX_PATH; }

bool Removal::Unregister(const std::wstring& path) {
    report_.ModuleInHand(win::NarrowForDisplay(win::LastName(path)));
    bool unregistered = UnregisterModule(path, helper_, limitMs_);
    report_.ModuleInHand(std::string());
    return unregistered;
}

std::vector<std::wstring> DeleteFolderTree(const std::wstring& folder) {
    TreeDeleter deleter;
    WalkFolderTree(folder, deleter);
    return deleter.TakeScheduled();
}

void Removal::LogLine(const std::string& text) { report_.LogLine(text); }

RemovalOutcome Removal::ReportOutcomes() {
    RemovalOutcome outcome;
    for (const ComponentRecord& component : TheCatalogue()) {
        if (component.selected == 0) continue;
        ComponentRemains remains =
            FindRemains(component, companionFiles_, recordedFiles_[SlotOf(component)]);
        AddBrowserRecordsLeft(component, remains);
        LogLine(OutcomeLine(component, remains));
        outcome.components.push_back(remains);
    }
    report_.Outcome(outcome);
    return outcome;
}

void Removal::KeepBrowserRecords(const ComponentRecord& component,
                                 const ComponentRecords& records) {
    std::optional<ComponentRecords>& kept = browserRecords_[SlotOf(component)];
    if (!kept) kept = records;
}

void Removal::AddBrowserRecordsLeft(const ComponentRecord& component, ComponentRemains& remains) {
    const std::optional<ComponentRecords>& kept = browserRecords_[SlotOf(component)];
    if (!kept) return;
    RecordsLeft left = FindRecordsLeft(*kept);
    if (!left.stayed.empty()) remains.remnants.push_back(Remnant::kBrowserRecord);
    if (!left.awaitingRestart.empty()) remains.awaitingRestart.push_back(Remnant::kBrowserRecord);
}

void Removal::CountStep() {
    ++steps_.stepsDone;
    report_.ShowProgress(steps_.stepsDone);
    if (steps_.stepsDone >= steps_.stepsTotal) {
        LogLine(kDoneLine);
        steps_.allStepsDone = 1;
    }
}

void Removal::RemoveModuleFolder(const win::HeldFolder& modules, const std::wstring& name,
                                 DWORD listedAttributes) {
    ModuleFileRemover remover(*this);
    WalkFolderEntry(modules, name, listedAttributes, remover);
}

void Removal::DeleteSpecialSystemFiles() {
    std::wstring systemFolder = win::SystemFolder();
    if (systemFolder.empty()) return;
    for (const wchar_t* name : kSpecialSystemFiles) {
        DeleteNamedFile(win::JoinPath(systemFolder, name));
    }
}

win::HeldFolderChain Removal::HoldFoldersOfNamedFile(const std::wstring& path,
                                                     const std::string& shownPath) {
    win::HeldFolderChain folders = win::HeldFolderChain::OpenFoldersOf(path, win::SystemFolder());
    if (folders &&
        folders.Innermost().HoldsPlainFile(win::LastName(path), INVALID_FILE_ATTRIBUTES)) {
        return folders;
    }
    // Held folders with a refused file: the file itself is the link.
    if (folders.RefusedAsLink() || folders) LogLine(shownPath + kThroughLinkLine);
    return win::HeldFolderChain();
}

void Removal::DeleteNamedFile(const std::wstring& path) {
    std::string shownPath = win::NarrowForDisplay(path);
    win::HeldFolderChain folders = HoldFoldersOfNamedFile(path, shownPath);
    if (folders && DeleteFileNowOrAtRestart(path) == FileDeletion::kScheduled) {
        LogLine(shownPath + kScheduledLine);
    }
}

// Entry 7 brings two companion classes; their modules go without unregistration.
void Removal::ClearCompanionClasses(const std::string& clsid) {
    if (clsid != TheCatalogue()[kCompanionOwnerSlot].clsid) return;
    for (const char* companion : kCompanionClsids) {
        std::string modulePath = DeleteClsidKey(companion);
        if (modulePath.empty()) continue;
        companionFiles_.push_back(modulePath);
        std::optional<std::wstring> path = win::WidenText(modulePath);
        if (path && win::IsFullPath(*path)) DeleteNamedFile(*path);
    }
}

void Removal::RemoveModuleFile(const std::string& modulePath) {
    RemoveNamedModule(modulePath, UnregistrationStep::kCounted);
}

void Removal::RemoveNamedModule(const std::string& modulePath, UnregistrationStep step) {
    // A bare or relative name would be looked for in the current folder; a
    // path that is not exactly text of the code page names no file for sure.
    std::optional<std::wstring> path = win::WidenText(modulePath);
    if (!path || !win::IsFullPath(*path)) return;
    win::HeldFolderChain folders = HoldFoldersOfNamedFile(*path, modulePath);
    if (!folders) return;
    bool deleted = false;
    if (HasModuleExtension(*path)) {
        if (EndsWith(modulePath, "HoxaPle.ocx")) {
            deleted = DeleteFileIfNamed(*path);
        } else if (Unregister(*path)) {
            LogLine(modulePath + kUnregisteredLine);
            if (step == UnregistrationStep::kCounted) CountStep();
        }
    }
    FileDeletion last = DeleteFileNowOrAtRestart(*path);
    if (last == FileDeletion::kDeleted) deleted = true;
    if (deleted) LogLine(modulePath + kDeletedLine);
    if (last == FileDeletion::kScheduled) LogLine(modulePath + kScheduledLine);
}

void Removal::RemoveFolderPass(MakerFolder modulesFolder) {
    // Without a root, or with a link anywhere from "Hoxa" down, there is no
    // folder of the maker's to walk.
    win::HeldFolderChain modules = HoldMakerFolder(modulesFolder);
    if (!modules) return;
    win::HeldFolderListing listing;
    for (bool more = listing.First(modules.Innermost()); more; more = listing.Next()) {
        if (listing.IsDots() || !listing.IsDirectory()) continue;
        std::wstring folder = win::JoinPath(modules.Path(), listing.Name());
        for (const ComponentRecord& component : TheCatalogue()) {
            if (component.selected == 0 || component.remnantCount != 0 ||
                !NamesClassId(listing.Name(), component.clsid)) {
                continue;
            }
            LogLine(component.displayName + kStartLine);
            ComponentRecords records = ReadComponentRecords(component);
            KeepBrowserRecords(component, records);
            KeepBrowserRecords(component, records);
            RemoveModuleFolder(modules.Innermost(), listing.Name(), listing.Attributes());
            for (const std::wstring& scheduled : DeleteFolderTree(folder)) {
                LogLine(win::NarrowForDisplay(win::LastName(scheduled)) + kScheduledLine);
            }
            DeleteUninstallEntry(component.clsid);
            DeleteClsidKey(component.clsid);
            DeleteSavedSettingsOf(component.displayName);
            ClearCompanionClasses(component.clsid);
            ClearComponentRecords(records, report_);
            FlushComponentKeys();
        }
    }
}

void Removal::RemoveRegisteredModules() {
    for (const ComponentRecord& component : TheCatalogue()) {
        if (component.selected == 0 || LastPassOf(component) != Pass::kRegisteredModules) {
            continue;
        }
        LogLine(component.displayName + kStartLine);
        ComponentRecords records = ReadComponentRecords(component);
        KeepBrowserRecords(component, records);
        if (!component.modulePath.empty()) RemoveModuleFile(component.modulePath);
        // What a stopped run unregistered, whose class key went with it: only
        // the record names it now. Detection counted no step for it.
        for (const std::string& recorded : recordedFiles_[SlotOf(component)]) {
            if (recorded != component.modulePath) {
                RemoveNamedModule(recorded, UnregistrationStep::kNotCounted);
            }
        }
        DeleteClsidKey(component.clsid);
        DeleteUninstallEntry(component.clsid);
        DeleteSavedSettingsOf(component.displayName);
        ClearCompanionClasses(component.clsid);
        ClearComponentRecords(records, report_);
        FlushComponentKeys();
    }
}

void Removal::FindPickedRemnants() {
    for (const ComponentRecord& component : TheCatalogue()) {
        if (component.selected == 0 || component.remnantCount == 0) continue;
        remnantPlaces_[SlotOf(component)] = FindRemovableRemnants(component);
    }
}

void Removal::RemoveRemnantFolder(MakerFolder modulesFolder, const std::string& clsid) {
    win::HeldFolderChain modules = HoldMakerFolder(modulesFolder);
    std::optional<std::wstring> name = win::WidenText(clsid);
    if (!modules || !name) return;
    for (const std::wstring& scheduled : DeleteFolderTree(win::JoinPath(modules.Path(), *name))) {
        LogLine(win::NarrowForDisplay(win::LastName(scheduled)) + kScheduledLine);
    }
}

void Removal::RemoveRemnant(const ComponentRecord& component, const RemnantPlace& place) {
    switch (place.kind) {
        case Remnant::kZelkModuleFolder:
        case Remnant::kActiveXModuleFolder:
            RemoveRemnantFolder(place.folder, component.clsid);
            return;
        case Remnant::kModuleFile:
        case Remnant::kRecordedFile:
            RemoveNamedModule(place.named, UnregistrationStep::kNotCounted);
            return;
        case Remnant::kCompanionFile:
            // As ClearCompanionClasses takes them: without unregistration.
            if (std::optional<std::wstring> path = win::WidenText(place.named);
                path && win::IsFullPath(*path)) {
                DeleteNamedFile(*path);
            }
            return;
        case Remnant::kClassKey:
            DeleteClsidKey(component.clsid);
            return;
        case Remnant::kCompanionClass:
            DeleteClsidKey(place.named);
            return;
        case Remnant::kUninstallEntry:
            DeleteUninstallEntry(component.clsid);
            return;
        case Remnant::kSavedFile:
            if (place.folder == MakerFolder::kZelkSaved) {
                DeleteZelkSavedFile(component.displayName);
            } else {
                DeleteActiveXSavedFile(component.displayName);
            }
            return;
        case Remnant::kSavedValue:
            DeleteSavedValues(component.displayName);
            return;
        case Remnant::kRecordEntry:
            ForgetRecordedComponent(component.clsid);
            return;
        case Remnant::kBrowserRecord:
            // Found only after a removal, for its outcome; detection lists
            // none, so there is no such place to remove.
            return;
    }
}

void Removal::RemoveRemnants() {
    for (const ComponentRecord& component : TheCatalogue()) {
        if (component.selected == 0 || component.remnantCount == 0) continue;
        LogLine(component.displayName + kStartLine);
        for (const RemnantPlace& place : remnantPlaces_[SlotOf(component)]) {
            RemoveRemnant(component, place);
            CountStep();
        }
    }
}

Removal::Pass Removal::LastPassOf(const ComponentRecord& component) const {
    if (component.remnantCount != 0) return Pass::kRemnants;
    if (!component.modulePath.empty() || !recordedFiles_[SlotOf(component)].empty()) {
        return Pass::kRegisteredModules;
    }
    if (component.activexFileCount != 0) return Pass::kActiveXFolder;
    return Pass::kZelkFolder;
}

void Removal::ForgetComponentsDoneBy(Pass pass) {
    for (const ComponentRecord& component : TheCatalogue()) {
        if (component.selected == 0 || LastPassOf(component) != pass) continue;
        ForgetRecordedComponent(component.clsid);
    }
}

std::int32_t Removal::RemoveSelectedComponents() {
    // The remnants are found as detection found them, before the record is
    // written: after it, every picked component would have an entry there,
    // one remnant more than detection counted.
    FindPickedRemnants();
    WriteRemovalRecord(TheCatalogue());
    for (const ComponentRecord& component : TheCatalogue()) {
        if (component.selected == 0) continue;
        recordedFiles_[SlotOf(component)] = RecordedPaths(component.clsid, RecordedFile::kModule);
        for (const std::string& path : RecordedPaths(component.clsid, RecordedFile::kCompanion)) {
            companionFiles_.push_back(path);
        }
    }
    RemoveFolderPass(MakerFolder::kZelkModules);
    ForgetComponentsDoneBy(Pass::kZelkFolder);
    RemoveFolderPass(MakerFolder::kActiveXModules);
    ForgetComponentsDoneBy(Pass::kActiveXFolder);
    RemoveRegisteredModules();
    ForgetComponentsDoneBy(Pass::kRegisteredModules);
    RemoveRemnants();
    ForgetComponentsDoneBy(Pass::kRemnants);
    CloseRemovalRecord();

    // The bar ends full whatever was counted.
    report_.ShowProgress(steps_.stepsTotal);
    report_.StepsEnded(steps_.allStepsDone != 0);
    return steps_.allStepsDone;
}

unsigned __stdcall RemovalWorker(void* argument) {
    Removal removal(*static_cast<RemovalRun*>(argument));
    removal.RemoveSelectedComponents();
    if (selectAllChecked != 0) CleanSavedSettings();
    removal.ReportOutcomes();
    // Last of all, after the worker's last message to the page's thread: the page
    // joins the thread once it sees the flag and must not wait on a message.
    removalFinished.store(1, std::memory_order_release);
    return 1;
}

win::UniqueHandle StartRemovalWorker(RemovalRun* run) {
    uintptr_t thread = _beginthreadex(nullptr, 0, RemovalWorker, run, 0, nullptr);
    return win::UniqueHandle(reinterpret_cast<HANDLE>(thread));
}

}  // namespace components
