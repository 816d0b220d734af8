#pragma once

#include <cstdint>
#include <string>

#include "components/component_remains.h"
#include "components/removal_report.h"
#include "win/unique_handle.h"

namespace components {

// A file the unattended run writes: created (or emptied) when it is opened,
// before anything on the machine is touched, so that a path that cannot be
// written stops the run first.
class OutputFile {
public:
    // A relative path is taken from the current folder. An empty holder when
    // the file cannot be created.
    static OutputFile Create(const std::wstring& path);

    explicit operator bool() const { return file_.Valid(); }
    bool Write(const std::string& bytes);

private:
    win::UniqueHandle file_;
};

// The removal as an unattended run reports it: the lines the wizard's log
// shows, in UTF-8, one per line, to a log file when there is one, and the
// outcome kept for the exit code and the report.
class UnattendedReport final : public RemovalReport {
public:
    explicit UnattendedReport(OutputFile* log) : log_(log) {}

    void LogLine(const std::string& text) override;
    void ShowProgress(std::int32_t) override {}
    void ModuleInHand(const std::string&) override {}
    void StepsEnded(bool allStepsDone) override { allStepsDone_ = allStepsDone; }
    void Outcome(const RemovalOutcome& outcome) override { outcome_ = outcome; }

    const RemovalOutcome& LastOutcome() const { return outcome_; }
    bool AllStepsDone() const { return allStepsDone_; }

private:
    OutputFile* log_;
    RemovalOutcome outcome_;
    bool allStepsDone_ = false;
};

}  // namespace components
