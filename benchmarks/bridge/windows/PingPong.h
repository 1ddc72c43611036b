#pragma once

// The yardstick of the bridge's benchmarks: an event to another process and its answer, the least that a round trip
// between two processes can cost.

#include "base/Files.h"
#include "bridge/windows/Peer.h"
#include "hosting/bridge/SharedObjects.h"

namespace kestrin {

class TEventPingPong {
public:
    TEventPingPong() : FName(NewGUIDString()) {
        FOpened = FPing.Open(FName + u"_ping", TEventReset::Auto) && FPong.Open(FName + u"_pong", TEventReset::Auto) &&
                  FStop.Open(FName + u"_stop", TEventReset::Auto);
        if (FOpened) FPeer = std::make_unique<TPeerProcess>(u"events " + FName);
    }

    bool Ready() const { return FOpened && FPeer && FPeer->Started(); }
    /// One ping and its pong; False when the pong did not come.
    bool RoundTrip() {
        FPing.Set();
        TSyncEvent* const pongs[] = {&FPong};
        return WaitForAny(pongs, 10000) == 0;
    }
    /// Lets the peer go; its exit code, 0 when all went well.
    DWORD Stop() {
        FStop.Set();
        return FPeer ? FPeer->ExitCode() : ~0u;
    }

private:
    TString FName;
    TSyncEvent FPing, FPong, FStop;
    bool FOpened = false;
    std::unique_ptr<TPeerProcess> FPeer;
};

} // namespace kestrin
