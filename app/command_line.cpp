/*
 * Turns the process's argument strings into a checked CommandLine, or into an error with a short
 * reason. ProcessArguments gets the strings from the system. ParseCommandLine then works in two
 * stages: a loop checks each switch by itself and records it, and a chain of conditions checks how
 * the recorded switches combine and picks the mode. The first wrong thing ends the parse, so a
 * caller has to look at valid before it uses the line.
 */
#include "app/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <optional>

#include "components/catalogue.h"
#include "win/code_page_text.h"

namespace app {

namespace {

constexpr char kUsage[] =
    "사용법:\r\n"
    "  HoxaActiveXManager.exe\r\n"
    "      마법사를 엽니다.\r\n"
    "  HoxaActiveXManager.exe /quiet /all [/closebrowser] [/log:파일] [/report:파일]\r\n"
    "      찾은 구성요소를 모두 창 없이 제거합니다.\r\n"
    "  HoxaActiveXManager.exe /quiet /remove:{CLSID}[,{CLSID}...] [/closebrowser] "
    "[/log:파일] [/report:파일]\r\n"
    "      지정한 구성요소만 창 없이 제거합니다.\r\n"
    "  HoxaActiveXManager.exe /list [/report:파일]\r\n"
    "      설치된 구성요소를 찾아 보고만 합니다.\r\n"
    "  HoxaActiveXManager.exe /?\r\n"
    "      이 도움말을 보여 줍니다.\r\n"
    "\r\n"
    "종료 코드: 0 완료, 3010 다시 시작하면 완료, 1603 제거하지 못한 항목 있음, "
    "1618 다른 제거가 진행 중, 1622 로그 또는 보고서 파일을 쓸 수 없음, 1639 잘못된 명령줄";

// ASCII letters in lower case; everything else as it stands.
std::wstring Lowered(std::wstring_view text) {
    // Both sides of a comparison have to pass through here; a lowered name never equals one that
    // still holds capitals.
    std::wstring lowered(text);
    for (wchar_t& c : lowered) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return lowered;
}

// The catalogue's spelling of a CLSID written in any letter case, with braces.
std::optional<std::string> CatalogueClsid(std::wstring_view written) {
    std::wstring wanted = Lowered(written);
    for (const components::ComponentRecord& record : components::TheCatalogue()) {
        // An empty item in a /remove: list would otherwise match a record that has no CLSID.
        if (record.clsid.empty()) continue;
        std::optional<std::wstring> clsid = win::WidenText(record.clsid);
        if (clsid && Lowered(*clsid) == wanted) return record.clsid;
    }
    return std::nullopt;
}

// valid keeps its default of false, and whatever the caller had read so far is dropped with its
// own ParsedCommandLine.
ParsedCommandLine Wrong(const std::string& what) {
    ParsedCommandLine parsed;
    parsed.error.what = what;
    return parsed;
}

// The CLSIDs of "/remove:", separated by commas.
bool ReadClsids(std::wstring_view list, std::vector<std::string>& clsids) {
    if (list.empty()) return false;
    std::size_t start = 0;
    // With <= a trailing comma still yields one last, empty item, which matches no record, so
    // "{A}," is refused. After the last item start is size + 1 and the loop ends.
    while (start <= list.size()) {
        std::size_t end = list.find(L',', start);
        if (end == std::wstring_view::npos) end = list.size();
        std::optional<std::string> clsid = CatalogueClsid(list.substr(start, end - start));
        if (!clsid) return false;
        // Compared in the catalogue's spelling, so one CLSID written in two letter cases is kept
        // once.
        if (std::find(clsids.begin(), clsids.end(), *clsid) == clsids.end()) {
            clsids.push_back(*clsid);
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::wstring>& arguments) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    bool usage = false;
    bool list = false;
    bool remove = false;
    std::vector<std::wstring> seen;
    for (const std::wstring& argument : arguments) {
        if (argument.size() < 2 || (argument[0] != L'/' && argument[0] != L'-')) {
            return Wrong("not a switch");
        }
        std::wstring_view body(argument);
        body.remove_prefix(1);
        // The first colon ends the name: "/log:C:\a.txt" gives "log" and "C:\a.txt". Without a
        // colon, npos makes substr take the whole body as the name.
        std::size_t colon = body.find(L':');
        std::wstring name = Lowered(body.substr(0, colon));
        bool hasValue = colon != std::wstring_view::npos;
        std::wstring_view value = hasValue ? body.substr(colon + 1) : std::wstring_view();
        // The name is already lowered and without its prefix, so "/Log:a" and "-log:b" count as
        // the same switch.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            return Wrong("a switch given twice");
        }
        seen.push_back(name);
        bool takesValue = name == L"log" || name == L"report" || name == L"remove";
        // Refuses both "/log" and "/quiet:x". An empty value, as in "/log:", passes here and is
        // caught in the switch's own branch.
        if (hasValue != takesValue) return Wrong("a value missing or not expected");
        if (name == L"?") {
            usage = true;
        } else if (name == L"quiet") {
            line.quiet = true;
        } else if (name == L"all") {
            line.all = true;
        } else if (name == L"closebrowser") {
            line.closeBrowser = true;
        } else if (name == L"list") {
            list = true;
        } else if (name == L"log") {
            if (value.empty()) return Wrong("an empty log path");
            line.logPath = value;
        } else if (name == L"report") {
            if (value.empty()) return Wrong("an empty report path");
            line.reportPath = value;
        } else if (name == L"remove") {
            remove = true;
            if (!ReadClsids(value, line.clsids)) return Wrong("a CLSID not in the catalogue");
        } else {
            return Wrong("an unknown switch");
        }
    }
    // No switch can repeat by now, so counting the arguments is enough: "/? /quiet" is two and
    // passes, "/? /all" is two where one is allowed.
    if (usage) {
        // Only /quiet may stand beside it.
        if (arguments.size() > (line.quiet ? 2u : 1u)) return Wrong("/? with other switches");
        line.mode = CommandLine::Mode::kUsage;
    } else if (list) {
        if (line.quiet || line.all || remove || line.closeBrowser || !line.logPath.empty()) {
            return Wrong("/list takes only /report");
        }
        line.mode = CommandLine::Mode::kList;
    } else if (line.all || remove) {
        if (!line.quiet) return Wrong("a removal from the command line needs /quiet");
        // At least one of the two is set in this branch, so equal means both.
        if (line.all == remove) return Wrong("/all or /remove:, not both");
        line.mode = CommandLine::Mode::kRemove;
    } else if (!arguments.empty()) {
        // Reached by switches that name no task, such as "/quiet" alone. With no arguments the
        // mode stays kWizard and the parse succeeds.
        return Wrong("nothing to do");
    }
    parsed.valid = true;
    return parsed;
}

// Empty when nothing follows the program's name, and also when the system cannot split the line.
std::vector<std::wstring> ProcessArguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (split == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(split[i]);
    // The pointers and their strings are one block, so a single LocalFree releases them, after the
    // loop has copied each string.
    LocalFree(split);
    return arguments;
}

const char* UsageText() { return kUsage; }

}  // namespace app
