// Part of every DLL of ours. Each has its own copy of the POSIX thread runtime, which takes a thread-local slot and
// two handles for the host's thread and gives them back only when that thread ends. A host that loads and unloads us
// all day would run out of slots, so the runtime is told at unload that the thread has ended.

#include <array>
#include <pthread.h>
#include <windows.h>

extern "C" const PIMAGE_TLS_CALLBACK __xl_f; // The runtime's hook for threads that come and go.

namespace {

constexpr DWORD SlotCount = TLS_MINIMUM_AVAILABLE + 1024;

/// The lowest priority runs last, after every destructor that might still use the runtime.
[[gnu::destructor(101)]] void ReleaseThreadRuntime() {
    pthread_self();
    std::array<bool, SlotCount> filled;
    for (DWORD slot = 0; slot < SlotCount; ++slot) filled[slot] = TlsGetValue(slot) != nullptr;

    __xl_f(nullptr, DLL_THREAD_DETACH, nullptr);

    // The runtime keeps its slot's number to itself: it is the one that has just been emptied.
    for (DWORD slot = 0; slot < SlotCount; ++slot)
        if (filled[slot] && !TlsGetValue(slot)) TlsFree(slot);
}

} // namespace
