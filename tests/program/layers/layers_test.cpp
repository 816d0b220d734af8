// The program's layers: every #include of app, controls, components, richtext,
// resources and win stays on the edges of include_layers.h. A file of richtext
// that includes the label, or one of components that includes the wizard, fails
// the build's tests with its file and line.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/program/layers/include_layers.h"
#include "tests/support/files.h"

namespace {

// The source tree as this Windows process sees it: Wine maps the Unix root to Z:.
std::string WindowsSourceRoot() {
    // The macro has to be a string literal, since it is joined to "Z:" at compile time. A root of
    // "/src/tree" comes out as "Z:\src\tree".
    std::string path = "Z:" HOXA_SOURCE_ROOT;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Puts each message on a line of its own, so that a failing check prints the whole list at once.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// One call of CheckIncludes and its exact answer. The files also make up the set in which quoted
// includes look for a neighbour, so a header that is only included, like components/detection.h,
// must be listed, if only with no lines.
struct IncludeCase {
    const char* label;
    std::vector<layers::SourceFile> files;
    std::vector<std::string> problems;
};

// Works on files in memory. The whole list of messages is compared, so a missing message, an extra
// one or a changed order fails the case, as does a change in the wording.
TEST(IncludeLayers, EachPlantedIncludeIsNamedByFileAndLine) {
    const std::vector<IncludeCase> cases = {
        {"the label planted in richtext",
         {{"richtext/scanner.cpp",
           {"#include \"richtext/scanner.h\"", "", "#include \"controls/rich_label.h\""}}},
         {"richtext/scanner.cpp:3: richtext may not use controls (controls/rich_label.h)"}},
        {"the wizard planted in components",
         {{"components/detection.cpp",
           {"#include \"components/detection.h\"", "",
            "#include \"components/class_registration.h\"", "#include \"app/wizard_app.h\"",
            "#include \"win/file_finder.h\""}}},
         {"components/detection.cpp:4: components may not use app (app/wizard_app.h)"}},
        {"a richtext sub-folder is richtext at any depth",
         {{"richtext/layout/table/cells.cpp",
           {"#include \"richtext/scanner.h\"", "#include \"richtext/styles/colors.h\"",
            "#include \"win/gdi.h\"", "#include \"controls/rich_label.h\""}}},
         {"richtext/layout/table/cells.cpp:4: richtext may not use controls "
          "(controls/rich_label.h)"}},
        {"a path that climbs out of its folder",
         {{"richtext/layout/lines.cpp", {"#include \"../../app/wizard_app.h\""}},
          {"richtext/layout/text.cpp", {"#include \"../scanner.h\""}}},
         {"richtext/layout/lines.cpp:1: richtext may not use app (app/wizard_app.h)"}},
        {"angle brackets, spaces after the hash and backslashes",
         {{"win/dialog.h",
           {"#include <windows.h>", "#  include <components/catalogue.h>",
            "# include \"richtext\\scanner.h\""}}},
         {"win/dialog.h:2: win may not use components (components/catalogue.h)",
          "win/dialog.h:3: win may not use richtext (richtext/scanner.h)"}},
        {"resources use nothing of ours",
         {{"resources/app.rc",
           {"#pragma code_page(65001)", "#include <windows.h>", "#include \"resource_ids.h\"",
            "#include \"win/control.h\""}},
          {"resources/resource_ids.h", {"#pragma once"}}},
         {"resources/app.rc:4: resources may not use win (win/control.h)"}},
        {"no layer includes the tests or the benchmarks",
         {{"components/cleanup.cpp",
           {"#include \"tests/support/files.h\"", "#include \"bench/support/timing.h\""}}},
         {"components/cleanup.cpp:1: components may not use tests (tests/support/files.h)",
          "components/cleanup.cpp:2: components may not use bench (bench/support/timing.h)"}},
        {"controls reach only the renderer and win",
         {{"controls/rich_label.cpp",
           {"#include \"controls/rich_label.h\"", "#include \"richtext/markup_renderer.h\"",
            "#include \"win/control.h\"", "#include \"components/catalogue.h\"",
            "#include \"app/wizard_frame.h\""}}},
         {"controls/rich_label.cpp:4: controls may not use components (components/catalogue.h)",
          "controls/rich_label.cpp:5: controls may not use app (app/wizard_frame.h)"}},
        {"the application uses every layer below it but not the renderer",
         {{"app/selection_page.cpp",
           {"#include \"app/wizard_frame.h\"", "#include \"controls/rich_label.h\"",
            "#include \"components/catalogue.h\"", "#include \"resources/resource_ids.h\"",
            "#include \"win/data_exchange.h\"", "#include \"richtext/scanner.h\""}}},
         {"app/selection_page.cpp:6: app may not use richtext (richtext/scanner.h)"}},
        {"files outside the program's folders are not checked",
         {{"tests/support/files.cpp", {"#include \"app/wizard_app.h\""}},
          {"bench/support/timing.cpp", {"#include \"richtext/scanner.h\""}}},
         {}},
        {"a file beside the includer, system headers and lines that are no include",
         {{"components/detection.cpp",
           {"#include \"detection.h\"", "#include <string>", "#include \"windows.h\"",
            "// #include \"app/wizard_app.h\"", "#define INCLUDE_APP \"app/wizard_app.h\"",
            "#include INCLUDE_APP", "#pragma once"}},
          {"components/detection.h", {}}},
         {}},
    };
    // A failed comparison does not stop the loop; the label tells which of the cases went wrong.
    for (const IncludeCase& c : cases) {
        EXPECT_EQ(layers::CheckIncludes(c.files), c.problems) << c.label;
    }
}

// The walk of a folder tree on disk: a planted include three folders below
// richtext/ is read and named like one at the top, and a file of another kind
// is not read.
TEST(IncludeLayers, TheWalkReadsSubFoldersAtAnyDepth) {
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temp);
    ASSERT_GT(length, 0u);
    // GetTempPathA returns the length without the closing zero, and its path ends in a backslash,
    // so the folder's name can follow directly.
    std::string root = std::string(temp, length) + "hoxa_layers_tree";
    // An ASSERT that fails leaves the test before the removal further down, so a tree from an
    // earlier run may still lie here.
    testing_support::RemoveTree(root);
    ASSERT_TRUE(testing_support::WriteFileBytes(root + "\\richtext\\layout\\table\\cells.cpp",
                                                "#include \"richtext/scanner.h\"\r\n"
                                                "\r\n"
                                                "#include \"controls/rich_label.h\"\r\n"));
    ASSERT_TRUE(testing_support::WriteFileBytes(root + "\\richtext\\scanner.h", "#pragma once\n"));
    // Holds the same forbidden include as removal.rc below. Were the walk to read .txt files, a
    // message about notes.txt would turn up in the list and the comparison would fail.
    ASSERT_TRUE(testing_support::WriteFileBytes(root + "\\components\\notes.txt",
                                                "#include \"app/wizard_app.h\"\n"));
    ASSERT_TRUE(testing_support::WriteFileBytes(root + "\\components\\removal.rc",
                                                "#include \"app/wizard_app.h\"\n"));
    // The tree has only two of the program's folders, richtext and components; the walk has to get
    // past the absent ones without a message.
    std::vector<std::string> problems = layers::CheckIncludes(layers::ReadProgramSources(root));
    // Removed before the comparison, so the tree goes whether or not the messages match.
    testing_support::RemoveTree(root);
    // Sorting frees the comparison from the order in which the walk meets folders and files.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "components/removal.rc:1: components may not use app (app/wizard_app.h)",
                  "richtext/layout/table/cells.cpp:3: richtext may not use controls "
                  "(controls/rich_label.h)"}));
}

// Runs the check over the real source tree. It first makes sure that each of the program's folders
// gave at least one file with lines in it, then demands an empty list of messages.
TEST(IncludeLayers, TheProgramKeepsToItsLayers) {
    std::vector<layers::SourceFile> files = layers::ReadProgramSources(WindowsSourceRoot());
    // A wrong root would read nothing and find nothing wrong.
    for (const std::string& folder : layers::ProgramFolders()) {
        // Searching backwards from position 0 can only match at the very start, so this asks
        // whether the path begins with the folder. The slash belongs to the prefix: without it,
        // "win" would also match a folder called "windows". A file that came back without lines
        // does not count as read.
        bool read = std::any_of(files.begin(), files.end(), [&](const layers::SourceFile& file) {
            return file.path.rfind(folder + "/", 0) == 0 && !file.lines.empty();
        });
        // An EXPECT rather than an ASSERT, so one run names each folder that gave nothing,
        // together with the root that was tried.
        EXPECT_TRUE(read) << "no source file read in " << folder << " below "
                          << WindowsSourceRoot();
    }
    std::vector<std::string> problems = layers::CheckIncludes(files);
    // The list is printed as the failure text, so one run shows all the forbidden includes and not
    // just the first.
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
