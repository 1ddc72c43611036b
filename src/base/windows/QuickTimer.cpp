/*
 * Runs timers on the system's timer queue and delivers their ticks on the thread that owns the
 * receiving window. Tick runs on the timer thread and posts a message; the window's handler, or a
 * parasite's HandleMessage, passes it to DeliverTick and so to OnTimer. For coalesced ticks
 * FPending marks one that is posted or being handled, and FMissed counts those dropped meanwhile.
 * Messages carry a bare pointer to their timer, so none may be left in the queue when it is
 * destroyed.
 */
#include "base/windows/QuickTimer.h"

#include "base/Animation.h"
#include "base/Numbers.h"
#include "base/windows/SystemFunctions.h"
#include "tembrel/TembrelTimer.h"

namespace kestrin {
namespace {

constinit TMessageWindow* TimerWindow = nullptr;

/// The milliseconds until just after the vertical blank that is nearest to one interval from now.
int TimeToVerticalBlank(int interval) {
    constexpr int Margin = 2;
    DWM_TIMING_INFO timing{.cbSize = sizeof timing};
    LARGE_INTEGER now, frequency;
    if (FAILED(GetCompositionTimingInfo(nullptr, timing)) || timing.qpcRefreshPeriod == 0) return interval;
    if (!QueryPerformanceCounter(&now) || !QueryPerformanceFrequency(&frequency)) return interval;

    const auto frame = static_cast<int64_t>(timing.qpcRefreshPeriod);
    int64_t wait = static_cast<int64_t>(timing.qpcVBlank) - now.QuadPart;
    // Adds whole frames, rounded to the nearest. With a 10 MHz counter, a frame of 166667, an
    // interval of 40 ms and a blank 50000 counts away, (400000 + 83333 - 50000) / 166667 gives 2
    // frames. The wait becomes 383334 counts, or 38 ms, and the margin makes it 40.
    wait += frame * ((interval * frequency.QuadPart / 1000 + frame / 2 - wait) / frame);
    return static_cast<int>(ClampInt64(wait * 1000 / frequency.QuadPart + Margin, 1, std::max(3 * interval / 2, 1)));
}

} // namespace

void TQuickBaseTimer::PostCoalescedTick() {
    // Marked before posting: a quick receiver would otherwise clear the mark first, and no tick would ever follow.
    if (FPending.exchange(true)) {
        ++FMissed;
        return;
    }
    const HWND window = FWindow;
    // Hands over the count and starts it again: three ticks dropped during a slow OnTimer arrive
    // as 3 with the next one. If posting fails the mark is cleared, so a later tick can try again.
    if (!window || !PostMessageW(window, TimerTickMessage, reinterpret_cast<WPARAM>(this), FMissed.exchange(0)))
        FPending = false;
}

void TQuickBaseTimer::DeliverTick(int missed) {
    // OnTimer may free the timer, so the closing step goes through a weak reference. It clears
    // FPending after the handler, not before, so ticks that arise during a slow handler are
    // dropped instead of queued.
    const TWeak<TQuickBaseTimer> alive(this);
    const TFinally done = [&alive] {
        if (!alive) return;
        alive->FPending = false;
        alive->FMissedTicks = 0;
    };
    FMissedTicks = missed;
    OnTimer(this);
}

void TQuickBaseTimer::FlushPendingTicks() {
    // Other timers may share the window and the message number. Their ticks are set aside and
    // posted again after the loop, which would otherwise keep finding them.
    std::vector<MSG> others;
    // Posted messages only: letting sent ones through would run any window's code in the middle of a destructor.
    for (MSG m; PeekMessageW(&m, FWindow, TimerTickMessage, TimerTickMessage, PM_REMOVE | PM_QS_POSTMESSAGE);)
        if (m.message == WM_QUIT || m.wParam != reinterpret_cast<WPARAM>(this)) others.push_back(m);
    for (const MSG& m : others) {
        if (m.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(m.wParam));
        else
            PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
    }
}

void TQuickTimerParasite::Attach(IAnimTimer& clock) {
    FInterval = clock.Interval();
    // Registered under this object's address, by which Detach finds it again, so Detach must come
    // before the parasite is destroyed.
    clock.AddRoutine({[](void* self) { static_cast<TQuickTimerParasite*>(self)->Tick(); }, this});
}

void TQuickTimerParasite::Detach(IAnimTimer& clock) {
    clock.RemoveRoutinesOf(this);
}

bool TQuickTimerParasite::HandleMessage(const MSG& message) {
    if (message.message != TimerTickMessage) return false;
    DeliverTick(static_cast<int>(message.lParam));
    return true;
}

TQuickCustomTimer::~TQuickCustomTimer() {
    TQuickCustomTimer::Stop();
}

void TQuickCustomTimer::SetInterval(int milliseconds) {
    if (milliseconds == FInterval) return;
    // The timer thread reads FInterval when it aims at the vertical blank, so the timer is stopped
    // before the change.
    Stop();
    FInterval = milliseconds;
    if (FEnabled) Start();
}

void TQuickCustomTimer::SetResolution(int milliseconds) {
    if (milliseconds == FResolution) return;
    FResolution = milliseconds;
    FActivePeriod.Set(milliseconds);
}

bool TQuickCustomTimer::Start() {
    Stop();
    if (!TimerWindow) TimerWindow = new TMessageWindow(u"TTimerWindow", HandleTickMessage);
    // What a tick reads is set before the timer is created, because the first tick can run on the
    // timer thread before Start returns.
    FWindow = TimerWindow->Handle();
    FMissed = 0;
    FTickKind = NoOverflow ? TTickKind::Coalescing : TTickKind::Plain;
    // Video mode overrides NoOverflow but coalesces too. Without a known frame period the choice
    // above stands.
    if (Mode == QT_Video && GetAnimFramePeriod(0) > 0) FTickKind = TTickKind::Video;

    const WAITORTIMERCALLBACK tick = [](void* self, BOOLEAN) { static_cast<TQuickCustomTimer*>(self)->Tick(); };
    HANDLE timer = nullptr;
    if (!CreateTimerQueueTimer(&timer, nullptr, tick, this, FInterval, FInterval, WT_EXECUTEINTIMERTHREAD))
        return false;
    FTimer = timer;
    return true;
}

void TQuickCustomTimer::Stop() {
    const HANDLE timer = FTimer.exchange(nullptr);
    if (!timer) return;
    // As this waits for the callback, Stop must not be called from within Tick.
    DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE); // Waits for a running tick.
    // Flushing comes after the wait, when no further tick can be posted. The mark is then cleared,
    // because a flushed tick is never delivered and would hold back all later ones.
    FlushPendingTicks();
    FPending = false;
    FMissed = 0;
}

void TQuickCustomTimer::AddParasite(TQuickTimerParasite* parasite) {
    const std::scoped_lock lock(FLock);
    FParasites.Add(parasite);
}

void TQuickCustomTimer::RemoveParasite(TQuickTimerParasite* parasite) {
    const std::scoped_lock lock(FLock);
    if (const int index = FParasites.IndexOf(parasite); index >= 0) FParasites.Delete(index);
}

TMessageAnswer TQuickCustomTimer::HandleTickMessage(UINT message, WPARAM timer, LPARAM missed) {
    if (message != TimerTickMessage) return {};
    // The message holds a TQuickBaseTimer pointer, so it is turned back into that type first and
    // then cast down.
    static_cast<TQuickCustomTimer*>(reinterpret_cast<TQuickBaseTimer*>(timer))->DeliverTick(static_cast<int>(missed));
    return 0;
}

void TQuickCustomTimer::Tick() {
    if (FTickKind == TTickKind::Plain) {
        PostMessageW(FWindow, TimerTickMessage, reinterpret_cast<WPARAM>(static_cast<TQuickBaseTimer*>(this)), 0);
        return;
    }
    PostCoalescedTick();
    if (FTickKind == TTickKind::Video) AimAtVerticalBlank();
    // Held through the loop, so once RemoveParasite returns the parasite is no longer being ticked
    // from here.
    const std::scoped_lock lock(FLock);
    for (int i = FParasites.Count() - 1; i >= 0; --i) FParasites[i]->Tick();
}

void TQuickCustomTimer::AimAtVerticalBlank() {
    const int due = TimeToVerticalBlank(FInterval);
    // The handle is null until Start has stored it and after Stop has taken it. The period is at
    // least 1, since zero would make the timer fire just once.
    if (const HANDLE timer = FTimer) ChangeTimerQueueTimer(nullptr, timer, due, due);
}

void TQuickTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    if (!enabled) Stop();
    FPending = false;
    // A failed start leaves the timer disabled, so enabling it again makes a new attempt.
    FEnabled = enabled && Start();
}

void DoneQuickTimers() {
    delete std::exchange(TimerWindow, nullptr);
}

} // namespace kestrin
