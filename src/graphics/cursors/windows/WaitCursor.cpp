#include "graphics/cursors/windows/WaitCursor.h"

#include "forms/application/Screen.h"
#include "graphics/cursors/CursorNumbers.h"
#include "graphics/cursors/WaitDots.h"
#include "graphics/display/DisplayScaling.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

constexpr wchar_t AnimationAtom[] = L"Orvanta waiting cursor animation";
constexpr int AnimatedWaitLevel = 3;
constexpr int TicksPerForegroundCheck = 16;
constexpr DWORD HueCycleMs = 10'000;

constinit int WaitDepth = 0;
constinit HCURSOR SavedCursor = nullptr;
constinit bool WaitIsAnimated = false;

constinit TWaitAnimForm* Animation = nullptr;
constinit int AnimationDepth = 0;

bool IsCursorShowing() {
    CURSORINFO info{sizeof info};
    return GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING);
}

} // namespace

void BeginWaitCursor() {
    if (WaitDepth++ > 0) return;
    SavedCursor = GetCursor();
    if (!IsCursorShowing()) return;
    WaitIsAnimated = FancyAnimations() >= AnimatedWaitLevel;
    SetCursor(Screen().Cursors(WaitIsAnimated ? crArrow : crWait));
    if (WaitIsAnimated) Guarded(BeginWaitAnimation);
}

void EndWaitCursor() {
    if (WaitDepth == 0 || --WaitDepth > 0) return;
    if (std::exchange(WaitIsAnimated, false)) EndWaitAnimation();
    SetCursor(SavedCursor);
}

int WaitCursorDepth() {
    return WaitDepth;
}

TWaitAnimForm::TWaitAnimForm(TComponent* owner)
    : TThreadedLayeredControl(owner), FSize(MainMetrics().Scale(33) | 1), FDotRadius(MainMetrics().ScaleF(2.2f)) {
    SetThreaded(true);
}

void TWaitAnimForm::Show() {
    RestartClock();
    SetBoundsRect({0, 0, FSize, FSize}, false);
    SetVisible(true);
}

void TWaitAnimForm::AnimTick() {
    if (++FTicks % TicksPerForegroundCheck == 0) {
        const int opacity = IsOwnProcessForeground() ? 255 : 0;
        if (Opacity.exchange(opacity) < opacity) RestartClock();
    }
    const float hue = static_cast<float>(timeGetTime() % HueCycleMs) / HueCycleMs;
    DrawWaitDots(*Bitmap(), Elapsed(), FDotRadius, HLSToColor(hue, 0.7f, 1));
    MoveToCursor({-Round(0.25 * FSize), -Round(0.95 * FSize)});
}

void BeginWaitAnimation() {
    if (!Animation) {
        if (GlobalFindAtomW(AnimationAtom)) return;
        auto form = Make<TWaitAnimForm>(nullptr);
        form->CreateWindowNow();
        GlobalAddAtomW(AnimationAtom);
        Animation = form.release();
    }
    ++AnimationDepth;
}

void EndWaitAnimation() {
    if (!Animation || --AnimationDepth > 0) return;
    std::exchange(Animation, nullptr)->Free();
    GlobalDeleteAtom(GlobalFindAtomW(AnimationAtom));
}

TWaitAnimForm* WaitAnimForm() {
    return Animation;
}

bool IsOwnProcessForeground() {
    DWORD process = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &process);
    return process == GetCurrentProcessId();
}

void DoneWaitCursor() {
    while (WaitDepth > 0) EndWaitCursor();
    while (Animation) EndWaitAnimation();
}

} // namespace kestrin
