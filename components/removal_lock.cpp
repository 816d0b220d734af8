#include "components/removal_lock.h"

#include <windows.h>

namespace components {

namespace {

constexpr char kLockName[] = "Global\\HoxaActiveXManager.Removal";

}  // namespace

RemovalLock RemovalLock::TryTake() {
    RemovalLock lock;
    lock.mutex_ = win::UniqueHandle(CreateMutexA(nullptr, FALSE, kLockName));
    if (!lock.mutex_) return lock;
    // A holder that ended without letting go leaves the lock abandoned: free.
    DWORD waited = WaitForSingleObject(lock.mutex_.Get(), 0);
    lock.owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    return lock;
}

RemovalLock::~RemovalLock() {
    if (*this) ReleaseMutex(mutex_.Get());
}

}  // namespace components
