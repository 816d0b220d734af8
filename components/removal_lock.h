#pragma once

#include "win/unique_handle.h"

namespace components {

// Held while a removal by this program runs, wizard or unattended, by one
// process of the machine at a time (a mutex of the Global\ namespace, so that
// it reaches across users' sessions). Taking it never waits.
class RemovalLock {
public:
    // Taken: the caller may remove. Not taken: another removal is under way.
    static RemovalLock TryTake();

    RemovalLock() = default;
    RemovalLock(RemovalLock&&) = default;
    // A lock is owned by the thread that took it: it is moved out of TryTake,
    // never over another one.
    RemovalLock& operator=(RemovalLock&&) = delete;
    ~RemovalLock();

    explicit operator bool() const { return mutex_.Valid() && owned_; }

private:
    win::UniqueHandle mutex_;
    bool owned_ = false;
};

}  // namespace components
