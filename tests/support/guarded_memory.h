#pragma once

#include <cstddef>
#include <string_view>

namespace testing_support {

// Read-write pages between two pages the process may not read: a text placed
// against one of them faults on the first byte read outside it.
class GuardedMemory {
public:
    explicit GuardedMemory(std::size_t capacity);
    ~GuardedMemory();
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    bool Ready() const { return ok_; }
    std::size_t Capacity() const { return capacity_; }

    // The text with its last byte right before the unreadable page after it.
    std::string_view AtEnd(std::string_view text);
    // The text with its first byte right after the unreadable page before it.
    std::string_view AtStart(std::string_view text);
    // The text and its terminating zero, which is the last readable byte.
    const char* CStringAtEnd(std::string_view text);

private:
    std::size_t capacity_;
    std::size_t page_ = 0;
    std::size_t dataSize_ = 0;
    char* base_ = nullptr;
    bool ok_ = false;
};

}  // namespace testing_support
