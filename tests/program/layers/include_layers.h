#pragma once

#include <string>
#include <vector>

namespace layers {

// A source file of the program as the check reads it: its path from the source
// root with forward slashes ("richtext/scanner.cpp") and its lines.
struct SourceFile {
    std::string path;
    std::vector<std::string> lines;
};

// The program's folders and what each may include besides itself:
//
//   app        -> controls, components, resources, win
//   controls   -> richtext, win
//   components -> win
//   richtext   -> win
//   resources, win -> nothing of ours
//
// A file belongs to the layer of the first folder of its path, however deep it
// lies below it; files outside these folders are not checked. The tests and
// benchmarks are ours too, and no layer includes them.
//
// Every direct #include of the files is resolved as the compiler would: a quoted
// path against the including file's folder when the file is one of those given,
// otherwise (and always for <...>) from the source root. An include that leads
// outside our folders (the system's and the run-time's headers) is not checked.
// Answers one message per forbidden include, in the order of the files and
// lines given, e.g.
//
//   richtext/scanner.cpp:3: richtext may not use controls (controls/rich_label.h)
std::vector<std::string> CheckIncludes(const std::vector<SourceFile>& files);

// Reads every .h, .cpp and .rc file below the program's folders of the source
// root (a Windows path), walking sub-folders at any depth. A folder that cannot
// be listed gives no files.
std::vector<SourceFile> ReadProgramSources(const std::string& sourceRoot);

// The program's folders, in the order of the table above.
const std::vector<std::string>& ProgramFolders();

}  // namespace layers
