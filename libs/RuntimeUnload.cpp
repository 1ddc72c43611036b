// Part of every DLL of ours. Each has its own copy of the POSIX thread runtime, which was written to last as long as
// the process: it never gives back its thread-local slot, its record of the host's thread or the lock on its keys. A
// host that loads and unloads us all day would run out of slots, so all three are taken from it at unload. Its own
// mutexes, and those of ours that live as long as the library, get an event the first time that a thread waits for
// one, and nobody destroys them: they are noted as they are locked, and destroyed at unload. The C++ runtime likewise
// keeps some 70 KB aside for exceptions thrown when memory runs out, and gives it back only when asked.

#include <array>
#include <atomic>
#include <pthread.h>
#include <windows.h>

extern "C" const PIMAGE_TLS_CALLBACK __xl_f; // The runtime's hook for threads that come and go.
extern "C" int __real_pthread_rwlock_wrlock(pthread_rwlock_t* lock);
extern "C" int __real_pthread_mutex_lock(pthread_mutex_t* mutex);
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace __gnu_cxx {
void __freeres() noexcept; // The C++ runtime's own, for leak checkers; it frees what the runtime holds for good.
}

namespace {

bool WatchingLocks = false;
pthread_rwlock_t* WatchedLock = nullptr;

/// The mutexes in the library's own image that have been locked: the runtime's and our process-wide ones.
std::array<std::atomic<pthread_mutex_t*>, 256> StaticMutexes{};

bool InImage(const void* address) {
    const auto* base = reinterpret_cast<const uint8_t*>(&__ImageBase);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + __ImageBase.e_lfanew);
    const auto* at = static_cast<const uint8_t*>(address);
    return at >= base && at < base + headers->OptionalHeader.SizeOfImage;
}

void NoteStaticMutex(pthread_mutex_t* mutex) {
    for (std::atomic<pthread_mutex_t*>& slot : StaticMutexes) {
        pthread_mutex_t* noted = slot.load(std::memory_order_acquire);
        if (noted == mutex) return;
        if (!noted && slot.compare_exchange_strong(noted, mutex)) return;
        if (noted == mutex) return;
    }
}

void DestroyStaticMutexes() {
    for (std::atomic<pthread_mutex_t*>& slot : StaticMutexes)
        if (pthread_mutex_t* mutex = slot.exchange(nullptr)) pthread_mutex_destroy(mutex);
}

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
    DestroyStaticMutexes();
    __gnu_cxx::__freeres();
}

} // namespace

/// The linker sends the runtime's own calls here.
extern "C" int __wrap_pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
    if (WatchingLocks) WatchedLock = lock;
    return __real_pthread_rwlock_wrlock(lock);
}

extern "C" int __wrap_pthread_mutex_lock(pthread_mutex_t* mutex) {
    if (InImage(mutex)) NoteStaticMutex(mutex);
    return __real_pthread_mutex_lock(mutex);
}
