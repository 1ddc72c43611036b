/*
 * Builds both signals on Windows objects: the doorbell posts a message to its own window, and the
 * pulse runs a thread that waits on a timer and a stop event. Destroying a pulse sets the event
 * and waits for the thread, so a beat must not destroy its own pulse.
 */
#include "tembrel/timer/Pulse.h"

#include "base/Errors.h"
#include "base/windows/MessageWindow.h"
#include "base/windows/WinTools.h"

#include <thread>

namespace kestrin {
namespace {

class TDoorbell final : public IDoorbell {
public:
    explicit TDoorbell(TDelegate<void()> answer) : FAnswer(answer) {}

    bool Ring() override { return FWindow.Post(RingMessage); }

private:
    static constexpr UINT RingMessage = WM_USER;

    TMessageAnswer HandleMessage(UINT message, WPARAM, LPARAM) {
        if (message != RingMessage) return {};
        FAnswer();
        return 0;
    }

    // Before FWindow, so that it is there as long as the window can deliver messages.
    TDelegate<void()> FAnswer;
    TMessageWindow FWindow{u"TAnimTimerWindow", Method<&TDoorbell::HandleMessage>(this)};
};

class TPulse final : public IPulse {
public:
    TPulse(int periodMs, TDelegate<void()> beat) {
        // A period of 16 gives -160,000, so the first beat comes one period from now.
        const LARGE_INTEGER due{.QuadPart = periodMs * -10'000LL}; // Negative is from now, in tenths of a microsecond.
        if (!FStop || !FTimer || !SetWaitableTimer(FTimer.get(), &due, periodMs, nullptr, nullptr, false))
            throw EError(u"The animation timer could not be started.");
        FResolution.Set(1);
        FThread = std::thread([this, beat] {
            // The stop event comes first, because the lowest index wins when both are signalled.
            const HANDLE signals[] = {FStop.get(), FTimer.get()};
            while (WaitForMultipleObjects(2, signals, false, INFINITE) == WAIT_OBJECT_0 + 1) Guarded(beat);
        });
    }

    ~TPulse() override {
        SetEvent(FStop.get());
        FThread.join();
    }

private:
    TKernelHandle FStop{CreateEventW(nullptr, true, false, nullptr)};
    TKernelHandle FTimer{CreateWaitableTimerW(nullptr, false, nullptr)};
    TTimerResolution FResolution;
    std::thread FThread;
};

} // namespace

std::unique_ptr<IDoorbell> MakeDoorbell(TDelegate<void()> answer) {
    return std::make_unique<TDoorbell>(answer);
}

std::unique_ptr<IPulse> MakePulse(int periodMs, TDelegate<void()> beat) {
    return std::make_unique<TPulse>(periodMs, beat);
}

} // namespace kestrin
