// The command line as the system splits it (CommandLineToArgvW, through a
// child's real command line where quoting matters) and what it asks for.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "components/catalogue.h"

namespace {

using Mode = app::CommandLine::Mode;

// Splits a whole command line as the system does for a started program.
std::vector<std::wstring> Split(const std::wstring& commandLine) {
    std::vector<std::wstring> arguments;
    int count = 0;
    std::wstring whole = L"HoxaActiveXManager.exe " + commandLine;
    LPWSTR* split = CommandLineToArgvW(whole.c_str(), &count);
    for (int i = 1; i < count; ++i) arguments.emplace_back(split[i]);
    LocalFree(split);
    return arguments;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string Clsid(int slot) { return components::TheCatalogue()[slot].clsid; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

TEST(CommandLine, WhatEachValidLineAsksFor) {
    const struct {
        std::wstring line;
        Mode mode;
        bool quiet, all, closeBrowser;
        std::vector<std::string> clsids;
        std::wstring log, report;
    } cases[] = {
        {L"", Mode::kWizard, false, false, false, {}, L"", L""},
        {L"/quiet /all", Mode::kRemove, true, true, false, {}, L"", L""},
        {L"-QUIET -All -CloseBrowser", Mode::kRemove, true, true, true, {}, L"", L""},
        {L"/quiet /all /log:C:\\logs\\hoxa.log /report:\"C:\\my reports\\hoxa.json\"",
         Mode::kRemove,
         true,
         true,
         false,
         {},
         L"C:\\logs\\hoxa.log",
         L"C:\\my reports\\hoxa.json"},
        {L"/quiet /remove:" + Wide(Clsid(3)),
         Mode::kRemove,
         true,
         false,
         false,
         {Clsid(3)},
         L"",
         L""},
        // Any letter case; each once, in the order given.
        {L"/Remove:" + Wide(Lower(Clsid(13)) + "," + Clsid(1) + "," + Lower(Clsid(13))) +
             L" /quiet",
         Mode::kRemove,
         true,
         false,
         false,
         {Clsid(13), Clsid(1)},
         L"",
         L""},
        {L"/list", Mode::kList, false, false, false, {}, L"", L""},
        {L"/LIST /report:r.json", Mode::kList, false, false, false, {}, L"", L"r.json"},
        {L"/?", Mode::kUsage, false, false, false, {}, L"", L""},
        {L"-? /quiet", Mode::kUsage, true, false, false, {}, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        app::ParsedCommandLine parsed = app::ParseCommandLine(Split(c.line));
        ASSERT_TRUE(parsed.valid) << parsed.error.what;
        EXPECT_EQ(parsed.line.mode, c.mode);
        EXPECT_EQ(parsed.line.quiet, c.quiet);
        EXPECT_EQ(parsed.line.all, c.all);
        EXPECT_EQ(parsed.line.closeBrowser, c.closeBrowser);
        EXPECT_EQ(parsed.line.clsids, c.clsids);
        EXPECT_EQ(parsed.line.logPath, c.log);
        EXPECT_EQ(parsed.line.reportPath, c.report);
    }
}

TEST(CommandLine, WrongLinesAreRefused) {
    const std::wstring known = Wide(Clsid(2));
    const std::wstring unknown = L"{0D15EA5E-0000-4000-8000-00000000C1A5}";
    const std::wstring longValue(32000, L'x');
    const std::wstring cases[] = {
        L"/quiet",                                 // nothing to do
        L"/all",                                   // a removal without /quiet
        L"/quiet /all /remove:" + known,           // both
        L"/quiet /remove:",                        // nothing after it
        L"/quiet /remove",                         // no value at all
        L"/quiet /remove:" + unknown,              // not in the catalogue
        L"/quiet /remove:" + known.substr(1, 36),  // without braces
        L"/quiet /remove:" + known + L",",         // an empty entry
        L"/quiet /all /frobnicate",                // unknown switch
        L"/quiet /all /all",                       // twice
        L"/quiet /all:yes",                        // a value where none belongs
        L"/quiet /all /log:",                      // empty path
        L"/quiet /all stray",                      // not a switch
        L"/list /quiet",                           // /list takes only /report
        L"/list /log:x.log",                       //
        L"/? /all",                                //
        L"/" + longValue,                          // about 32,000 characters
        L"/quiet /remove:" + longValue,            //
    };
    for (const std::wstring& line : cases) {
        SCOPED_TRACE(
            std::string(line.begin(), line.begin() + std::min<std::size_t>(line.size(), 80)));
        app::ParsedCommandLine parsed = app::ParseCommandLine(Split(line));
        EXPECT_FALSE(parsed.valid);
        EXPECT_FALSE(parsed.error.what.empty());
    }
}

}  // namespace
