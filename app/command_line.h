#pragma once

#include <string>
#include <vector>

namespace app {

// What the program was asked to do by its command line:
//
//   HoxaActiveXManager.exe                        the wizard
//   ... /quiet /all [/closebrowser] [/log:FILE] [/report:FILE]
//   ... /quiet /remove:{CLSID}[,{CLSID}...] [/closebrowser] [/log:FILE] [/report:FILE]
//   ... /list [/report:FILE]
//   ... /? [/quiet]
//
// Switches in any letter case, after "/" or "-"; a value follows ":"; a
// quoted path may hold blanks.
struct CommandLine {
    enum class Mode { kWizard, kUsage, kList, kRemove };
    Mode mode = Mode::kWizard;
    bool quiet = false;
    bool all = false;           // every component found, the shared saved settings too
    bool closeBrowser = false;  // end running browsers first
    // The catalogue's CLSIDs of /remove:, in the catalogue's spelling, each once.
    std::vector<std::string> clsids;
    std::wstring logPath;     // empty: no log file
    std::wstring reportPath;  // empty: no report
};

// A command line that asks for nothing this program does, or asks it wrongly:
// what was wrong, in a few words.
struct CommandLineError {
    std::string what;
};

struct ParsedCommandLine {
    bool valid = false;
    CommandLine line;
    CommandLineError error;
};

// The arguments after the program's name, as the system splits a command line
// (CommandLineToArgvW). CLSIDs are checked against the catalogue.
ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments);

// The current process's arguments after its name.
std::vector<std::wstring> ProcessArguments();

// The usage text, in Korean, for the message box or the console.
const char* UsageText();

}  // namespace app
