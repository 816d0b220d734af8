#include "tests/program/layers/include_layers.h"

#include <algorithm>
#include <optional>
#include <set>

#include "tests/support/files.h"
#include "win/code_page_text.h"
#include "win/file_finder.h"

namespace layers {

namespace {

struct Layer {
    std::string folder;
    // Direct permissions only, never followed further: app may use controls and controls may use
    // richtext, yet app may not use richtext.
    std::vector<std::string> uses;
};

// The edges of the table in include_layers.h.
const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"app", {"controls", "components", "resources", "win"}},
        {"controls", {"richtext", "win"}},
        {"components", {"win"}},
        {"richtext", {"win"}},
        {"resources", {}},
        {"win", {}},
    };
    return layers;
}

// Our folders that are no layer of the program: no layer may include them.
const std::vector<std::string>& FoldersOutsideTheProgram() {
    static const std::vector<std::string> folders = {"tests", "bench"};
    return folders;
}

const Layer* LayerNamed(const std::string& folder) {
    for (const Layer& layer : Layers()) {
        if (layer.folder == folder) return &layer;
    }
    return nullptr;
}

// Whether a file of `from` may include one below `folder`; true for folders
// that are not ours.
bool MayUse(const Layer& from, const std::string& folder) {
    // The table does not list a layer under itself, so its own folder has to be let through before
    // the look-up.
    if (folder == from.folder) return true;
    if (LayerNamed(folder) != nullptr) {
        return std::find(from.uses.begin(), from.uses.end(), folder) != from.uses.end();
    }
    // What is left is no layer: "tests" and "bench" are refused, and any other name, such as
    // "windows.h" or "sys", passes as foreign.
    const std::vector<std::string>& outside = FoldersOutsideTheProgram();
    return std::find(outside.begin(), outside.end(), folder) == outside.end();
}

// Without a slash, find gives npos and substr keeps the whole text: "windows.h" stays "windows.h",
// which matches no folder of the table.
std::string FirstFolder(const std::string& path) { return path.substr(0, path.find('/')); }

std::string FolderOf(const std::string& path) {
    std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// "a/./b/../c" -> "a/c"; nothing when ".." climbs above the root.
std::optional<std::string> Normalised(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The last part has no slash behind it, so end becomes the size and start one more, which ends
    // the loop. For "a/b" start runs 0, 2, 4.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            // Empty parts are dropped too, so "/x.h", which Resolve builds for an includer without
            // a folder, becomes "x.h".
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

struct Include {
    std::string path;
    bool quoted = false;
};

// The path of an #include directive, backslashes turned into slashes; nothing
// for any other line, and for a computed include (#include MACRO).
std::optional<Include> IncludeOf(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    constexpr char kDirective[] = "include";
    // The array's size counts the closing zero, hence the - 1. Only the beginning of the word is
    // compared here; "#include_next" falls out below, where '_' is neither a quote nor an angle
    // bracket.
    if (at == std::string::npos || line.compare(at, sizeof kDirective - 1, kDirective) != 0) {
        return std::nullopt;
    }
    at = line.find_first_not_of(" \t", at + sizeof kDirective - 1);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
    char close = line[at] == '"' ? '"' : '>';
    std::size_t end = line.find(close, at + 1);
    // An empty path is turned away here, and Resolve relies on that when it looks at the path's
    // first character.
    if (end == std::string::npos || end == at + 1) return std::nullopt;
    Include include{line.substr(at + 1, end - at - 1), close == '"'};
    std::replace(include.path.begin(), include.path.end(), '\\', '/');
    return include;
}

// The file an include names, from the source root.
std::optional<std::string> Resolve(const Include& include, const std::string& includer,
                                   const std::set<std::string>& known) {
    if (include.quoted) {
        // "./x.h" and "../x.h" can only mean the includer's neighbourhood.
        std::optional<std::string> beside = Normalised(FolderOf(includer) + "/" + include.path);
        // From richtext/layout/lines.cpp, "../../app/wizard_app.h" becomes "app/wizard_app.h" and
        // is answered even when no such file was given. A path without a leading dot counts as a
        // neighbour only when it is in the known set; otherwise it is read from the source root.
        if (beside && (known.count(*beside) != 0 || include.path.front() == '.')) return beside;
    }
    return Normalised(include.path);
}

bool HasSourceExtension(const std::string& name) {
    for (const char* extension : {".h", ".cpp", ".rc"}) {
        std::string tail = extension;
        // The name must be longer than the extension, which also keeps the subtraction in the next
        // line from going below zero.
        if (name.size() > tail.size() &&
            name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
            return true;
        }
    }
    return false;
}

void ReadFolder(const std::string& windowsFolder, const std::string& relativeFolder,
                std::vector<SourceFile>& files) {
    std::optional<std::wstring> folder = win::WidenText(windowsFolder);
    if (!folder) return;
    win::FileFinder finder;
    for (bool more = finder.First(*folder); more; more = finder.Next()) {
        if (finder.IsDots()) continue;
        // The tree's own file names are plain ASCII.
        std::string name = win::NarrowForDisplay(finder.Name());
        std::string relative = relativeFolder + "/" + name;
        if (finder.IsDirectory()) {
            if (!finder.IsReparsePoint()) ReadFolder(windowsFolder + "\\" + name, relative, files);
        } else if (HasSourceExtension(name)) {
            files.push_back(
                {relative, testing_support::ReadFileLines(windowsFolder + "\\" + name)});
        }
    }
}

}  // namespace

std::vector<std::string> CheckIncludes(const std::vector<SourceFile>& files) {
    // Filled before the first line is checked, because a file may include a neighbour that comes
    // later in the list.
    std::set<std::string> known;
    for (const SourceFile& file : files) known.insert(file.path);
    std::vector<std::string> problems;
    for (const SourceFile& file : files) {
        const Layer* from = LayerNamed(FirstFolder(file.path));
        if (from == nullptr) continue;
        for (std::size_t index = 0; index < file.lines.size(); ++index) {
            std::optional<Include> include = IncludeOf(file.lines[index]);
            if (!include) continue;
            std::optional<std::string> target = Resolve(*include, file.path, known);
            if (!target) continue;
            std::string folder = FirstFolder(*target);
            if (MayUse(*from, folder)) continue;
            // The index counts from 0, while the message counts lines from 1 as editors do.
            problems.push_back(file.path + ":" + std::to_string(index + 1) + ": " + from->folder +
                               " may not use " + folder + " (" + *target + ")");
        }
    }
    return problems;
}

std::vector<SourceFile> ReadProgramSources(const std::string& sourceRoot) {
    std::vector<SourceFile> files;
    for (const std::string& folder : ProgramFolders()) {
        ReadFolder(sourceRoot + "\\" + folder, folder, files);
    }
    return files;
}

const std::vector<std::string>& ProgramFolders() {
    // Built from Layers() on the first call and kept, so a layer added to that table is also read
    // from disk without a second list to change.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> names;
        for (const Layer& layer : Layers()) names.push_back(layer.folder);
        return names;
    }();
    return folders;
}

}  // namespace layers
