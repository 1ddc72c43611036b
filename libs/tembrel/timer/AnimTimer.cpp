/*
 * Calls animation callbacks from two threads: a pulse thread calls the routines at each beat, then
 * rings a doorbell, whose answer calls the handlers on the thread that made it. UpdatePulse starts
 * or ends the pulse after each change to the callbacks or the mode, while Advance makes both kinds
 * of call on its caller's thread. The handler lists have no lock and belong to the user-interface
 * thread; FRoutinesLock guards the routines.
 */
#include "tembrel/Shared.h"
#include "tembrel/TembrelTimer.h"
#include "tembrel/timer/Pulse.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace kestrin {
namespace {

using TClock = std::chrono::steady_clock;

/// After a longer silence animations carry on from where they were, rather than doing all their frames at once.
constexpr int LongestTick = 1000;

class TAnimTimer final : public IAnimTimer {
public:
    int HandlerCount() override { return static_cast<int>(FHandlers.size()); }
    // Rounds to whole periods: with a period of 16, a tick of 40 gives (40 + 8) / 16 = 3, and one
    // of 5 gives 0, raised to 1.
    int FrameCount() override { return std::max((FTickMs + FPeriod / 2) / FPeriod, 1); }
    int TickMilliseconds() override { return FTickMs; }
    int Interval() override { return FPeriod; }
    void Release() override { TShared<TAnimTimer>::Release(); }
    void ResetClock() override { FLastTick = TClock::now(); }

    void SetPeriod(int milliseconds) override {
        // A pulse takes its period when it is made, so a changed one needs a new pulse.
        if (FPeriod.exchange(std::max(milliseconds, 1)) != milliseconds) UpdatePulse(true);
    }

    void SetManual(bool manual) override {
        FManual = manual;
        UpdatePulse();
    }

    TAddTickResult AddHandler(const TTickRoutine& handler) override {
        if (std::ranges::count(FHandlers, handler)) return atAlreadyThere;
        if (FHandlers.empty() && !FTicking) {
            ResetClock();
            FTickMs = FPeriod; // For a caller that runs its handler at once.
        }
        try {
            // Made before HandlersChanged sets FHasHandlers, because Beat then uses it without a
            // test for null.
            if (!FDoorbell) FDoorbell = MakeDoorbell(Method<&TAnimTimer::AnswerDoorbell>(this));
            FHandlers.push_back(handler);
        } catch (...) {
            return atFailed;
        }
        return HandlersChanged() ? atAdded : atFailed;
    }

    bool RemoveHandler(const TTickRoutine& handler) override {
        return RemoveHandlersIf([&](const TTickRoutine& other) { return other == handler; });
    }

    bool RemoveHandlersOf(const void* object) override {
        return RemoveHandlersIf([&](const TTickRoutine& other) { return other.Data == object; });
    }

    TAddTickResult AddRoutine(const TTickRoutine& routine) override {
        try {
            const std::scoped_lock lock(FRoutinesLock);
            if (std::ranges::count(FRoutines, routine)) return atAlreadyThere;
            FRoutines.push_back(routine);
        } catch (...) {
            return atFailed;
        }
        return UpdatePulse() ? atAdded : atFailed;
    }

    bool RemoveRoutine(const TTickRoutine& routine) override {
        return RemoveRoutinesIf([&](const TTickRoutine& other) { return other == routine; });
    }

    bool RemoveRoutinesOf(const void* data) override {
        return RemoveRoutinesIf([&](const TTickRoutine& other) { return other.Data == data; });
    }

    void Advance(int milliseconds) override {
        CallRoutines();
        CallHandlers(milliseconds);
    }

private:
    bool RemoveHandlersIf(auto matches) {
        // A handler removed during a tick must not be called later in that tick.
        std::erase_if(FStillToCall, matches);
        if (std::erase_if(FHandlers, matches) == 0) return false;
        HandlersChanged();
        return true;
    }

    bool RemoveRoutinesIf(auto matches) {
        // CallRoutines holds this lock throughout, so no routine is running once it is taken here.
        // It also means that a routine must not add or remove routines itself.
        std::unique_lock<std::mutex> lock(FRoutinesLock);
        const bool removed = std::erase_if(FRoutines, matches) > 0;
        lock.unlock();
        UpdatePulse();
        return removed;
    }

    bool HandlersChanged() {
        FHasHandlers = !FHandlers.empty();
        return UpdatePulse();
    }

    /// Runs the thread exactly while it is needed. False when it is needed and cannot be had.
    bool UpdatePulse(bool restart = false) {
        const std::scoped_lock lock(FPulseLock);
        std::unique_lock<std::mutex> routinesLock(FRoutinesLock);
        const bool needed = !FManual && (FHasHandlers || !FRoutines.empty());
        // Released here, because ending the pulse waits for a beat in progress, which may itself
        // be waiting for this lock in CallRoutines.
        routinesLock.unlock();

        if (restart || !needed) FPulse.reset();
        try {
            if (needed && !FPulse) FPulse = MakePulse(FPeriod, Method<&TAnimTimer::Beat>(this));
            return true;
        } catch (...) {
            return false;
        }
    }

    void Beat() {
        CallRoutines();
        // One ring at a time, so that they do not pile up behind slow handlers; a failed one is
        // tried again at the next beat.
        if (FHasHandlers && !FRinging.exchange(true) && !FDoorbell->Ring()) FRinging = false;
    }

    void CallRoutines() {
        const std::scoped_lock lock(FRoutinesLock);
        for (const TTickRoutine& routine : FRoutines) routine.Code(routine.Data);
    }

    void AnswerDoorbell() {
        // After 16.7 ms the handlers get 16 and 0.7 is left over; after 5 s the clock moves on by
        // 5000 but they get 1000.
        const auto elapsed = std::chrono::floor<std::chrono::milliseconds>(TClock::now() - FLastTick.load());
        FLastTick = FLastTick.load() + elapsed; // The fraction counts towards the next tick.
        if (!FManual) CallHandlers(static_cast<int>(std::clamp<int64_t>(elapsed.count(), 0, LongestTick)));
        // Only now, so that slow handlers cannot keep the thread from its input and its painting.
        FRinging = false;
    }

    void CallHandlers(int milliseconds) {
        if (FTicking) return;
        FTickMs = milliseconds;
        // Reversed, so that taking from the back keeps the order of adding. Handlers added during
        // the tick wait for the next one.
        FStillToCall.assign(FHandlers.rbegin(), FHandlers.rend());
        FTicking = true;
        while (!FStillToCall.empty()) {
            // A copy, taken off before the call, since the handler may change both lists.
            const TTickRoutine handler = FStillToCall.back();
            FStillToCall.pop_back();
            try {
                handler.Code(handler.Data);
            } catch (...) {
                RemoveHandler(handler); // It would fail again at every frame.
            }
        }
        FTicking = false;
    }

    std::atomic<int> FPeriod = 16;
    std::atomic<bool> FManual = false;
    std::atomic<TClock::time_point> FLastTick = TClock::now();

    // The user-interface thread's own.
    std::vector<TTickRoutine> FHandlers;
    std::vector<TTickRoutine> FStillToCall;
    int FTickMs = 16;
    bool FTicking = false;

    std::atomic<bool> FHasHandlers = false;
    std::atomic<bool> FRinging = false;
    std::unique_ptr<IDoorbell> FDoorbell;

    kestrin::TMutex FRoutinesLock;
    std::vector<TTickRoutine> FRoutines;

    kestrin::TMutex FPulseLock;
    std::unique_ptr<IPulse> FPulse; // Last, so that its thread ends first.
};

} // namespace
} // namespace kestrin

IAnimTimer* AcquireSharedAnimTimer() {
    return kestrin::TShared<kestrin::TAnimTimer>::Acquire();
}
