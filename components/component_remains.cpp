#include "components/component_remains.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "components/class_registration.h"
#include "components/cleanup.h"
#include "components/install_locations.h"
#include "components/removal_record.h"
#include "components/windows_version.h"
#include "win/code_page_text.h"
#include "win/deletion_at_restart.h"
#include "win/file_finder.h"
#include "win/file_paths.h"
#include "win/held_folder.h"
#include "win/held_folder_listing.h"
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

// Nothing but folders all the way down: no file, no link, each folder held
// and checked (win::HeldFolder) before it is listed, as the removal walks it.
bool HoldsOnlyFolders(const win::HeldFolder& folder) {
    if (!folder) return false;
    win::HeldFolderListing listing;
    for (bool more = listing.First(folder); more; more = listing.Next()) {
        if (listing.IsDots()) continue;
        if (listing.IsReparsePoint() || !listing.IsDirectory()) return false;
        if (!HoldsOnlyFolders(
                win::HeldFolder::OpenEntry(folder, listing.Name(), listing.Attributes()))) {
            return false;
        }
    }
    return true;
}

// A component folder the remnant pass can take: in its module folder held
// from "Hoxa" down, named exactly the class id as the listing shows it (as
// the folder passes match it; the file system would take the name in any
// letter case), no link, and holding folders alone. One with a file is the
// folder passes' (detection lists it by its files).
bool IsTreeOfFolders(MakerFolder modules, const std::string& clsid) {
    win::HeldFolderChain held = HoldMakerFolder(modules);
    if (!held) return false;
    win::HeldFolderListing listing;
    for (bool more = listing.First(held.Innermost()); more; more = listing.Next()) {
        if (listing.IsDots() || !NamesClassId(listing.Name(), clsid)) continue;
        if (!listing.IsDirectory() || listing.IsReparsePoint()) return false;
        return HoldsOnlyFolders(
            win::HeldFolder::OpenEntry(held.Innermost(), listing.Name(), listing.Attributes()));
    }
    return false;
}

// A file named by the registry that the removal acts on: a full path of exact
// text, a file and no link (the removal checks the folders on the way again).
bool IsTakeableNamedFile(const std::string& path) {
    std::optional<std::wstring> wide = win::WidenText(path);
    if (!wide || !win::IsFullPath(*wide)) return false;
    DWORD attributes = win::AttributesOf(*wide);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

bool IsTakeableSavedFile(MakerFolder saved, const std::string& displayName) {
    win::HeldFolderChain held = HoldMakerFolder(saved);
    std::optional<std::wstring> name = win::WidenText(SavedName(displayName));
    return held && name && !name->empty() &&
           held.Innermost().HoldsPlainFile(*name, INVALID_FILE_ATTRIBUTES);
}

// One place of a component, what is left there, and whether a removal can
// take what stayed.
struct Probe {
    RemnantPlace place;
    Left left = Left::kNothing;
    bool takeable = false;
};

// Every place FindRemains looks at, in its order: the one definition of what
// is left of a component, for the outcome of a removal and for detection.
// Whether a removal can take what stayed is judged only when asked: it looks
// into folders, which the outcome after a removal has no need to.
enum class Takeable { kJudged, kNotAsked };

std::vector<Probe> ProbeComponent(const ComponentRecord& component,
                                  const std::vector<std::string>& companionFiles,
                                  const std::vector<std::string>& recordedFiles,
                                  Takeable takeable) {
    const bool judge = takeable == Takeable::kJudged;
    std::vector<Probe> probes;
    if (component.clsid.empty()) return probes;
    const win::PendingDeletions pending = win::PendingDeletions::Read();
    auto add = [&](Remnant kind, Left left, const std::function<bool()>& canTake,
                   MakerFolder folder = {}, const std::string& named = {}) {
        bool takes = judge && left == Left::kStayed && canTake();
        probes.push_back({{kind, folder, named}, left, takes});
    };
    const auto always = [] { return true; };
    std::vector<std::string> namedFiles;
    auto addNamedFile = [&](Remnant kind, const std::string& path) {
        if (std::find(namedFiles.begin(), namedFiles.end(), path) != namedFiles.end()) return;
        namedFiles.push_back(path);
        add(
            kind, NamedFileLeft(path, pending), [&] { return IsTakeableNamedFile(path); }, {},
            path);
    };
    const std::pair<MakerFolder, Remnant> moduleFolders[] = {
        {MakerFolder::kZelkModules, Remnant::kZelkModuleFolder},
        {MakerFolder::kActiveXModules, Remnant::kActiveXModuleFolder},
    };
    for (const auto& [modules, kind] : moduleFolders) {
        add(
            kind, FolderLeft(ComponentFolder(modules, component.clsid), pending),
            [&] { return IsTreeOfFolders(modules, component.clsid); }, modules);
    }
    if (!component.modulePath.empty()) addNamedFile(Remnant::kModuleFile, component.modulePath);
    add(Remnant::kClassKey,
        Stayed(KeyExists(ClassRegistrationRoot(), ClassKeyPath(component.clsid))), always);
    add(Remnant::kUninstallEntry,
        Stayed(KeyExists(HKEY_LOCAL_MACHINE, UninstallEntryKey(component.clsid))), always);
    for (MakerFolder saved : {MakerFolder::kZelkSaved, MakerFolder::kActiveXSaved}) {
        add(
            Remnant::kSavedFile, FileLeft(SavedFile(saved, component.displayName), pending),
            [&] { return IsTakeableSavedFile(saved, component.displayName); }, saved);
    }
    // Before Windows Vista the removal leaves the values alone by design.
    if (IsVistaOrLater()) {
        for (const std::string& name : SavedValueNames(component.displayName)) {
            add(Remnant::kSavedValue, Stayed(ValueExists(HKEY_CURRENT_USER, kSavedValuesKey, name)),
                always, {}, name);
        }
    }
    if (component.clsid == TheCatalogue()[kCompanionOwnerSlot].clsid) {
        for (const char* companion : kCompanionClsids) {
            add(Remnant::kCompanionClass,
                Stayed(KeyExists(ClassRegistrationRoot(), ClassKeyPath(companion))), always, {},
                companion);
        }
        for (const std::string& file : companionFiles) addNamedFile(Remnant::kCompanionFile, file);
    }
    for (const std::string& file : recordedFiles) addNamedFile(Remnant::kRecordedFile, file);
    add(Remnant::kRecordEntry, Stayed(HasRecordEntry(component.clsid)), always);
    return probes;
}

}  // namespace

ComponentRemains FindRemains(const ComponentRecord& component,
                             const std::vector<std::string>& companionFiles,
                             const std::vector<std::string>& recordedFiles) {
    ComponentRemains remains;
    remains.index = component.index;
    for (const Probe& probe :
         ProbeComponent(component, companionFiles, recordedFiles, Takeable::kNotAsked)) {
        if (probe.left == Left::kStayed) remains.remnants.push_back(probe.place.kind);
        if (probe.left == Left::kAwaitingRestart) {
            remains.awaitingRestart.push_back(probe.place.kind);
        }
    }
    return remains;
}

std::vector<RemnantPlace> FindRemovableRemnants(const ComponentRecord& component) {
    std::vector<std::string> companionFiles;
    if (component.clsid == TheCatalogue()[kCompanionOwnerSlot].clsid) {
        for (const char* companion : kCompanionClsids) {
            std::string path = ReadRegisteredModulePath(companion);
            if (!path.empty()) companionFiles.push_back(path);
        }
        for (const std::string& path : RecordedPaths(component.clsid, RecordedFile::kCompanion)) {
            companionFiles.push_back(path);
        }
    }
    std::vector<RemnantPlace> places;
    for (const Probe& probe :
         ProbeComponent(component, companionFiles,
                        RecordedPaths(component.clsid, RecordedFile::kModule), Takeable::kJudged)) {
        if (probe.takeable) places.push_back(probe.place);
    }
    return places;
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
        case Remnant::kRecordedFile:
            return "기록된 모듈 파일";
        case Remnant::kRecordEntry:
            return "제거 기록";
        case Remnant::kBrowserRecord:
            return "브라우저 기록";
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
