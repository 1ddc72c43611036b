// Small windows that float above everything, show a bitmap with its alpha, and never take the mouse or the focus.
#pragma once

#include "base/Component.h"
#include "base/Threads.h"
#include "base/windows/MessageWindow.h"
#include "graphics/bitmap/DIBmp.h"
#include "graphics/layered/VanishEffect.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace kestrin {

class TQuickTimerParasite;

/// Owns such a window and its bitmap. Everything but `Release` is for the window's thread.
class TLightweightLayeredControl : public TComponent {
public:
    /// The window as a whole is as opaque as these two together: 0 to 255, and 0 to 256.
    std::atomic<int> Opacity = 255;
    std::atomic<int> Fade = FullOpacity;

    /// Set before the window is made. A window with a thread of its own has no owner.
    bool OwnedByApplication = false;

    using TComponent::TComponent;

    /// Makes the window and shows it. False when there is one already, or none can be had.
    virtual bool CreateWindowNow();
    HWND WindowHandle() const { return FHandle; }

    /// On the screen; at least one pixel wide and high.
    const TRect& BoundsRect() const { return FBounds; }
    void SetBoundsRect(const TRect& bounds, bool render);
    /// Puts the top left corner at an offset from the cursor, unless nothing shows; then renders.
    void MoveToCursor(TPoint offset);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    virtual void Show();

    /// Paints the bitmap and hands it to the system.
    virtual void Render();
    void UpdateLayered();

    /// Has the object freed from the message loop; at once when it has no window.
    virtual void Release();

protected:
    /// Draws into `Bitmap()`, premultiplied.
    virtual void PaintContent() {}
    TDIBmp* Bitmap() const { return FBitmap.get(); }

    void BeforeDestruction() override;
    bool MakeWindow(HWND owner);
    void DestroyWindowNow();
    TMessageAnswer HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::atomic<bool> FReleasing = false;

private:
    std::unique_ptr<TMessageWindow> FWindow;
    std::atomic<HWND> FHandle = nullptr;
    TRect FBounds{0, 0, 16, 16};
    TOwned<TDIBmp> FBitmap;
    std::atomic<bool> FVisible = false;
};

/// Adds animation ticks, and may run on a thread of its own so as to keep moving while the main thread is busy. It is
/// made and freed on the main thread.
class TThreadedLayeredControl : public TLightweightLayeredControl {
public:
    using TLightweightLayeredControl::TLightweightLayeredControl;

    /// Before the window is made.
    void SetThreaded(bool threaded) { FThreaded = threaded; }

    bool CreateWindowNow() override;
    void Show() override;
    void Release() override;

protected:
    virtual void AnimTick() {}

    void RestartClock();
    /// Milliseconds since the clock's start, and since the tick before.
    int Elapsed() const { return static_cast<int>(FElapsed); }
    int Delta() const { return static_cast<int>(FDelta); }
    int FramesDue() const;
    int FramePeriod() const;

    void BeforeDestruction() override;

private:
    void Tick();
    void RunThread(std::stop_token stop);
    void SetQuitTarget(uint32_t threadId);

    bool FThreaded = false;
    std::jthread FThread;
    TMutex FQuitLock;
    uint32_t FQuitTarget = 0; ///< The thread's identifier, while it has a message queue.
    std::unique_ptr<TMessageWindow> FReleaseWindow;
    TQuickTimerParasite* FParasite = nullptr; // The thread's.
    uint32_t FClockStart = 0;
    uint32_t FElapsed = 0;
    uint32_t FDelta = 0;
};

/// Adds an animated coming and going, after which the object frees itself.
class TThreadedLayeredControlEx : public TThreadedLayeredControl {
public:
    /// At 1, coming takes 200 ms and going 400.
    std::atomic<float> Speed = 1;
    std::atomic<TVanishStyle> Style = vsZoom;
    TPointF ZoomOrigin;

    using TThreadedLayeredControl::TThreadedLayeredControl;

    /// Any thread.
    bool Visible_Anim() const { return FTarget; }
    void SetVisible_Anim(bool visible);

    /// From 0, fully shown, to 1, gone.
    float Position() const { return FPosition; }

    void Render() override;

protected:
    void AnimTick() override;
    void Advance(int milliseconds);
    bool IsHiding() const { return FStep > 0; }

    /// The window has gone. Answering false has this called again at every tick.
    virtual bool AnimationDone();

private:
    std::atomic<bool> FTarget = true;
    std::atomic<bool> FAppliedTarget = true;
    std::atomic<float> FPosition = 0;
    float FStep = 0;
    bool FAnimating = false;
};

} // namespace kestrin
