// Part of every DLL of ours. Each has its own copy of the POSIX thread runtime, which was written to last as long as
// the process: it never gives back its thread-local slot, its record of the host's thread or the lock on its keys. A
// host that loads and unloads us all day would run out of slots, so all three are taken from it at unload. The C++
// runtime likewise keeps some 70 KB aside for exceptions thrown when memory runs out, and gives it back only when
// asked.

#include <array>
#include <pthread.h>
#include <windows.h>

extern "C" const PIMAGE_TLS_CALLBACK __xl_f; // The runtime's hook for threads that come and go.
extern "C" int __real_pthread_rwlock_wrlock(pthread_rwlock_t* lock);

namespace __gnu_cxx {
void __freeres() noexcept; // The C++ runtime's own, for leak checkers; it frees what the runtime holds for good.
}

namespace {

bool WatchingLocks = false;
pthread_rwlock_t* WatchedLock = nullptr;

pthread_rwlock_t* FindKeyLock() {
    WatchingLocks = true;
    if (pthread_key_t key; pthread_key_create(&key, nullptr) == 0) pthread_key_delete(key);
    WatchingLocks = false;
    return WatchedLock;
}

/// Tells the runtime that this thread has ended. The slot which that empties is the runtime's.
void ReleaseThreadRecord() {
    constexpr DWORD slotCount = TLS_MINIMUM_AVAILABLE + 1024;
    pthread_self();
    std::array<bool, slotCount> filled;
    for (DWORD slot = 0; slot < slotCount; ++slot) filled[slot] = TlsGetValue(slot) != nullptr;
    __xl_f(nullptr, DLL_THREAD_DETACH, nullptr);
    for (DWORD slot = 0; slot < slotCount; ++slot)
        if (filled[slot] && !TlsGetValue(slot)) TlsFree(slot);
}

/// The lowest priority runs last, after every destructor that might still use the runtime.
[[gnu::destructor(101)]] void ReleaseThreadRuntime() {
    pthread_rwlock_t* keyLock = FindKeyLock();
    ReleaseThreadRecord();
    if (keyLock) pthread_rwlock_destroy(keyLock);
    __gnu_cxx::__freeres();
}

} // namespace

/// The linker sends the runtime's own calls here.
extern "C" int __wrap_pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
    if (WatchingLocks) WatchedLock = lock;
    return __real_pthread_rwlock_wrlock(lock);
}
