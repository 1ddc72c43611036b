/*
 * Puts a bitmap with alpha on the screen in a window that lets the mouse through, and animates it.
 * Showing sizes the bitmap, paints it through PaintContent and hands it over in UpdateLayered.
 * Ticks come from the main thread's shared clock or from a thread that makes, serves and destroys
 * the window itself. The last class turns ticks into a position between shown and gone, and
 * releases the object at the end. Release only posts while there is a window, so the object is
 * freed from a message loop and not in the middle of a tick.
 */
#include "graphics/layered/windows/LayeredControl.h"

#include "base/Animation.h"
#include "base/Threads.h"
#include "base/windows/QuickTimer.h"
#include "base/windows/SystemFunctions.h"
#include "forms/Messages.h"
#include "forms/application/Application.h"
#include "tembrel/TembrelTimer.h"

namespace kestrin {
namespace {

constexpr DWORD FloatingStyle =
    WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOPARENTNOTIFY;
// The sign gives the direction of FPosition: hiding climbs to 1, showing falls to 0.
constexpr float HideStepPerMs = 0.0025f, ShowStepPerMs = -0.005f;

} // namespace

bool TLightweightLayeredControl::CreateWindowNow() {
    return MakeWindow(OwnedByApplication ? Application().Handle() : nullptr);
}

bool TLightweightLayeredControl::MakeWindow(HWND owner) {
    if (FWindow) return false;
    const bool made = Guarded([&] {
        FWindow = std::make_unique<TMessageWindow>(u"TLightweightLayeredControl",
                                                   Method<&TLightweightLayeredControl::HandleMessage>(this),
                                                   TWindowKind{WS_POPUP, FloatingStyle, owner});
        FHandle = FWindow->Handle();
        Show();
    });
    // A failure part of the way may leave a window behind, which has to go before another attempt
    // can pass the check above.
    if (!made) DestroyWindowNow();
    return made;
}

void TLightweightLayeredControl::DestroyWindowNow() {
    FHandle = nullptr;
    FWindow.reset();
    FBitmap.reset();
}

void TLightweightLayeredControl::SetBoundsRect(const TRect& bounds, bool render) {
    FBounds = TRect::Bounds(bounds.Left, bounds.Top, std::max(bounds.Width(), 1), std::max(bounds.Height(), 1));
    // Only the size matters here: a 100 by 50 window that moves keeps its bitmap, and one that
    // grows to 101 gets a new one.
    if (!FBitmap || FBitmap->GetBoundsRect() != FBounds.Moved(-FBounds.TopLeft()))
        FBitmap = TDIBmp::CreateSized(FBounds.Width(), FBounds.Height(), 32, false);
    if (render) Render();
}

void TLightweightLayeredControl::MoveToCursor(TPoint offset) {
    POINT cursor;
    const bool follows = Opacity > 0 && GetCursorPos(&cursor);
    // The move is a difference: with the left edge at 100, the cursor at 150 and an offset of 10,
    // the bounds shift by 60 to 160.
    SetBoundsRect(follows ? FBounds.Moved(ToPoint(cursor) + offset - FBounds.TopLeft()) : FBounds, true);
}

void TLightweightLayeredControl::SetVisible(bool visible) {
    FVisible = visible;
    if (!FHandle) return;
    ShowWindow(FHandle, visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    UpdateLayered();
}

void TLightweightLayeredControl::Show() {
    // On the first showing this makes the bitmap and paints it, but UpdateLayered returns early
    // because FVisible is still false. SetVisible then hands the picture over.
    SetBoundsRect(FBounds, true);
    SetVisible(true);
}

void TLightweightLayeredControl::Render() {
    if (FBitmap) PaintContent();
    UpdateLayered();
}

void TLightweightLayeredControl::UpdateLayered() {
    if (!FVisible || !FHandle || !FBitmap) return;
    POINT place = ToPOINT(FBounds.TopLeft()), source{};
    SIZE size{FBitmap->Width(), FBitmap->Height()};
    // Opacity 255 with Fade 128 gives 255 * 128 / 256 = 127.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(Clamp(Opacity * Fade / FullOpacity, 0, 255)), AC_SRC_ALPHA};
    const UPDATELAYEREDWINDOWINFO info{sizeof info, nullptr, &place, &size,    FBitmap->GetDC(),
                                       &source,     0,       &blend, ULW_ALPHA};
    if (SystemFunctions.UpdateLayeredWindowIndirect)
        SystemFunctions.UpdateLayeredWindowIndirect(FHandle, &info);
    else
        UpdateLayeredWindow(FHandle, nullptr, &place, &size, info.hdcSrc, &source, 0, &blend, ULW_ALPHA);
}

void TLightweightLayeredControl::Release() {
    // Only the first call counts, since a second message would free the object twice. Without a
    // window the object is gone when this returns.
    if (FReleasing.exchange(true)) return;
    if (FHandle)
        PostMessageW(FHandle, CM_RELEASE, 0, 0);
    else
        Free();
}

void TLightweightLayeredControl::BeforeDestruction() {
    DestroyWindowNow();
    TComponent::BeforeDestruction();
}

TMessageAnswer TLightweightLayeredControl::HandleMessage(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case CM_RELEASE: Free(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Whatever place in the stacking order was asked for, the window goes to the top.
    case WM_WINDOWPOSCHANGING: reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_TOP; return 0;
    case WM_WINDOWPOSCHANGED: return 0;
    default: return {};
    }
}

bool TThreadedLayeredControl::CreateWindowNow() {
    if (!FThreaded) {
        if (!TLightweightLayeredControl::CreateWindowNow()) return false;
        StartAnimation(Method<&TThreadedLayeredControl::Tick>(this));
        return true;
    }
    // The clock is acquired here, on the main thread, because RunThread uses it without a check.
    // True means that the thread has started, not that its window exists yet.
    if (FThread.joinable() || !AcquireAnimTimer()) return false;
    // Made on the main thread, so its messages are handled there. Freeing the object joins the
    // thread, which the thread could not do to itself.
    FReleaseWindow = std::make_unique<TMessageWindow>(u"TLayeredReleaseWindow",
                                                      Method<&TThreadedLayeredControl::HandleMessage>(this));
    FThread = StartThread([this](std::stop_token stop) { RunThread(stop); });
    return true;
}

void TThreadedLayeredControl::RunThread(std::stop_token stop) {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // Gives the thread its queue.
    // Known before the look at the stop, which is asked for before a look at this; forgotten before another thread
    // can be given the same identifier.
    SetQuitTarget(GetCurrentThreadId());
    const TFinally forget = [&] { SetQuitTarget(0); };

    // An owner would tie this thread's input to the main thread's, which is the one that is busy.
    if (stop.stop_requested() || !MakeWindow(nullptr)) return;
    TQuickTimerParasite parasite(nullptr);
    IAnimTimer& clock = *AcquireAnimTimer();
    // Leaves in this order: no more ticks, then no window. Windows lets only the thread that made
    // a window destroy it, so this cannot be left to BeforeDestruction.
    const TFinally cleanUp = [&] {
        parasite.Detach(clock);
        FParasite = nullptr;
        DestroyWindowNow();
    };
    FParasite = &parasite;
    parasite.SetWindow(WindowHandle());
    parasite.OnTimer = [this](TObject*) { Tick(); };
    parasite.Attach(clock);

    // WM_QUIT makes GetMessageW return 0 and an error makes it return -1; either ends the loop.
    while (!stop.stop_requested() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (parasite.HandleMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TThreadedLayeredControl::SetQuitTarget(uint32_t threadId) {
    // BeforeDestruction posts under the same lock, so the thread cannot end between the look at
    // the identifier and the post.
    const std::scoped_lock lock(FQuitLock);
    FQuitTarget = threadId;
}

void TThreadedLayeredControl::Show() {
    RestartClock();
    TLightweightLayeredControl::Show();
}

void TThreadedLayeredControl::Release() {
    if (!FReleaseWindow) return TLightweightLayeredControl::Release();
    if (!FReleasing.exchange(true)) FReleaseWindow->Post(CM_RELEASE);
}

void TThreadedLayeredControl::RestartClock() {
    FClockStart = timeGetTime();
    FElapsed = 0;
}

int TThreadedLayeredControl::FramesDue() const {
    return FParasite ? FParasite->MissedTicks() + 1 : GetAnimTickCount();
}

int TThreadedLayeredControl::FramePeriod() const {
    return std::max(AcquireAnimTimer() ? AcquireAnimTimer()->Interval() : AnimPeriod(), 1);
}

void TThreadedLayeredControl::Tick() {
    // On the main thread the shared clock has already measured the tick.
    FDelta = FParasite ? timeGetTime() - FClockStart - FElapsed : GetAnimTickMs();
    FElapsed += FDelta;
    AnimTick();
}

void TThreadedLayeredControl::BeforeDestruction() {
    FReleasing = true;
    // A stop callback could do this, but one that is ending while the stop runs it can wait for ever, with the
    // runtime that this build links.
    if (FThread.joinable()) {
        // The stop comes before the look at FQuitTarget: a thread with a queue is woken by
        // WM_QUIT, and one that has none yet will see the stop.
        FThread.request_stop();
        {
            const std::scoped_lock lock(FQuitLock);
            if (FQuitTarget) PostThreadMessageW(FQuitTarget, WM_QUIT, 0, 0);
        }
        FThread.join();
    }
    FThread = {};
    // Not before the join, as a tick on the thread may still call Release, which reads this
    // pointer.
    FReleaseWindow.reset();
    StopAnimationsOf(this);
    TLightweightLayeredControl::BeforeDestruction();
}

void TThreadedLayeredControlEx::SetVisible_Anim(bool visible) {
    FTarget = visible;
    if (Visible()) {
        // Before the first tick the coming is only pending: the tick must see a going as a change, or it never starts.
        if (!visible) FAppliedTarget = true;
        return;
    }
    // Starts at the far end, with the applied target reversed so that the next tick sees a change
    // and begins to move.
    FPosition = visible ? 1 : 0;
    FAppliedTarget = !visible;
}

void TThreadedLayeredControlEx::Render() {
    if (!Bitmap()) return;
    // The effect below is worked into the bitmap itself, so each frame needs its content painted
    // afresh.
    PaintContent();
    Fade = FullOpacity;
    ApplyVanishEffect(*Bitmap(), Style, FPosition, ZoomOrigin);
    UpdateLayered();
}

void TThreadedLayeredControlEx::AnimTick() {
    if (const bool target = FTarget; FAppliedTarget.exchange(target) != target) {
        FStep = (target ? ShowStepPerMs : HideStepPerMs) * Speed;
        FAnimating = true;
    }
    Advance(Delta());
}

void TThreadedLayeredControlEx::Advance(int milliseconds) {
    if (!FAnimating) return;
    // A going tick of 16 ms at Speed 1 adds 0.04. At least 1 ms is counted, because a coming
    // starts at 1 and a tick of 0 ms would leave it there, to be taken for a finished going.
    FPosition = Clamp(FPosition + FStep * static_cast<float>(std::max(milliseconds, 1)), 0, 1);
    if (FPosition <= 0 || (FPosition >= 1 && AnimationDone())) FAnimating = false;
}

bool TThreadedLayeredControlEx::AnimationDone() {
    // With a window this only posts, so Advance can still write to the object afterwards.
    Release();
    return true;
}

} // namespace kestrin
