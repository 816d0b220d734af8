#include "components/unattended_report.h"

#include <windows.h>

#include "win/code_page_text.h"
#include "win/file_paths.h"

namespace components {

OutputFile OutputFile::Create(const std::wstring& path) {
    OutputFile output;
    if (path.empty()) return output;
    std::wstring full(32768, L'\0');
    DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return output;
    full.resize(length);
    std::wstring longPath = win::LongPathForm(full);
    if (longPath.empty()) return output;
    HANDLE file = CreateFileW(longPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) output.file_ = win::UniqueHandle(file);
    return output;
}

bool OutputFile::Write(const std::string& bytes) {
    if (!file_) return false;
    DWORD written = 0;
    return WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

void UnattendedReport::LogLine(const std::string& text) {
    if (log_ != nullptr) log_->Write(win::Utf8FromText(text) + "\r\n");
}

}  // namespace components
