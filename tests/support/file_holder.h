#pragma once

#include <string>

#include "tests/support/launched_process.h"
#include "win/unique_handle.h"

namespace testing_support {

// Another process that holds a file open without delete sharing, or that has
// loaded it as a module, as a running browser holds a control it uses
// (fixtures/file_holder.exe): the file can be read but not deleted until the
// holder lets it go.
class FileHolder {
public:
    enum class Hold { kOpen, kLoaded };

    // Starts the holder and waits until it has the file open or loaded.
    explicit FileHolder(const std::string& path, Hold hold = Hold::kOpen)
        : FileHolder(path, hold, HolderName()) {}
    ~FileHolder() { Release(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    bool Holding() const { return holding_; }
    // Lets the file go and waits until the holder has ended.
    void Release();

private:
    // Names the holder's two events, new for every holder of this process, so
    // that holders of one test or of tests run side by side never share them.
    static std::string HolderName();
    FileHolder(const std::string& path, Hold hold, const std::string& name);

    win::UniqueHandle ready_;
    win::UniqueHandle release_;
    LaunchedProcess process_;
    bool holding_ = false;
};

}  // namespace testing_support
