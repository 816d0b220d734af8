/*
 * Reserves one block laid out as guard page, data pages, guard page, and copies texts against
 * either edge of the data. The placing methods write into the same pages, so a later call can
 * overwrite an earlier text; they need Ready() to be true first.
 */
#include "tests/support/guarded_memory.h"

#include <windows.h>

namespace testing_support {

GuardedMemory::GuardedMemory(std::size_t capacity) : capacity_(capacity) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    page_ = info.dwPageSize;
    // Rounds capacity plus a terminating zero up to whole pages: with 4096-byte pages, capacity
    // 4095 takes one page and 4096 takes two.
    dataSize_ = ((capacity_ + 1 + page_ - 1) / page_) * page_;
    base_ = static_cast<char*>(
        VirtualAlloc(nullptr, dataSize_ + 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD old = 0;
    ok_ = base_ && VirtualProtect(base_, page_, PAGE_NOACCESS, &old) &&
          VirtualProtect(base_ + page_ + dataSize_, page_, PAGE_NOACCESS, &old);
}

GuardedMemory::~GuardedMemory() {
    if (base_) VirtualFree(base_, 0, MEM_RELEASE);
}

std::string_view GuardedMemory::AtEnd(std::string_view text) {
    text = text.substr(0, capacity_);
    char* data = base_ + page_ + dataSize_ - text.size();
    text.copy(data, text.size());
    return {data, text.size()};
}

std::string_view GuardedMemory::AtStart(std::string_view text) {
    text = text.substr(0, capacity_);
    char* data = base_ + page_;
    text.copy(data, text.size());
    return {data, text.size()};
}

const char* GuardedMemory::CStringAtEnd(std::string_view text) {
    text = text.substr(0, capacity_);
    char* data = base_ + page_ + dataSize_ - text.size() - 1;
    text.copy(data, text.size());
    data[text.size()] = '\0';
    return data;
}

}  // namespace testing_support
