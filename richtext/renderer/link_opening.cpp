#include "richtext/renderer/link_opening.h"

#include <shellapi.h>

#include <cstring>
#include <vector>

#include "win/registry.h"

namespace richtext {

namespace {

// The default value of HKEY_CLASSES_ROOT\path as text; empty when it cannot
// be read or is no text.
std::string ReadClassesText(const std::string& path) {
    win::RegKey key = win::OpenRegKey(HKEY_CLASSES_ROOT, path.c_str(), KEY_QUERY_VALUE);
    if (!key) return std::string();
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::string();
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0) return std::string();
    std::vector<char> data(size + 1, '\0');
    if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                         &size) != ERROR_SUCCESS) {
        return std::string();
    }
    std::string text(data.data());  // the stored terminator, if any, ends it
    if (type != REG_EXPAND_SZ) return text;
    // A command such as "%ProgramFiles%\...\browser.exe" is started without a
    // shell, which would not expand it.
    DWORD needed = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (needed == 0) return text;
    const DWORD room = needed + 1;
    std::vector<char> expanded(room, '\0');
    // The environment may have grown between the two calls: an expansion that
    // asks for more than the buffer was cut short, and is refused rather than
    // read up to a terminator it may not have.
    const DWORD written = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), room);
    if (written == 0) return text;
    if (written > room) return std::string();
    return std::string(expanded.data(), strnlen(expanded.data(), written));
}

}  // namespace

std::string HtmlOpenCommand() {
    const std::string htmlClass = ReadClassesText(".htm");
    if (htmlClass.empty()) return std::string();
    return ReadClassesText(htmlClass + "\\shell\\open\\command");
}

std::string CutAtDocumentPlaceholder(std::string_view command) {
    std::size_t cut = command.find("\"%1\"");
    if (cut == std::string_view::npos) cut = command.find("%1");
    return std::string(command.substr(0, cut));
}

bool AppendQuotedArgument(std::string& commandLine, std::string_view argument) {
    // In code page 949 neither the quote nor the backslash is ever the trail
    // byte of a double-byte character, so the bytes can be looked at one by one.
    if (argument.find('"') != std::string_view::npos) return false;
    std::size_t trailingBackslashes = 0;
    while (trailingBackslashes < argument.size() &&
           argument[argument.size() - 1 - trailingBackslashes] == '\\') {
        ++trailingBackslashes;
    }
    commandLine += " \"";
    commandLine += argument;
    // Backslashes before a quote escape it: doubled, they stand for themselves.
    commandLine.append(trailingBackslashes, '\\');
    commandLine += '"';
    return true;
}

INT_PTR OpenLink(const std::string& target, int showCommand) {
    const INT_PTR shell = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, showCommand));
    if (shell > 32) return shell;
    const std::string command = HtmlOpenCommand();
    if (command.empty()) return shell;
    std::string commandLine = CutAtDocumentPlaceholder(command);
    if (!AppendQuotedArgument(commandLine, target)) return shell;
    return static_cast<INT_PTR>(WinExec(commandLine.c_str(), static_cast<UINT>(showCommand)));
}

}  // namespace richtext
