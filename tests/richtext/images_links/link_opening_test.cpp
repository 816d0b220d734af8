// Opening "href" links: through the shell for a registered file type, and the
// fall-back to the program of the ".htm" association, watched by a stand-in
// program that records how it was started.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "richtext/renderer/link_opening.h"
#include "richtext/renderer/markup_renderer.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/paths.h"
#include "tests/support/pictures.h"
#include "win/registry.h"

namespace {

// How the program split a command line, by the system's own reading of it.
std::vector<std::string> SplitTheWindowsWay(const std::string& commandLine) {
    // One wide character per byte, plus one for the terminator, is room enough: a double-byte
    // character takes two bytes here but only one wide character.
    std::wstring wide(commandLine.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, commandLine.c_str(), -1, wide.data(),
                                     static_cast<int>(wide.size()));
    // With an input length of -1 the returned count includes the terminating null, so one is taken
    // off. A failed conversion returns 0 and leaves an empty string.
    wide.resize(length > 0 ? length - 1 : 0);
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(wide.c_str(), &count);
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        char narrow[2048];
        WideCharToMultiByte(CP_ACP, 0, arguments[i], -1, narrow, sizeof narrow, nullptr, nullptr);
        result.push_back(narrow);
    }
    // The pointer array and its strings are one block, so one LocalFree releases them all. The
    // loop has already copied each argument into result.
    LocalFree(arguments);
    return result;
}

TEST(LinkCommandLine, CutAtTheDocumentPlaceholder) {
    struct Case {
        const char* command;
        const char* cut;
    };
    // The quoted placeholder is looked for before the bare one: in the third row the bare %1 comes
    // first, yet the cut falls at the quoted one and the bare one stays. Whatever follows the cut
    // is dropped, as /dde is, and a command with no placeholder comes back whole.
    const Case cases[] = {
        {"\"C:\\b\\browser.exe\" -nohome \"%1\"", "\"C:\\b\\browser.exe\" -nohome "},
        {"\"C:\\b\\browser.exe\" %1", "\"C:\\b\\browser.exe\" "},
        {"browser.exe %1 \"%1\"", "browser.exe %1 "},
        {"browser.exe \"%1\" /dde", "browser.exe "},
        {"browser.exe /open", "browser.exe /open"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(richtext::CutAtDocumentPlaceholder(c.command), c.cut) << c.command;
    }
}

TEST(LinkCommandLine, TheTargetIsOneQuotedArgument) {
    const char* targets[] = {
        "C:\\pages\\start.htm",
        "C:\\my pages\\two words.htm",
        "C:\\folder with blank\\",
        "C:\\two\\\\",
        "\\\\server\\share\\a b\\",
        "http://example.invalid/a b?x=1&y=%20",
        "a\\\\b c",
        "페이지 목록\\",
        "",
    };
    // Each target has to come back unchanged as the third argument. Those ending in backslashes
    // are the hard ones: a single backslash before the closing quote would turn it into a literal
    // quote. The empty target must still count as an argument, which only a pair of quotes can
    // achieve.
    for (const char* target : targets) {
        std::string line = "\"C:\\b\\browser.exe\" -nohome ";
        ASSERT_TRUE(richtext::AppendQuotedArgument(line, target)) << target;
        const std::vector<std::string> arguments = SplitTheWindowsWay(line);
        // This stops the test before the indexing below could run past the end.
        ASSERT_EQ(arguments.size(), 3u) << line;
        EXPECT_EQ(arguments[0], "C:\\b\\browser.exe");
        EXPECT_EQ(arguments[1], "-nohome");
        EXPECT_EQ(arguments[2], target) << line;
    }
    // A line that does not end in a blank gets one before the argument. The backslash after C:
    // stays single, while the one at the end is doubled because the closing quote follows it.
    std::string line = "browser.exe";
    EXPECT_TRUE(richtext::AppendQuotedArgument(line, "C:\\a\\"));
    EXPECT_EQ(line, "browser.exe \"C:\\a\\\\\"");
    // A quote would end the argument early and let the rest become others.
    for (const char* target : {"C:\\a\" -evil \"b", "\"", "x\""}) {
        std::string unchanged = "browser.exe";
        EXPECT_FALSE(richtext::AppendQuotedArgument(unchanged, target)) << target;
        EXPECT_EQ(unchanged, "browser.exe");
    }
}

// Sets a default value under HKEY_CLASSES_ROOT for the life of the test and
// puts back what was there (or deletes what was not).
class ClassesValue {
public:
    // The old value has to be read before Set overwrites it. It takes two queries, one for the
    // size and one for the bytes, and a key without a default value ends with existed_ true and
    // old_ empty.
    ClassesValue(const std::string& path, const std::string& value, DWORD type = REG_SZ)
        : path_(path) {
        if (win::RegKey key = win::OpenRegKey(HKEY_CLASSES_ROOT, path.c_str(), KEY_QUERY_VALUE)) {
            existed_ = true;
            DWORD size = 0;
            if (RegQueryValueExA(key.Get(), nullptr, nullptr, &oldType_, nullptr, &size) ==
                ERROR_SUCCESS) {
                // The bytes are kept just as the registry returns them, with any stored
                // terminator, so the destructor can write back exactly size() bytes.
                std::string old(size, '\0');
                if (RegQueryValueExA(key.Get(), nullptr, nullptr, &oldType_,
                                     reinterpret_cast<BYTE*>(old.data()), &size) == ERROR_SUCCESS) {
                    old_ = old;
                }
            }
        }
        Set(value, type);
    }
    // There are three ways back: a key that was not there is deleted, an old value is rewritten
    // with its old type, and a key that had no default value loses only that value. Deleting
    // starts at path_ itself, so parent keys such as shell\open are left for ClassesKey to remove.
    ~ClassesValue() {
        if (!existed_) {
            RegDeleteTreeA(HKEY_CLASSES_ROOT, path_.c_str());
            return;
        }
        win::RegKey key = win::OpenRegKey(HKEY_CLASSES_ROOT, path_.c_str(), KEY_SET_VALUE);
        if (old_) {
            RegSetValueExA(key.Get(), nullptr, 0, oldType_,
                           reinterpret_cast<const BYTE*>(old_->data()),
                           static_cast<DWORD>(old_->size()));
        } else {
            RegDeleteValueA(key.Get(), nullptr);
        }
    }
    // The ASSERT macros return from the enclosing function, so they need one that returns void and
    // cannot stand in the constructor. A failure here is recorded, but the test that built the
    // object runs on.
    void Set(const std::string& value, DWORD type = REG_SZ) {
        win::RegKey key = win::CreateRegKey(HKEY_CLASSES_ROOT, path_.c_str(), KEY_SET_VALUE);
        ASSERT_TRUE(key) << path_;
        // The size counts the terminating null, which string values in the registry are expected
        // to include.
        ASSERT_EQ(RegSetValueExA(key.Get(), nullptr, 0, type,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS);
    }

private:
    std::string path_;
    // True when the key could be opened for reading, whether or not it had a default value.
    bool existed_ = false;
    DWORD oldType_ = REG_SZ;
    // No value means that the key had no default value to read, which is different from a stored
    // empty string.
    std::optional<std::string> old_;
};

// A class key of the tests' own, deleted with everything below it when the
// test ends.
class ClassesKey {
public:
    // Deleting first clears what an aborted run may have left. Declare this before the
    // ClassesValue objects below the same key: locals are destroyed in reverse order, so the whole
    // tree then goes last.
    explicit ClassesKey(std::string path) : path_(std::move(path)) {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, path_.c_str());
    }
    ~ClassesKey() { RegDeleteTreeA(HKEY_CLASSES_ROOT, path_.c_str()); }
    // A copy would delete the tree at its own end while the other object still relied on it.
    ClassesKey(const ClassesKey&) = delete;
    ClassesKey& operator=(const ClassesKey&) = delete;

private:
    std::string path_;
};

// One start of the stand-in program as it recorded it.
struct Start {
    std::string line;
    // The program itself is not among them: a command of the recorder and "%1" gives one entry.
    std::vector<std::string> arguments;
};

class LinkOpening : public ::testing::Test {
protected:
    // The log path is built from folder, so folder must stay declared before log. The variable is
    // set before a test starts anything, because a child process gets its environment at its
    // start.
    LinkOpening()
        : folder(pictures::ScratchFolder("link-opening")),
          log(folder + "\\starts.log"),
          recorder(testing_support::FixturePath("command_recorder.exe")) {
        SetEnvironmentVariableA("HOXA_RECORDER_LOG", log.c_str());
    }
    ~LinkOpening() override {
        SetEnvironmentVariableA("HOXA_RECORDER_LOG", nullptr);
        testing_support::RemoveTree(folder);
    }

    // Waits until the stand-in program recorded count starts (it runs on its
    // own once started) and reads them.
    std::vector<Start> WaitForStarts(std::size_t count) {
        // Up to 150 reads with 100 ms between them give the program about 15 seconds. On a timeout
        // the shorter list is returned without a failure, so callers check the size themselves.
        std::vector<Start> starts;
        for (int i = 0; i < 150; ++i) {
            starts = ReadStarts();
            if (starts.size() >= count) break;
            Sleep(100);
        }
        return starts;
    }

    std::vector<Start> ReadStarts() const {
        std::vector<Start> starts;
        const std::string text = testing_support::ReadFileBytes(log);
        std::size_t pos = 0;
        Start current;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            // The log may be read while it is still being written. A last line without its newline
            // is ignored, and a start counts only once its "end" line is there, so a half-written
            // record is picked up by a later poll.
            if (end == std::string::npos) break;
            const std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            if (line.rfind("line:", 0) == 0) {
                // A "line:" entry begins a new record and drops the arguments of the one before.
                current = Start{line.substr(5), {}};
            } else if (line.rfind("arg:", 0) == 0) {
                current.arguments.push_back(line.substr(4));
            } else if (line == "end") {
                starts.push_back(current);
            }
        }
        return starts;
    }

    std::string folder;
    std::string log;
    std::string recorder;
};

TEST_F(LinkOpening, TheShellOpensARegisteredFileType) {
    ClassesKey fileClass("Hoxa.LinkTestFile");
    ClassesValue type(".hoxalinktest", "Hoxa.LinkTestFile");
    ClassesValue command("Hoxa.LinkTestFile\\shell\\open\\command", "\"" + recorder + "\" \"%1\"");
    const std::string page = folder + "\\page one.hoxalinktest";
    ASSERT_TRUE(testing_support::WriteFileBytes(page, "x"));

    const INT_PTR result = richtext::OpenLink(page, SW_SHOWNORMAL);
    // The shell reports success with a value above 32. The blank in the file name makes the single
    // argument below a check of the quoting too.
    EXPECT_GT(result, 32);
    const std::vector<Start> starts = WaitForStarts(1);
    ASSERT_EQ(starts.size(), 1u) << testing_support::ReadFileBytes(log);
    ASSERT_EQ(starts[0].arguments.size(), 1u) << starts[0].line;
    EXPECT_EQ(starts[0].arguments[0], page);
}

TEST_F(LinkOpening, AClickOnAnHrefLinkOpensItsTarget) {
    ClassesKey fileClass("Hoxa.LinkTestFile");
    ClassesValue type(".hoxalinktest", "Hoxa.LinkTestFile");
    ClassesValue command("Hoxa.LinkTestFile\\shell\\open\\command", "\"" + recorder + "\" \"%1\"");
    const std::string page = folder + "\\clicked.hoxalinktest";
    ASSERT_TRUE(testing_support::WriteFileBytes(page, "x"));

    testing_support::Canvas canvas(400, 100);
    richtext::MarkupRenderer renderer;
    SIZE size{};
    const std::string markup = "<a href=\"" + page + "\">open the page</a>";
    renderer.Measure(canvas.Dc(), markup.c_str(), size);
    renderer.Draw(canvas.Dc(), RECT{0, 0, size.cx, size.cy});
    ASSERT_EQ(renderer.HotAreas().size(), 1u);
    // The link is the whole markup, so the middle of the measured size lies on it. Measure and
    // Draw must come first, since the click is matched against the areas they recorded.
    renderer.Click(POINT{size.cx / 2, size.cy / 2});
    const std::vector<Start> starts = WaitForStarts(1);
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(starts[0].arguments.size(), 1u) << starts[0].line;
    EXPECT_EQ(starts[0].arguments[0], page);
}

TEST_F(LinkOpening, WhatTheShellCannotOpenGoesToTheHtmlProgramAsOneArgument) {
    ClassesKey htmlClass("Hoxa.LinkTestHtml");
    ClassesValue htm(".htm", "Hoxa.LinkTestHtml");
    ClassesValue command("Hoxa.LinkTestHtml\\shell\\open\\command",
                         "\"" + recorder + "\" -nohome \"%1\"");
    // Nothing exists below this folder, so the shell fails on each target and the .htm command has
    // to take over.
    const std::string missing = folder + "\\no such folder";
    const std::string targets[] = {
        missing + "\\page with blanks.htm",
        missing + "\\trailing backslash\\",
        missing + "\\two\\\\",
        missing + "\\a & b %1 ^ (x).htm",
    };
    // A target with a quote would split into other arguments: it is not started,
    // and the answer is the shell's error.
    const INT_PTR refused = richtext::OpenLink(missing + "\\a\" -evil \"b.htm", SW_SHOWNORMAL);
    EXPECT_LE(refused, 32);
    EXPECT_GE(refused, 0);
    for (const std::string& target : targets) {
        EXPECT_GT(richtext::OpenLink(target, SW_SHOWNORMAL), 31) << target;
        // The program runs on its own, so two quick starts could be logged in either order.
        // Waiting for one more record after each target, 1 for the first and 4 for the last, keeps
        // starts[i] matched to targets[i].
        WaitForStarts(&target - targets + 1);
    }
    const std::vector<Start> starts = WaitForStarts(std::size(targets));
    ASSERT_EQ(starts.size(), std::size(targets)) << testing_support::ReadFileBytes(log);
    for (std::size_t i = 0; i < std::size(targets); ++i) {
        // The association's command up to the quoted placeholder, a blank, and
        // the target quoted, its backslashes before the closing quote doubled.
        std::string expected = "\"" + recorder + "\" -nohome ";
        // The expected line is built with the function under test, so it mainly proves where the
        // command was cut. The independent check is the recorded argument compared with the plain
        // target below.
        richtext::AppendQuotedArgument(expected, targets[i]);
        EXPECT_EQ(starts[i].line, expected);
        ASSERT_EQ(starts[i].arguments.size(), 2u) << starts[i].line;
        EXPECT_EQ(starts[i].arguments[0], "-nohome");
        EXPECT_EQ(starts[i].arguments[1], targets[i]);
    }
}

TEST_F(LinkOpening, TheFallBackReadsTheAssociationAsWindowsStoresIt) {
    ClassesKey htmlClass("Hoxa.LinkTestHtml");
    ClassesValue htm(".htm", "Hoxa.LinkTestHtml");
    const std::string missing = folder + "\\gone\\page.htm";
    {
        // Without a command the shell's error is the answer.
        ClassesValue other(".htm", "Hoxa.LinkTestNoSuchClass");
        // The inner value read Hoxa.LinkTestHtml as the old default of .htm and puts it back when
        // the block ends, so the steps below see the association again.
        const INT_PTR result = richtext::OpenLink(missing, SW_SHOWNORMAL);
        EXPECT_LE(result, 32);
    }
    // A command kept with variables in it is expanded, and a command without
    // a placeholder gets the target after it.
    SetEnvironmentVariableA("HOXA_RECORDER_FOLDER", testing_support::FixturePath("").c_str());
    // No separator stands between the variable and the program name, so the fixture folder must
    // end in one for the expansion to equal recorder.
    ClassesValue command("Hoxa.LinkTestHtml\\shell\\open\\command",
                         "\"%HOXA_RECORDER_FOLDER%command_recorder.exe\" /open", REG_EXPAND_SZ);
    EXPECT_EQ(richtext::HtmlOpenCommand(), "\"" + recorder + "\" /open");
    EXPECT_GT(richtext::OpenLink(missing, SW_SHOWNORMAL), 31);
    const std::vector<Start> starts = WaitForStarts(1);
    // The variable is removed before the ASSERT lines, because a failing one leaves the test at
    // once and would keep it set for later tests.
    SetEnvironmentVariableA("HOXA_RECORDER_FOLDER", nullptr);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].line, "\"" + recorder + "\" /open \"" + missing + "\"");
    ASSERT_EQ(starts[0].arguments.size(), 2u);
    EXPECT_EQ(starts[0].arguments[1], missing);
}

}  // namespace
