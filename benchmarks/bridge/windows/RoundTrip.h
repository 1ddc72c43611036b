#pragma once

// The yardsticks of the bridge's benchmarks: the least that a round trip between two processes costs, through an
// event each way and, as the limit of what a bridge could do, through shared memory that both sides watch.
//
// The other side is RoundTripPeer.exe, beside the program:
//
//     RoundTripPeer events NAME HOST    sets NAME_pong for each NAME_ping, until NAME_stop or the end of process HOST
//     RoundTripPeer spin NAME HOST      answers each ping written into NAME_area, until it says stop or HOST ends
//
// Both first answer a handshake that waits on nothing but the peer: a yardstick whose peer does not answer within a
// generous time is one that this machine cannot measure, never a failure.

#include "base/FileNames.h"
#include "base/Files.h"
#include "base/windows/Win32.h"
#include "hosting/bridge/SharedObjects.h"
#include "support/Benchmark.h"
#include "support/windows/SiblingProcess.h"

#include <immintrin.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace kestrin::round_trip {

/// How long a peer may take to start and answer its handshake, under Wine on a busy machine.
inline constexpr int HandshakeMs = 120000;
/// How long one round trip may take before the yardstick gives up on this machine.
inline constexpr int RoundTripMs = 20000;
/// How often a side looks at the other's word before it lets other threads run.
inline constexpr int SpinsBeforeYield = 4096;

/// The words of the spinning round trip, each on a line of its own so that the two sides do not fight over one.
struct TSpinArea {
    alignas(64) std::atomic<uint32_t> Ping{0};
    alignas(64) std::atomic<uint32_t> Pong{0};
    alignas(64) std::atomic<uint32_t> Stop{0};
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

/// Waits, spinning a bounded while and then yielding, until `done` or the deadline; whether it was done.
inline bool SpinUntil(auto done, int deadlineMs) {
    for (int i = 0; i < SpinsBeforeYield; ++i) {
        if (done()) return true;
        _mm_pause();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
            SwitchToThread();
        }
        if (std::chrono::steady_clock::now() > deadline) return done();
        Sleep(0);
    }
}

/// The peer process, started with this process's id so that it ends with it.
class TPeer {
public:
    TPeer(const char16_t* mode, const TString& name)
        : FProcess(StartBesideThisProgram(u"RoundTripPeer.exe", TString(mode) + u" " + name + u" " +
                                                                    IntToStr(int64_t{GetCurrentProcessId()}))) {}
    ~TPeer() { ExitCode(); }
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    bool Started() const { return FProcess != nullptr; }
    bool Running() const { return FProcess && WaitForSingleObject(FProcess, 0) == WAIT_TIMEOUT; }

    /// Waits for the end; ~0 when it never started or did not end in time, when it is ended.
    DWORD ExitCode() {
        DWORD code = ~0u;
        if (FProcess && WaitForSingleObject(FProcess, HandshakeMs) == WAIT_OBJECT_0)
            GetExitCodeProcess(FProcess, &code);
        else if (FProcess)
            TerminateProcess(FProcess, code);
        if (FProcess) CloseHandle(FProcess);
        FProcess = nullptr;
        return code;
    }

private:
    HANDLE FProcess = nullptr;
};

/// A ping by event and the pong by event back.
class TEventPingPong {
public:
    TEventPingPong() : FName(NewGUIDString()) {
        const bool opened = FPing.Open(FName + u"_ping", TEventReset::Auto) &&
                            FPong.Open(FName + u"_pong", TEventReset::Auto) &&
                            FStop.Open(FName + u"_stop", TEventReset::Auto);
        if (!opened) return;
        FPeer = std::make_unique<TPeer>(u"events", FName);
        // The handshake is the first round trip, with all the time a slow start may need.
        FReady = FPeer->Started() && Wait(HandshakeMs);
    }
    ~TEventPingPong() { Stop(); }

    /// Whether the peer answered its handshake.
    bool Ready() const { return FReady; }
    /// One ping and its pong; false when the pong did not come in time.
    bool RoundTrip() { return FReady && Wait(RoundTripMs); }
    /// Lets the peer go; its exit code, 0 when all went well.
    DWORD Stop() {
        if (!FPeer) return ~0u;
        FStop.Set();
        const DWORD code = FPeer->ExitCode();
        FPeer.reset();
        return code;
    }

private:
    bool Wait(int ms) {
        FPing.Set();
        TSyncEvent* const pongs[] = {&FPong};
        // A short wait at a time, so that a peer that died is noticed.
        for (int waited = 0; waited < ms; waited += 1000) {
            if (WaitForAny(pongs, 1000) == 0) return true;
            if (!FPeer->Running()) return false;
        }
        return false;
    }

    TString FName;
    TSyncEvent FPing, FPong, FStop;
    bool FReady = false;
    std::unique_ptr<TPeer> FPeer;
};

/// A ping written into shared memory and the pong written back, each side spinning on the other's word: the limit
/// of a round trip between two processes, what a bridge could reach if it kept a core busy.
class TSpinPingPong {
public:
    TSpinPingPong() : FName(NewGUIDString()) {
        if (!FMemory.Open(FName + u"_area", sizeof(TSpinArea)) ||
            !FReadyEvent.Open(FName + u"_ready", TEventReset::Auto))
            return;
        FArea = new (FMemory.Memory()) TSpinArea;
        FPeer = std::make_unique<TPeer>(u"spin", FName);
        if (!FPeer->Started()) return;
        // The peer starts spinning only once it has said, by event, that it watches the area.
        TSyncEvent* const ready[] = {&FReadyEvent};
        bool answered = false;
        for (int waited = 0; waited < HandshakeMs && !answered && FPeer->Running(); waited += 1000)
            answered = WaitForAny(ready, 1000) == 0;
        FReady = answered && RoundTrip(HandshakeMs);
    }
    ~TSpinPingPong() { Stop(); }

    bool Ready() const { return FReady; }
    /// One ping and its pong; false when the pong did not come in time.
    bool RoundTrip(int deadlineMs = RoundTripMs) {
        if (!FArea) return false;
        const uint32_t sequence = ++FSequence;
        FArea->Ping.store(sequence, std::memory_order_release);
        return SpinUntil([&] { return FArea->Pong.load(std::memory_order_acquire) == sequence; }, deadlineMs);
    }
    DWORD Stop() {
        if (!FPeer) return ~0u;
        FArea->Stop.store(1, std::memory_order_release);
        const DWORD code = FPeer->ExitCode();
        FPeer.reset();
        return code;
    }

private:
    TString FName;
    TSharedMemory FMemory;
    TSyncEvent FReadyEvent;
    TSpinArea* FArea = nullptr;
    uint32_t FSequence = 0;
    bool FReady = false;
    std::unique_ptr<TPeer> FPeer;
};

/// Both yardsticks, started together before the work's own peer, whose patience for a slow start they would try.
struct TRoundTrips {
    TEventPingPong Events;
    TSpinPingPong Spin;
};

/// Prints the work against both yardsticks, or says which could not be measured. `work` and the yardsticks answer
/// false for a wait that ran out, which makes the figures unmeasured rather than a failure.
inline void PrintAgainstRoundTrips(std::string_view what, double aim, const std::function<bool()>& work,
                                   const std::function<void()>& copyIn, const std::function<void()>& copyOut,
                                   int rounds, TRoundTrips& yardsticks) {
    TEventPingPong& events = yardsticks.Events;
    TSpinPingPong& spin = yardsticks.Spin;
    bool outOfTime = false;
    const auto ours = [&] { outOfTime |= !work(); };
    const auto through = [&](auto& pingPong) {
        return [&] {
            copyIn();
            if (pingPong.Ready()) outOfTime |= !pingPong.RoundTrip();
            copyOut();
        };
    };
    const std::string eventTitle = std::string(what) + " / an event ping-pong between two processes";
    const std::string spinTitle = std::string(what) + " / the limit: a spinning round trip through shared memory";
    if (!events.Ready() || !spin.Ready()) {
        for (int i = 0; i < 2; ++i) ours();
        if (!events.Ready()) PrintNotMeasured(eventTitle, "the event peer did not answer its handshake");
        if (!spin.Ready()) PrintNotMeasured(spinTitle, "the spinning peer did not answer its handshake");
        if (!events.Ready() && !spin.Ready()) return;
    }
    const auto seconds = TimeInTurns({ours, through(events), through(spin)}, rounds);
    if (outOfTime) {
        PrintNotMeasured(what, "a wait on the other process ran out");
    } else if (!seconds.empty()) {
        const auto microseconds = [](double seconds) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
            return std::string(text);
        };
        const TTimings byEvents = FromRounds(seconds[0], seconds[1]), bySpinning = FromRounds(seconds[0], seconds[2]);
        if (events.Ready())
            PrintRatio(eventTitle, aim, byEvents,
                       microseconds(byEvents.Ours) + ", the yardstick " + microseconds(byEvents.Yardstick));
        if (spin.Ready()) PrintRatio(spinTitle, 0, bySpinning, "the limit " + microseconds(bySpinning.Yardstick));
    }
    // A peer that was given up on may still be busy; the others end cleanly.
    if (!outOfTime) {
        const DWORD eventsExit = events.Ready() ? events.Stop() : 0, spinExit = spin.Ready() ? spin.Stop() : 0;
        EXPECT_EQ(eventsExit, 0u);
        EXPECT_EQ(spinExit, 0u);
    }
}

} // namespace kestrin::round_trip
