// What moves in a menu level: its rows, its opacity, and the clicked row that fades out.
#include "base/Animation.h"
#include "base/windows/SystemFunctions.h"
#include "controls/menus/MenuDefaults.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "controls/scrollers/QuickScroller.h"
#include "forms/application/Application.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

// The milliseconds in which 99 % of each way is gone.
constexpr int HoverTime = 750;
constexpr int UnhoverTime = 300;
constexpr int AppearTime = 200;
constexpr int DimTime = 1800;
constexpr int UndimTime = 400;

constexpr double FadeTime = 1152;
/// The fade is an exponential fall over this ratio, lowered so that it ends at nothing.
constexpr double FadeRange = 5000;

constexpr float RowAtRest = 1.0f / 1024;
constexpr float AppearAtRest = 1.0f / 65536;

/// Moves a value towards a target by that many frames, and onto it once it is within `near`.
float Approach(float value, float target, int time, int frames, float near) {
    const auto left =
        static_cast<float>((value - target) * std::pow(0.01, static_cast<double>(AnimPeriod()) * frames / time));
    return std::abs(left) < near ? target : target + left;
}

} // namespace

bool TQuickPopupMenuWindow::StartTicking() {
    return StartAnimation(Method<&TQuickPopupMenuWindow::Tick>(this));
}

bool TQuickPopupMenuWindow::AddToAnim(int row) {
    if (row == TMenuLayout::NoRow || FancyAnimations() <= 1 || FSnapshot || !StartTicking()) return false;
    if (std::ranges::find(FAnimRows, row) == FAnimRows.end()) FAnimRows.push_back(row);
    return true;
}

void TQuickPopupMenuWindow::Nudge(const TMenuItem& item) {
    if (const int row = FLayout.RowOf(&item); AddToAnim(row)) FLayout.Infos[row].Nudge = 1;
}

void TQuickPopupMenuWindow::Flash(const TMenuItem& item) {
    if (const int row = FLayout.RowOf(&item); AddToAnim(row)) FLayout.Infos[row].Hover = 0;
}

void TQuickPopupMenuWindow::SetTargetAlpha(int alpha) {
    if (FSnapshot) return;
    FAlphaTarget = Clamp(alpha, 0, 255);
    if (MenuAlphaMode() != amAnimated || (FAlphaTarget != AlphaBlendValue() && !StartTicking()))
        SetAlphaBlendValue(FAlphaTarget);
    FAlphaNow = static_cast<float>(AlphaBlendValue());
}

void TQuickPopupMenuWindow::StartClickFade(const TMenuItem& item) {
    const TRect row = ItemRect(item);
    if (FancyAnimations() <= 0 || FlagsOf(item).Has(qmfNoAnim) || row.IsEmpty() || !IsCompositionEnabled() ||
        !StartTicking())
        return;
    FAppear = 0;
    FSnapshot = PictureOf(item);
    FSnapshotRect = row;
    FAlphaNow = static_cast<float>(AlphaBlendValue());
    FAnimRows.clear();

    // The window shrinks to the row, and lets clicks through to whatever lies below it, in any process.
    const RECT shown = ToRECT(row.Clipped(InnerRect()));
    FScrollBar->Hide();
    SetBounds(Left(), Top(), row.Right, row.Bottom);
    UpdateGlass();
    const LONG style = GetWindowLongW(Handle(), GWL_EXSTYLE);
    SetWindowLongW(Handle(), GWL_EXSTYLE, style | WS_EX_TRANSPARENT);
    SetWindowRgn(Handle(), CreateRectRgnIndirect(&shown), TRUE);
    SetAlphaBlend(true);
    SetQuickFlag(qfSolid, false);
    FMenu = nullptr;
    Application().InsertComponent(this);
}

void TQuickPopupMenuWindow::Tick() {
    if (FSnapshot) return StepFade();
    const int frames = GetAnimTickCount();
    std::erase_if(FAnimRows, [this](int row) { return StepRow(row); });
    if (FAppear > 0) {
        FAppear = Approach(FAppear, 0, AppearTime, frames, AppearAtRest);
        InvalidateRect(InnerRect());
    }
    if (const auto target = static_cast<float>(FAlphaTarget); FAlphaNow != target) {
        FAlphaNow = Approach(FAlphaNow, target, FAlphaNow > target ? DimTime : UndimTime, frames, 0.5f);
        SetAlphaBlendValue(Round(FAlphaNow));
    } else if (FAnimRows.empty() && FAppear == 0) {
        StopAnimation(Method<&TQuickPopupMenuWindow::Tick>(this));
    }
}

bool TQuickPopupMenuWindow::StepRow(int row) {
    TMenuInfo& info = FLayout.Infos[row];
    const bool hot = row == FHotRow && info.Item && info.Item->Enabled();
    const float target = hot ? HoverDistance * Props.Scale : 0;
    info.Nudge = Approach(info.Nudge, 0, HoverTime, GetAnimTickCount(), RowAtRest);
    info.Hover = Approach(info.Hover, target, hot ? HoverTime : UnhoverTime, 1, RowAtRest);
    InvalidateRect(RowRect(row));
    return info.Nudge == 0 && info.Hover == target;
}

void TQuickPopupMenuWindow::StepFade() {
    FFadeFrames += GetAnimTickCount();
    const double progress = FFadeFrames * AnimPeriod() / FadeTime;
    const int alpha = Round((std::pow(FadeRange + 1, 1 - progress) - 1) * FAlphaNow / FadeRange);
    if (alpha <= 0) {
        StopAnimation(Method<&TQuickPopupMenuWindow::Tick>(this));
        Release();
    } else if (FFadeFrames % 2 == 0) {
        SetAlphaBlendValue(alpha);
    }
}

} // namespace kestrin
