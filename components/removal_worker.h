#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "components/browser_records.h"
#include "components/component_remains.h"
#include "components/install_locations.h"
#include "components/module_unregistration.h"
#include "components/removal_report.h"
#include "win/held_folder.h"
#include "win/unique_handle.h"

namespace components {

// The removal page's step counters. stepsTotal is set before the worker starts;
// stepsDone and allStepsDone are written by the worker alone while it runs.
struct StepCounters {
    std::int32_t stepsDone = 0;
    std::int32_t stepsTotal = 0;
    std::int32_t allStepsDone = 0;
};

// What the removal page lends the worker: its counters, where the worker
// reports lines, progress and outcome, and the program that unregisters each
// module in a process of its own (UnregisterModule), with the time one module
// may take. Without a program no module is unregistered.
struct RemovalRun {
    StepCounters* steps = nullptr;
    RemovalReport* report = nullptr;
    std::wstring unregistrationHelper;
    DWORD unregistrationLimitMs = kDefaultUnregistrationLimitMs;
};

// The thread routine: removes the picked components, then, when the select-all
// box was ticked, all saved settings, then checks what is left of each picked
// component (one outcome line each, after every other line), and sets
// removalFinished as its last act.
// The argument is a RemovalRun that outlives the thread. Exit code 1.
unsigned __stdcall RemovalWorker(void* view);

// Starts RemovalWorker on a thread of its own (_beginthreadex, default stack,
// running at once); an empty handle when the thread could not be started.
win::UniqueHandle StartRemovalWorker(RemovalRun* run);

// The removal operations, run on the worker thread.
class Removal {
public:
    explicit Removal(const RemovalRun& run)
        : steps_(*run.steps),
          report_(*run.report),
          helper_(run.unregistrationHelper),
          limitMs_(run.unregistrationLimitMs) {}

    // Writes the removal record (removal_record.h) first, then runs the two
    // folder passes, the registered-module pass (which also takes the module
    // files the record of a stopped run names and no class key does any more)
    // and the remnant pass, forgets
    // each component in the record after its last pass and closes the record
    // at the end; gives allStepsDone.
    std::int32_t RemoveSelectedComponents();

    // Unregisters and deletes every file of a component folder tree, one step a
    // file, walked as WalkFolderEntry walks it.
    void RemoveModuleFolder(const win::HeldFolder& modules, const std::wstring& name,
                            DWORD listedAttributes);

    // Unregisters and deletes one registered module file, once every folder of
    // its path has been checked and held (win::HeldFolderChain) and the file is
    // no link; one in use goes at the next restart.
    void RemoveModuleFile(const std::string& modulePath);

    // Removes one remnant of a component listed for what is left of it
    // (FindRemovableRemnants): a module folder's tree, a module file (checked,
    // unregistered and deleted as RemoveModuleFile does), a class key, the
    // Uninstall entry, saved files and values, or the record's entry.
    void RemoveRemnant(const ComponentRecord& component, const RemnantPlace& place);

    // Checks what is left of each picked component, in catalogue order, and
    // logs one line for each (FindRemains, OutcomeLine); the report gets it too.
    RemovalOutcome ReportOutcomes();
    // The browser's and Windows' records of a component as its first pass read
    // them, and, for its outcome, those of them still there.
    void KeepBrowserRecords(const ComponentRecord& component, const ComponentRecords& records);
    void AddBrowserRecordsLeft(const ComponentRecord& component, ComponentRemains& remains);

    // The two system-folder files that go with the special module.
    void DeleteSpecialSystemFiles();

    // Unregisters one module in the helper process, the report naming it as
    // the module in hand meanwhile; true on a success code.
    bool Unregister(const std::wstring& path);

    void LogLine(const std::string& text);
    void CountStep();

private:
    // The passes in their order; a component is done after the last that takes it.
    enum class Pass { kZelkFolder, kActiveXFolder, kRegisteredModules, kRemnants };
    Pass LastPassOf(const ComponentRecord& component) const;
    void ForgetComponentsDoneBy(Pass pass);

    // Whether the unregistration of a module file takes a step of its own.
    enum class UnregistrationStep { kCounted, kNotCounted };
    void RemoveNamedModule(const std::string& modulePath, UnregistrationStep step);

    void RemoveFolderPass(MakerFolder modulesFolder);
    void RemoveRegisteredModules();
    // One step per remnant, found before the record was written.
    void FindPickedRemnants();
    void RemoveRemnants();
    void RemoveRemnantFolder(MakerFolder modulesFolder, const std::string& clsid);
    void ClearCompanionClasses(const std::string& clsid);
    // Deletes a file named by a path from the registry or the system, unless a
    // part of the path is a link, which the log tells; one in use goes at the
    // next restart, which the log tells too.
    void DeleteNamedFile(const std::wstring& path);
    // The folders of such a file held (win::HeldFolderChain), once they and the
    // file itself are no links; otherwise an empty chain, and where a link was
    // the reason the log says so under shownPath.
    win::HeldFolderChain HoldFoldersOfNamedFile(const std::wstring& path,
                                                const std::string& shownPath);

    StepCounters& steps_;
    RemovalReport& report_;
    std::wstring helper_;
    DWORD limitMs_;
    // The module files of entry 7's companion classes, as their registrations
    // named them before the classes were deleted.
    std::vector<std::string> companionFiles_;
    // Per catalogue slot: the remnants of a component listed for them, and the
    // module files the record named once it was written.
    std::array<std::vector<RemnantPlace>, kCatalogueSlots> remnantPlaces_;
    std::array<std::vector<std::string>, kCatalogueSlots> recordedFiles_;
    // What the browser and Windows kept of each component, as its first pass
    // read it before anything of it went: checked again for its outcome.
    std::array<std::optional<ComponentRecords>, kCatalogueSlots> browserRecords_;
};

// Deletes what is left of a folder tree, read-only files included, and the
// folders themselves. Links (junctions, symbolic links) are never entered nor
// removed, so what they point to stays, and so does the folder that holds one.
// A file in use is scheduled for deletion at the next restart, and so is each
// folder that then keeps nothing but what is scheduled: the paths scheduled,
// in that order.
std::vector<std::wstring> DeleteFolderTree(const std::wstring& folder);

// Whether the loader can take the path: it takes none of MAX_PATH or more.
bool IsLoadablePath(const std::wstring& path);

// A name ending in "dll", ".ax" or "ocx", in any letter case.
bool HasModuleExtension(const std::wstring& name);

}  // namespace components
