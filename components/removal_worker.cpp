#include "components/removal_worker.h"

#include <commctrl.h>
#include <process.h>

#include <cctype>

#include "components/catalogue.h"
#include "components/cleanup.h"
#include "components/install_locations.h"
#include "components/process_flags.h"
#include "win/file_finder.h"
#include "win/module.h"

namespace components {

namespace {

constexpr char kStartLine[] = "를 삭제 중입니다.";
constexpr char kUnregisteredLine[] = "의 DllUnRegisterServer 성공";
constexpr char kDeletedLine[] = "의 삭제 성공";
constexpr char kDoneLine[] = "완료";

// Never unregistered; where it lies in a component folder, its two system-folder
// files go with it.
constexpr char kSpecialModuleName[] = "HoxaPle.ocx";
constexpr char kSpecialSystemFiles[2][16] = {"\\HoxaPle.ocx", "\\HOXAPLE.ZPUM"};

constexpr UINT kRedrawFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

using DllUnregisterServerFn = HRESULT(STDAPICALLTYPE*)();

bool EndsWith(const std::string& text, const char* suffix) {
    std::string tail(suffix);
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

void DeleteSpecialSystemFiles() {
    std::string systemFolder = win::SystemFolder();
    if (systemFolder.empty()) return;
    for (const char* name : kSpecialSystemFiles) DeleteFileIfNamed((systemFolder + name).c_str());
}

// Entry 7 brings two companion classes; their modules go without unregistration.
void ClearCompanionClasses(const std::string& clsid) {
    if (clsid != TheCatalogue()[kCompanionOwnerSlot].clsid) return;
    for (const char* companion : kCompanionClsids) {
        std::string modulePath = DeleteClsidKey(companion);
        if (!modulePath.empty()) DeleteFileIfNamed(modulePath.c_str());
    }
}

void DeleteSavedSettingsOf(const std::string& displayName) {
    DeleteZelkSavedFile(displayName);
    DeleteActiveXSavedFile(displayName);
    DeleteSavedValues(displayName);
}

}  // namespace

bool HasModuleExtension(const std::string& path) {
    if (path.size() < 3) return false;
    std::string tail = path.substr(path.size() - 3);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == "dll" || tail == ".ax" || tail == "ocx";
}

bool UnregisterModule(const std::string& path) {
    win::Module module = win::LoadModuleFromFullPath(path.c_str());
    if (!module) return false;
    auto unregister = win::BindProc<DllUnregisterServerFn>(module.Get(), "DllUnregisterServer");
    if (unregister == nullptr) return false;
    return SUCCEEDED(unregister());
}

void DeleteFolderTree(const std::string& folder) {
    // RemoveDirectoryA on a link may delete what it points to and keep the link.
    if (win::IsLink(folder)) return;
    std::string prefix = EndsWith(folder, "\\") ? folder : folder + "\\";
    win::FileFinder finder;
    if (!finder.First(prefix + "*.*")) return;
    do {
        if (finder.IsDots() || finder.IsReparsePoint()) continue;
        std::string path = prefix + finder.Name();
        if (finder.IsDirectory()) {
            DeleteFolderTree(path);
        } else {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileIfNamed(path.c_str());
        }
    } while (finder.Next());
    finder.Close();
    RemoveDirectoryA(folder.c_str());
}

void Removal::LogLine(const std::string& text) {
    SendMessageA(view_.logList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Removal::CountStep() {
    StepCounters& steps = *view_.steps;
    ++steps.stepsDone;
    SendMessageA(view_.progressBar, PBM_SETPOS, static_cast<WPARAM>(steps.stepsDone), 0);
    RedrawWindow(view_.redrawWindow, nullptr, nullptr, kRedrawFlags);
    if (steps.stepsDone >= steps.stepsTotal) {
        LogLine(kDoneLine);
        steps.allStepsDone = 1;
    }
}

void Removal::RemoveModuleFolder(const std::string& folder) {
    if (win::IsLink(folder)) return;
    win::FileFinder finder;
    for (bool more = finder.First(folder + "\\*.*"); more; more = finder.Next()) {
        if (finder.IsDots()) continue;
        std::string name = finder.Name();
        std::string path = folder + "\\" + name;
        if (finder.IsDirectory()) {
            // A linked folder leads out of the component's tree: none of its files.
            if (!finder.IsReparsePoint()) RemoveModuleFolder(path);
            continue;
        }
        if (finder.IsReparsePoint()) {
            // A linked file is neither loaded nor deleted, but detection counted it:
            // it takes its step like any other file.
            CountStep();
            continue;
        }
        if (HasModuleExtension(path)) {
            if (name == kSpecialModuleName) {
                DeleteSpecialSystemFiles();
            } else if (UnregisterModule(path)) {
                LogLine(name + kUnregisteredLine);
            }
        }
        if (DeleteFileIfNamed(path.c_str())) LogLine(name + kDeletedLine);
        CountStep();
    }
}

void Removal::RemoveModuleFile(const std::string& modulePath) {
    // A bare or relative name would be looked for in the current folder.
    if (!win::IsFullPath(modulePath.c_str())) return;
    bool deleted = false;
    if (HasModuleExtension(modulePath)) {
        if (EndsWith(modulePath, kSpecialModuleName)) {
            deleted = DeleteFileIfNamed(modulePath.c_str());
        } else if (UnregisterModule(modulePath)) {
            LogLine(modulePath + kUnregisteredLine);
            CountStep();
        }
    }
    if (DeleteFileIfNamed(modulePath.c_str())) deleted = true;
    if (deleted) LogLine(modulePath + kDeletedLine);
}

void Removal::RemoveFolderPass(const std::string& modulesFolder) {
    // No usable Program Files root gives no folder; a linked one leads elsewhere.
    if (modulesFolder.empty() || win::IsLink(modulesFolder)) return;
    win::FileFinder finder;
    for (bool more = finder.First(modulesFolder + "\\*.*"); more; more = finder.Next()) {
        if (finder.IsDots() || !finder.IsDirectory()) continue;
        std::string folder = modulesFolder + "\\" + finder.Name();
        for (const ComponentRecord& component : TheCatalogue()) {
            if (component.selected == 0 || component.clsid != finder.Name()) continue;
            LogLine(component.displayName + kStartLine);
            RemoveModuleFolder(folder);
            DeleteFolderTree(folder);
            DeleteUninstallEntry(component.clsid);
            DeleteClsidKey(component.clsid);
            DeleteSavedSettingsOf(component.displayName);
            ClearCompanionClasses(component.clsid);
        }
    }
}

void Removal::RemoveRegisteredModules() {
    for (const ComponentRecord& component : TheCatalogue()) {
        if (component.selected == 0 || component.modulePath.empty()) continue;
        LogLine(component.displayName + kStartLine);
        RemoveModuleFile(component.modulePath);
        DeleteClsidKey(component.clsid);
        DeleteUninstallEntry(component.clsid);
        DeleteSavedSettingsOf(component.displayName);
        ClearCompanionClasses(component.clsid);
    }
}

std::int32_t Removal::RemoveSelectedComponents() {
    RemoveFolderPass(GetZelkModulesFolder());
    RemoveFolderPass(GetActiveXModulesFolder());
    RemoveRegisteredModules();

    StepCounters& steps = *view_.steps;
    // The bar ends full whatever was counted.
    SendMessageA(view_.progressBar, PBM_SETPOS, static_cast<WPARAM>(steps.stepsTotal), 0);
    RedrawWindow(view_.redrawWindow, nullptr, nullptr, kRedrawFlags);
    // Missing steps leave Next enabled, the only sign that something stayed behind.
    if (view_.frame != nullptr) view_.frame->EnableNext(steps.allStepsDone == 0);
    return steps.allStepsDone;
}

unsigned __stdcall RemovalWorker(void* argument) {
    auto* view = static_cast<RemovalPageView*>(argument);
    Removal removal(*view);
    removal.RemoveSelectedComponents();
    if (selectAllChecked != 0) CleanSavedSettings();
    // Last of all, after the worker's last message to the page's thread: the page
    // joins the thread once it sees the flag and must not wait on a message.
    removalFinished.store(1, std::memory_order_release);
    return 1;
}

win::UniqueHandle StartRemovalWorker(RemovalPageView* view) {
    uintptr_t thread = _beginthreadex(nullptr, 0, RemovalWorker, view, 0, nullptr);
    return win::UniqueHandle(reinterpret_cast<HANDLE>(thread));
}

}  // namespace components
