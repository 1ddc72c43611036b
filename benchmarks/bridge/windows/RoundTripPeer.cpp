// The other process of the bridge's yardsticks (see RoundTrip.h).

#include "RoundTrip.h"

#include <cwchar>

using namespace kestrin;
using namespace kestrin::round_trip;

namespace {

/// Answers each ping by event until told to stop, or until the host ends.
int Events(const TString& name, HANDLE host) {
    TSyncEvent ping, pong, stop;
    if (!ping.Open(name + u"_ping", TEventReset::Auto) || !pong.Open(name + u"_pong", TEventReset::Auto) ||
        !stop.Open(name + u"_stop", TEventReset::Auto))
        return 2;
    const HANDLE waits[] = {ping.Handle(), stop.Handle(), host};
    for (;;) {
        switch (WaitForMultipleObjects(3, waits, false, INFINITE)) {
        case WAIT_OBJECT_0: pong.Set(); break;
        case WAIT_OBJECT_0 + 1: return 0;
        default: return 3;
        }
    }
}

/// Answers each ping in the area by writing it back, spinning on the word a bounded while, then yielding, and once
/// nothing came for 20 ms sleeping between looks, until told to stop or until the host ends.
int Spin(const TString& name, HANDLE host) {
    TSharedMemory memory;
    TSyncEvent ready;
    if (!memory.Open(name + u"_area", sizeof(TSpinArea)) || memory.Created() ||
        !ready.Open(name + u"_ready", TEventReset::Auto))
        return 2;
    auto& area = *reinterpret_cast<TSpinArea*>(memory.Memory());
    // What was there before the handshake: the host writes its first ping only once it has seen it.
    uint32_t last = area.Ping.load(std::memory_order_acquire);
    ready.Set();
    const auto changed = [&] {
        return area.Ping.load(std::memory_order_acquire) != last || area.Stop.load(std::memory_order_acquire) != 0;
    };
    for (;;) {
        // After a short while without a ping the peer sleeps between looks, and leaves the processors to the work
        // that it is measured against.
        if (!SpinUntil(changed, 20)) {
            while (!changed()) {
                if (WaitForSingleObject(host, 1) != WAIT_TIMEOUT) return 3;
            }
        }
        if (area.Stop.load(std::memory_order_acquire) != 0) return 0;
        last = area.Ping.load(std::memory_order_acquire);
        area.Pong.store(last, std::memory_order_release);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 1;
    const std::wstring mode = argv[1];
    const TString name = FromWide(argv[2]);
    const HANDLE host = OpenProcess(SYNCHRONIZE, false, DWORD(std::wcstoul(argv[3], nullptr, 10)));
    if (!host) return 1;
    if (mode == L"events") return Events(name, host);
    if (mode == L"spin") return Spin(name, host);
    return 1;
}
