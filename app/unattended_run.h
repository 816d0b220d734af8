#pragma once

#include "app/command_line.h"

namespace app {

// Exit codes in the meanings deployment tools know from Windows Installer.
namespace exit_code {
inline constexpr int kDone = 0;                 // everything asked for is gone
inline constexpr int kRestartCompletes = 3010;  // done; a restart completes it
inline constexpr int kSomethingStayed = 1603;   // something could not be removed
inline constexpr int kAnotherRemoval = 1618;    // another removal of this program runs
inline constexpr int kCannotWrite = 1622;       // the log or report file cannot be written
inline constexpr int kWrongCommandLine = 1639;  // nothing was touched
}  // namespace exit_code

// Runs what a command line other than the wizard's asks for (/list, /quiet
// removals, /?) and gives the exit code. /quiet shows no window and no message
// box at any point. The same detection and removal as the wizard, with the
// removal's report going to the log file instead of the page.
int RunUnattended(const CommandLine& line);

// The exit code for a command line that could not be read: the usage in a
// message box unless /quiet was among the arguments.
int RefuseCommandLine(const std::vector<std::wstring>& arguments);

}  // namespace app
