#include "components/component_remains.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "components/class_registration.h"
#include "components/cleanup.h"
#include "components/install_locations.h"
#include "components/windows_version.h"
#include "win/code_page_text.h"
#include "win/deletion_at_restart.h"
#include "win/file_finder.h"
#include "win/file_paths.h"
#include "win/held_folder.h"
#include "win/registry.h"

namespace components {

namespace {

constexpr char kGoneLine[] = "의 제거 완료";
constexpr char kStayedLine[] = "의 남은 항목: ";
constexpr char kAwaitingRestartLine[] = "의 남은 항목은 다시 시작할 때 삭제: ";
constexpr char kAlsoAwaitingRestart[] = " (다시 시작할 때 삭제: ";
constexpr char kSeparator[] = ", ";

bool Exists(const std::wstring& path) {
    return !path.empty() && win::AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

bool KeyExists(HKEY root, const std::string& path) {
    return static_cast<bool>(win::OpenRegKey(root, path.c_str(), KEY_QUERY_VALUE));
}

bool ValueExists(HKEY root, const char* key, const std::string& name) {
    win::RegKey open = win::OpenRegKey(root, key, KEY_QUERY_VALUE);
    return open && RegQueryValueExA(open.Get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) ==
                       ERROR_SUCCESS;
}

// What is left of one thing the removal was to take.
enum class Left { kNothing, kAwaitingRestart, kStayed };

Left FileLeft(const std::wstring& path, const win::PendingDeletions& pending) {
    if (!Exists(path)) return Left::kNothing;
    return pending.Holds(path) ? Left::kAwaitingRestart : Left::kStayed;
}

// A path of a file as the registry named it: left, too, when it is one the
// removal refuses to act on.
Left NamedFileLeft(const std::string& path, const win::PendingDeletions& pending) {
    std::optional<std::wstring> wide = win::WidenText(path);
    if (!wide || !win::IsFullPath(*wide)) return Left::kStayed;
    return FileLeft(*wide, pending);
}

// A folder tree goes at the restart when it and everything in it are
// scheduled; a link in it never is.
bool TreeAwaitsRestart(const std::wstring& folder, const win::PendingDeletions& pending) {
    if (!pending.Holds(folder)) return false;
    win::FileFinder finder;
    for (bool more = finder.First(folder); more; more = finder.Next()) {
        if (finder.IsDots()) continue;
        std::wstring path = win::JoinPath(folder, finder.Name());
        bool awaits = finder.IsDirectory() && !finder.IsReparsePoint()
                          ? TreeAwaitsRestart(path, pending)
                          : !finder.IsReparsePoint() && pending.Holds(path);
        if (!awaits) return false;
    }
    return true;
}

Left FolderLeft(const std::wstring& folder, const win::PendingDeletions& pending) {
    if (!Exists(folder)) return Left::kNothing;
    return TreeAwaitsRestart(folder, pending) ? Left::kAwaitingRestart : Left::kStayed;
}

Left Stayed(bool left) { return left ? Left::kStayed : Left::kNothing; }

std::wstring ComponentFolder(MakerFolder modules, const std::string& clsid) {
    std::wstring folder = MakerFolderPath(modules);
    std::optional<std::wstring> name = win::WidenText(clsid);
    if (folder.empty() || !name) return std::wstring();
    return win::JoinPath(folder, *name);
}

std::wstring SavedFile(MakerFolder saved, const std::string& displayName) {
    std::wstring folder = MakerFolderPath(saved);
    std::optional<std::wstring> name = win::WidenText(SavedName(displayName));
    if (folder.empty() || !name || name->empty()) return std::wstring();
    return win::JoinPath(folder, *name);
}

}  // namespace

ComponentRemains FindRemains(const ComponentRecord& component,
                             const std::vector<std::string>& companionFiles) {
    ComponentRemains remains;
    remains.index = component.index;
    auto add = [&](Left left, Remnant remnant) {
        if (left == Left::kStayed) remains.remnants.push_back(remnant);
        if (left == Left::kAwaitingRestart) remains.awaitingRestart.push_back(remnant);
    };
    if (component.clsid.empty()) return remains;
    const win::PendingDeletions pending = win::PendingDeletions::Read();
    add(FolderLeft(ComponentFolder(MakerFolder::kZelkModules, component.clsid), pending),
        Remnant::kZelkModuleFolder);
    add(FolderLeft(ComponentFolder(MakerFolder::kActiveXModules, component.clsid), pending),
        Remnant::kActiveXModuleFolder);
    if (!component.modulePath.empty()) {
        add(NamedFileLeft(component.modulePath, pending), Remnant::kModuleFile);
    }
    add(Stayed(KeyExists(ClassRegistrationRoot(), ClassKeyPath(component.clsid))),
        Remnant::kClassKey);
    add(Stayed(KeyExists(HKEY_LOCAL_MACHINE, UninstallEntryKey(component.clsid))),
        Remnant::kUninstallEntry);
    for (MakerFolder saved : {MakerFolder::kZelkSaved, MakerFolder::kActiveXSaved}) {
        add(FileLeft(SavedFile(saved, component.displayName), pending), Remnant::kSavedFile);
    }
    // Before Windows Vista the removal leaves the values alone by design.
    if (IsVistaOrLater()) {
        for (const std::string& name : SavedValueNames(component.displayName)) {
            add(Stayed(ValueExists(HKEY_CURRENT_USER, kSavedValuesKey, name)),
                Remnant::kSavedValue);
        }
    }
    if (component.clsid == TheCatalogue()[kCompanionOwnerSlot].clsid) {
        for (const char* companion : kCompanionClsids) {
            add(Stayed(KeyExists(ClassRegistrationRoot(), ClassKeyPath(companion))),
                Remnant::kCompanionClass);
        }
        for (const std::string& file : companionFiles) {
            add(NamedFileLeft(file, pending), Remnant::kCompanionFile);
        }
    }
    return remains;
}

const char* RemnantText(Remnant remnant) {
    switch (remnant) {
        case Remnant::kZelkModuleFolder:
            return "Zelk 모듈 폴더";
        case Remnant::kActiveXModuleFolder:
            return "ActiveX 모듈 폴더";
        case Remnant::kModuleFile:
            return "모듈 파일";
        case Remnant::kClassKey:
            return "클래스 등록";
        case Remnant::kUninstallEntry:
            return "프로그램 목록 항목";
        case Remnant::kSavedFile:
            return "저장 파일";
        case Remnant::kSavedValue:
            return "저장 값";
        case Remnant::kCompanionClass:
            return "동반 클래스 등록";
        case Remnant::kCompanionFile:
            return "동반 모듈 파일";
    }
    return "";
}

std::string RemnantList(const std::vector<Remnant>& remnants) {
    std::string list;
    std::vector<Remnant> named;
    for (Remnant remnant : remnants) {
        // Two saved files or values read as one kind.
        if (std::find(named.begin(), named.end(), remnant) != named.end()) continue;
        if (!named.empty()) list += kSeparator;
        list += RemnantText(remnant);
        named.push_back(remnant);
    }
    return list;
}

std::string OutcomeLine(const ComponentRecord& component, const ComponentRemains& remains) {
    if (remains.Gone()) return component.displayName + kGoneLine;
    if (remains.WaitsForRestart()) {
        return component.displayName + kAwaitingRestartLine + RemnantList(remains.awaitingRestart);
    }
    std::string line = component.displayName + kStayedLine + RemnantList(remains.remnants);
    if (!remains.awaitingRestart.empty()) {
        line += kAlsoAwaitingRestart + RemnantList(remains.awaitingRestart) + ")";
    }
    return line;
}

bool RemovalOutcome::AllGone() const {
    return std::all_of(components.begin(), components.end(),
                       [](const ComponentRemains& remains) { return remains.Gone(); });
}

bool RemovalOutcome::SomethingStayed() const {
    return std::any_of(components.begin(), components.end(),
                       [](const ComponentRemains& remains) { return !remains.remnants.empty(); });
}

bool RemovalOutcome::WaitsForRestart() const { return !AllGone() && !SomethingStayed(); }

}  // namespace components
