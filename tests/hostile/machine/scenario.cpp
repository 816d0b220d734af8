/*
 * Runs one removal between two snapshots of the machine and sorts the differences into changes
 * outside the picked components' footprint and remnants that stayed. RemoveAndCheck fixes the
 * order of a run and hands the removal itself to a callback, so in-process and other runs share
 * the same detection, picks and check. The results gather in one Outcome, which the callback may
 * also write to. The remaining functions turn those results into text or filtered lists and log
 * the figures.
 */
#include "tests/hostile/machine/scenario.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "components/catalogue.h"
#include "components/process_flags.h"
#include "components/removal_steps.h"
#include "tests/support/paths.h"

namespace hostile {

std::string Outcome::Lost() const {
    std::string text;
    for (const Change& change : violations) text += Describe(change) + "\n";
    return text;
}

void Check(const MachineState& before, const MachineState& after, const Footprint& footprint,
           Outcome& outcome) {
    outcome.changes = Compare(before, after);
    outcome.violations = footprint.Violations(outcome.changes);
    // The loop below appends, so both lists are emptied first; an Outcome checked a second time
    // would otherwise keep the earlier remnants.
    outcome.remnants.clear();
    outcome.awaitingRestart.clear();
    for (Footprint::Remnant& remnant : footprint.Remnants(before, after)) {
        (remnant.atRestart ? outcome.awaitingRestart : outcome.remnants).push_back(remnant);
    }
    outcome.entries = before.entries.size();
}

Outcome RemoveAndCheck(const Picks& picks, const Remover& remover) {
    Outcome outcome;
    // Taken before detection, so anything detection or the picks change on the machine is compared
    // too.
    MachineState before = TakeMachineState();
    outcome.listed = DetectLikeTheSelectionPage();
    PickLikeTheSelectionPage(outcome.listed, picks);
    outcome.picked = SelectedSlots();
    outcome.stepsTotal = components::CountRemovalSteps(components::TheCatalogue());
    // Built after the picks are marked and before the remover runs, so the removal is judged by
    // what was picked beforehand.
    Footprint footprint = Footprint::OfPickedComponents(components::selectAllChecked != 0);
    remover(outcome.stepsTotal, outcome);
    MachineState after = TakeMachineState();
    Check(before, after, footprint, outcome);
    return outcome;
}

Outcome RemoveInProcess(const Picks& picks, DWORD timeoutMs) {
    return RemoveAndCheck(picks, [timeoutMs](int stepsTotal, Outcome& outcome) {
        outcome.worker = removal_tests::RunWorker(stepsTotal, timeoutMs);
    });
}

std::vector<std::string> RemnantEntries(const std::vector<Footprint::Remnant>& remnants) {
    std::vector<std::string> entries;
    for (const Footprint::Remnant& remnant : remnants) entries.push_back(remnant.entry);
    return entries;
}

std::vector<std::string> UnexpectedRemnants(const std::vector<Footprint::Remnant>& remnants,
                                            const std::vector<std::string>& expected) {
    std::vector<std::string> unexpected;
    for (const Footprint::Remnant& remnant : remnants) {
        bool known = false;
        // One match is enough; with an empty expected list every remnant is unexpected.
        for (const std::string& entry : expected) {
            known = known || EntryIsAtOrBelow(remnant.entry, entry);
        }
        if (!known) unexpected.push_back(remnant.entry);
    }
    return unexpected;
}

std::vector<std::string> RemnantReasons(const std::vector<Footprint::Remnant>& remnants) {
    std::vector<std::string> reasons;
    for (const Footprint::Remnant& remnant : remnants) {
        // Keeps first-seen order: reasons A, B, A give A, B.
        if (std::find(reasons.begin(), reasons.end(), remnant.why) == reasons.end()) {
            reasons.push_back(remnant.why);
        }
    }
    return reasons;
}

void Tally(const std::string& scenario, int inputs, int faults, std::size_t lost,
           std::size_t atRestart) {
    char line[512];
    std::snprintf(line, sizeof line, "%s\tinputs %d\tfaults %d\tlost %u\tat-restart %u\r\n",
                  scenario.c_str(), inputs, faults, static_cast<unsigned>(lost),
                  static_cast<unsigned>(atRestart));
    std::printf("[hostile] %s", line);
    std::string path = testing_support::TestFolder() + "\\hostile_figures.txt";
    // Append-only access puts each write at the end of the file, and the sharing flags let another
    // test program have it open meanwhile.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // The length comes from strlen because snprintf returns the uncut length, which can exceed the
    // buffer.
    WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    CloseHandle(file);
}

bool LongRun() {
    char value[8] = {};
    // An unset or empty variable gives 0, hence false; only the first character counts, so "01" is
    // false too.
    return GetEnvironmentVariableA("HOXA_LONG", value, sizeof value) > 0 && value[0] != '0';
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace hostile
