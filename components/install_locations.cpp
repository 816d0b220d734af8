#include "components/install_locations.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "win/file_paths.h"

namespace components {

namespace {

std::vector<std::wstring> NamesBelowRoot(MakerFolder folder) {
    switch (folder) {
        case MakerFolder::kZelkModules:
            return {L"Hoxa", L"Zelk", L"modules"};
        case MakerFolder::kActiveXModules:
            return {L"Hoxa", L"HoxaActiveX", L"modules"};
        case MakerFolder::kZelkSaved:
            return {L"Hoxa", L"Zelk", L"setting", L"saved"};
        case MakerFolder::kActiveXSaved:
            return {L"Hoxa", L"HoxaActiveX", L"setting", L"saved"};
    }
    return {};
}

}  // namespace

std::wstring ProgramFilesRoot() {
    wchar_t buffer[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, buffer) !=
        S_OK) {
        return std::wstring();
    }
    std::wstring root(buffer);
    if (!win::IsFullPath(root)) return std::wstring();
    while (root.size() > 3 && root.back() == L'\\') root.pop_back();
    return root;
}

std::wstring MakerFolderPath(MakerFolder folder) {
    std::wstring path = ProgramFilesRoot();
    if (path.empty()) return path;
    for (const std::wstring& name : NamesBelowRoot(folder)) path = win::JoinPath(path, name);
    return path;
}

win::HeldFolderChain HoldMakerFolder(MakerFolder folder) {
    std::wstring root = ProgramFilesRoot();
    if (root.empty()) return win::HeldFolderChain();
    return win::HeldFolderChain::Open(root, NamesBelowRoot(folder));
}

std::wstring GetZelkModulesFolder() { return MakerFolderPath(MakerFolder::kZelkModules); }

std::wstring GetActiveXModulesFolder() { return MakerFolderPath(MakerFolder::kActiveXModules); }

}  // namespace components
