#include "controls/core/ControlRoutines.h"

#include "forms/application/Form.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"

namespace kestrin {
namespace {

TWeak<TControl>& QuickCapture() {
    static TWeak<TControl> control;
    return control;
}

void ApplyMetrics(TWinControl& control, const TDispMetrics& metrics) {
    if (&GetControlMetrics(control) == &metrics) return;
    SetMetricsTree(control, metrics);
    if (metrics.PPI() == TDispMetrics::BasePPI) return;
    const TLayoutUpdate update(control);
    control.ScaleBy(metrics.PPI(), TDispMetrics::BasePPI);
}

} // namespace

void SetMetricsTree(TControl& control, const TDispMetrics& metrics) {
    if (TQuickControlCanvasEx* canvas = QuickCanvasOf(control)) canvas->Metrics = &metrics;
    if (const TWinControl* window = control.AsWinControl())
        for (int i = 0; i < window->ControlCount(); ++i) SetMetricsTree(*window->Controls(i), metrics);
}

void ApplyMainMetrics(TWinControl& control) {
    ApplyMetrics(control, MainMetrics());
}

void ApplyPopupMetrics(TWinControl& control) {
    ApplyMetrics(control, PopupMetrics());
}

void SetQuickCapture(TControl& control) {
    const TWeak<TControl> alive(&control);
    if (GetCaptureControl() != &control) SetCaptureControl(&control);
    QuickCapture() = alive;
}

void ReleaseQuickCapture(TControl& control) {
    if (CaptureOwner() != &control) return;
    QuickCapture() = nullptr;
    if (GetCaptureControl() == &control) SetCaptureControl(nullptr);
}

TControl* CaptureOwner() {
    return QuickCapture();
}

bool IsTouchTarget(const TControl& control) {
    return GetQuickFlags(control).HasAll({qfSolid, qfTouchTarget}) && control.Visible() && control.Enabled();
}

bool IsTouchMouseMsg(const TControl& control, TShiftState shift) {
    return control.ControlStyle().Has(csTouch) && shift.Has(ssTouch) && !shift.Has(ssCommand);
}

TShiftState TouchShiftState() {
    return KeyboardStateToShiftState().With({ssLeft, ssTouch, ssCommand});
}

void DoMouseWheelMsg(TControl& control, TMessage& message) {
    if (control.DoMouseWheel(message.WheelShift(), message.WheelDelta(), message.Pos())) message.Result = 1;
}

void ForwardWheelToControlAt(const TControl& control, TMessage& message, bool byPerform) {
    TControl* target = FindDragTarget(message.Pos());
    if (!target || target == &control) return;
    if (byPerform)
        message.Result = target->Perform(CM_MOUSEWHEEL, message.WParam, message.LParam);
    else
        DoMouseWheelMsg(*target, message);
}

void ForwardGesture(TControl& target, const TControl& source, TGestureEventInfo info, bool& handled) {
    info.Location = MapPointFrom(target, source, info.Location);
    if (info.GestureID == igiPressAndTap) info.TapLocation = MapPointFrom(target, source, info.TapLocation);
    target.DoGesture(info, handled);
}

void DefaultContextMenu(TControl& control, TMessage message) {
    control.HandleContextMenu(message);
}

void Unfocus(TWinControl& control) {
    if (!control.Focused()) return;
    if (TCustomForm* form = GetParentForm(&control))
        form->FocusControl(nullptr);
    else
        ::SetFocus(nullptr);
}

TPoint MapPointFrom(const TControl& target, const TControl& source, TPoint point) {
    return target.ScreenToClient(source.ClientToScreen(point));
}

TColor GetParentBackColor(const TControl& control) {
    return control.Parent() ? control.Parent()->GetBackColor() : clBlack;
}

void SetBoundsKeepAnchors(TControl& control, int left, int top, int width, int height) {
    const TWeak<TControl> alive(&control);
    const bool wasAligning = control.ControlState().Has(csAligning);
    const TFinally restore = [&] {
        if (alive) alive->ControlState().Set(csAligning, wasAligning);
    };
    if (control.Parent() && control.Parent()->AlignDisabled()) control.ControlState().Include(csAligning);
    control.SetBounds(left, top, width, height);
}

bool IsNotShowing(const TControl& control) {
    const auto* own = dynamic_cast<const TWinControl*>(&control);
    const TWinControl* window = own ? own : control.Parent();
    return control.IsLoading() || !control.Visible() || !window || !IsWindowVisible(window->WindowHandle());
}

bool IsScrollableChild(const TControl& control) {
    return !GetQuickFlags(control).Has(qfNoScroll) && control.Align() == alNone;
}

TRect GetChildrenBounds(const TWinControl& control, bool fromOrigin) {
    const int lowest = fromOrigin ? 0 : -MaxInt;
    TRect box{MaxInt, MaxInt, lowest, lowest};
    for (int i = 0; i < control.ControlCount(); ++i) {
        const TControl& child = *control.Controls(i);
        if (!child.Visible() || GetQuickFlags(child).Has(qfNoScroll)) continue;
        const TRect r = child.BoundsWithMargins();
        box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
               std::max(box.Bottom, r.Bottom)};
    }
    return box;
}

void ScrollQuickChildren(TWinControl& control, int dx, int dy, UINT swpFlags) {
    if (dx == 0 && dy == 0) return;
    const TPaintListLock lock(control);
    const TAlignLock oneAlignment(control);
    HDWP batch = BeginDeferWindowPos(static_cast<int>(control.WinControls().size()));
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl& child = *control.Controls(i);
        if (!IsScrollableChild(child)) continue;
        const TRect r = child.BoundsRect().Moved(dx, dy);
        const HWND window = child.AsWinControl() ? child.AsWinControl()->WindowHandle() : nullptr;
        const UINT flags = swpFlags | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (!window)
            child.StoreBounds(r.Left, r.Top, r.Width(), r.Height());
        else if (batch)
            batch = DeferWindowPos(batch, window, nullptr, r.Left, r.Top, 0, 0,
                                   IsPaintedByRoot(child) ? flags | SWP_NOREDRAW : flags);
    }
    control.Realign();
    if (batch) EndDeferWindowPos(batch);
}

} // namespace kestrin
