#pragma once

#include "base/Component.h"
#include "base/QuickLists.h"
#include "base/Threads.h"
#include "base/windows/MessageWindow.h"
#include "base/windows/WinTools.h"

#include <atomic>
#include <mutex>

class IAnimTimer;

namespace kestrin {

/// Carries a tick: the timer, and the number of ticks dropped before it.
inline constexpr UINT TimerTickMessage = 0x8FFC;

/// A timer whose ticks arise on another thread and reach `OnTimer` as window messages.
class TQuickBaseTimer : public TComponent {
public:
    using TComponent::TComponent;

    /// May stop or free the timer.
    TNotifyEvent OnTimer;

    /// In milliseconds.
    int Interval() const { return FInterval; }

    /// During `OnTimer`: how many ticks were dropped before this one.
    int MissedTicks() const { return FMissedTicks; }

    /// A mark that is free for the timer's user.
    bool Flag() const { return FFlag; }
    virtual void SetFlag(bool flag) { FFlag = flag; }

protected:
    /// Any thread. Posts a tick unless the last one is still on its way.
    void PostCoalescedTick();

    void DeliverTick(int missed);

    /// Takes this timer's ticks out of the calling thread's queue.
    void FlushPendingTicks();

    int FInterval = 100;
    std::atomic<HWND> FWindow = nullptr;
    std::atomic<int> FMissed = 0;
    std::atomic<bool> FPending = false;

private:
    int FMissedTicks = 0;
    bool FFlag = false;
};

/// Takes its ticks from the animation timer and brings them to a window of any thread.
class TQuickTimerParasite : public TQuickBaseTimer {
public:
    using TQuickBaseTimer::TQuickBaseTimer;

    void SetWindow(HWND window) { FWindow = window; }

    void Attach(IAnimTimer& clock);

    /// No tick is posted after this.
    void Detach(IAnimTimer& clock);

    /// The window's thread offers every message here, and dispatches those that are refused.
    bool HandleMessage(const MSG& message);

    /// Any thread.
    void Tick() { PostCoalescedTick(); }
};

enum TQuickTimerMode {
    QT_Normal,
    QT_Video, ///< Aims each tick at the display's vertical blank, where the compositor tells it.
};

/// Runs on the system's timer queue, so it can be finer than a window timer. Main thread only.
class TQuickCustomTimer : public TQuickBaseTimer {
public:
    using TQuickBaseTimer::TQuickBaseTimer;
    ~TQuickCustomTimer() override;

    /// These two take effect at the next start. With `NoOverflow` a busy main thread gets one tick, not a flood.
    bool NoOverflow = false;
    TQuickTimerMode Mode = QT_Normal;

    void SetInterval(int milliseconds);

    /// The period asked of the system's clock; -1 for none.
    int Resolution() const { return FResolution; }
    void SetResolution(int milliseconds);

    virtual bool Start();

    /// Leaves no tick behind.
    virtual void Stop();

    /// A parasite ticks along with a coalescing timer, until it is removed.
    void AddParasite(TQuickTimerParasite* parasite);
    void RemoveParasite(TQuickTimerParasite* parasite);

protected:
    bool FEnabled = false;

private:
    enum class TTickKind { Plain, Coalescing, Video };

    static TMessageAnswer HandleTickMessage(UINT message, WPARAM timer, LPARAM missed);
    void Tick();
    void AimAtVerticalBlank();

    std::atomic<HANDLE> FTimer = nullptr;
    TTickKind FTickKind = TTickKind::Plain;
    int FResolution = -1;
    TTimerResolution FActivePeriod;
    TMutex FLock;
    TQuickList<TQuickTimerParasite*> FParasites;
};

class TQuickTimer : public TQuickCustomTimer {
public:
    using TQuickCustomTimer::TQuickCustomTimer;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
};

/// Destroys the timers' hidden window, at shutdown.
void DoneQuickTimers();

} // namespace kestrin
