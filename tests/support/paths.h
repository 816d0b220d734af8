#pragma once

#include <string>

namespace testing_support {

// The folder that holds the running test program, without a trailing backslash.
std::string TestFolder();

// A program or DLL built as a test fixture: TestFolder() + "\fixtures\" + name.
std::string FixturePath(const std::string& name);

// The built program, build/HoxaActiveXManager.exe, or the one that the
// environment's HOXA_PROGRAM names relative to build/ (the release program for
// the test entries named *_release).
std::string ProgramPath();

// The Unix path of a Windows path under Wine; empty when there is none.
std::string UnixPath(const std::string& windowsPath);

// %ProgramFiles% as this 32-bit process sees it.
std::string ProgramFilesFolder();

}  // namespace testing_support
