// Moving and sizing a vector form, by mouse and by touch.
#include "base/windows/SystemFunctions.h"
#include "base/windows/WinTools.h"
#include "controls/core/ControlRoutines.h"
#include "controls/forms/Borders.h"
#include "controls/forms/FormSnapping.h"
#include "controls/forms/VectorForm.h"
#include "forms/controls/Mouse.h"
#include "graphics/display/DisplayScaling.h"

namespace kestrin {
namespace {

constexpr int CornerReach = 12;
constexpr int PanCornerReach = 96;
constexpr int NarrowTapDistance = 125;
constexpr int MostPaintsPerStep = 256;

int WithoutGrip(int code) {
    return code < 0 ? code : code & ~TVectorForm::HitGrip;
}

TCursor CursorFor(int code) {
    switch (WithoutGrip(code)) {
    case WMSZ_LEFT:
    case WMSZ_RIGHT: return crSizeWE;
    case WMSZ_TOP:
    case WMSZ_BOTTOM: return crSizeNS;
    case WMSZ_TOPLEFT:
    case WMSZ_BOTTOMRIGHT: return crSizeNWSE;
    case WMSZ_TOPRIGHT:
    case WMSZ_BOTTOMLEFT: return crSizeNESW;
    default: return crDefault;
    }
}

} // namespace

int TVectorForm::BorderHitTest(int x, int y) const {
    const TRect inner = InsideBorder(GetLocalRect(*this), WindowBorder());
    if (!HasSizingBorder() || inner.Contains({x, y})) return Options.Has(wpNoMoveFromClient) ? HitNothing : HitMove;

    const int reach = Metrics().Scale(CornerReach);
    const TRect middle = inner.Inflated(-std::min(inner.Width() / 4, reach), -std::min(inner.Height() / 4, reach));
    // The code of a corner is the sum of those of its edges.
    int code = 0;
    if (!IsWidthFixed()) code += x >= middle.Right ? WMSZ_RIGHT : x < middle.Left ? WMSZ_LEFT : 0;
    if (!IsHeightFixed()) code += y >= middle.Bottom ? WMSZ_BOTTOM : y < middle.Top ? WMSZ_TOP : 0;
    return x >= middle.Right && y >= middle.Bottom ? code + HitGrip : code;
}

void TVectorForm::StartDragFromControl(TControl& control, TShiftState shift, int x, int y, int code) {
    if (IsDragging()) {
        if (&control != this) SetCaptureControl(nullptr);
        return;
    }
    const TWeak<TVectorForm> alive(this);
    if (code >= HitGrip && Captionized())
        ApplyCaptionized(false, false);
    else if (BeginDrag(shift, control.ClientToScreen({x, y}), WithoutGrip(code)))
        return SetQuickCapture(*this);
    if (alive) SetCaptureControl(nullptr);
}

bool TVectorForm::BeginDrag(TShiftState shift, TPoint screenPos, int code) {
    FDragOffset = screenPos - BoundsRect().TopLeft();
    if (code == HitMove && Options.Has(wpMovable) && WindowState() == wsNormal) {
        FDrag = shift.Has(ssTouch) ? TDrag::Moving : TDrag::Pressed;
    } else if (code > HitMove && HasSizingBorder()) {
        const TFormEdges edges = EdgesOfSizingCode(code);
        FDragOffset = FDragOffset - TPoint{edges.Has(feRight) ? Width() : 0, edges.Has(feBottom) ? Height() : 0};
        FDrag = TDrag::Sizing;
        FSizingCode = code;
        SetCursor(CursorFor(code));
        StartSizingFX(true);
    }
    return IsDragging();
}

void TVectorForm::DragFromControl(TControl& control, TShiftState shift, int x, int y) {
    TPoint target = control.ClientToScreen({x, y}) - FDragOffset;
    switch (FDrag) {
    case TDrag::None: break;
    case TDrag::Pressed:
        if (std::max(std::abs(target.X - Left()), std::abs(target.Y - Top())) >= TrueTwoPixels()) FDrag = TDrag::Moving;
        break;
    case TDrag::Moving:
        SnapMovePosition(*this, target);
        SetBounds(target.X, target.Y, Width(), Height());
        break;
    case TDrag::Sizing: DragEdges(shift, target); break;
    }
}

void TVectorForm::DragEdges(TShiftState shift, TPoint target) {
    const TFormEdges edges = EdgesOfSizingCode(FSizingCode);
    TRect r = BoundsRect();
    if (edges.Has(feLeft)) r.Left = target.X;
    if (edges.Has(feRight)) r.Right = target.X;
    const bool square = shift.Has(ssShift) && edges.HasAny({feLeft, feRight});
    if (edges.Has(feTop)) r.Top = square ? r.Bottom - r.Width() : target.Y;
    if (edges.Has(feBottom)) r.Bottom = square ? r.Top + r.Width() : target.Y;
    SnapSizingRect(*this, edges, r);

    TPoint position = r.TopLeft();
    AdjustSnapPosition(position.X, position.Y, r.Width(), r.Height());
    const bool paintNow = Options.Has(wpNoFlickerSizing);
    SetBounds(position.X, position.Y, r.Width(), r.Height());
    if (paintNow) ProcessPaintMessages(MostPaintsPerStep);
}

void TVectorForm::EndDrag() {
    const TDrag ended = std::exchange(FDrag, TDrag::None);
    if (ended == TDrag::Sizing) {
        SetCursor(crDefault);
        StartSizingFX(false);
        StoreNormalSize();
    }
    if (ended != TDrag::None) ReleaseQuickCapture(*this);
}

void TVectorForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TVectorForm> alive(this);
    if (button == mbLeft && !shift.HasAll({ssDouble, ssTouch}))
        StartDragFromControl(*this, shift, x, y, BorderHitTest(x, y));
    if (alive) TUnpaintedWPForm::MouseDown(button, shift, x, y);
}

void TVectorForm::MouseMove(TShiftState shift, int x, int y) {
    const TWeak<TVectorForm> alive(this);
    if (IsDragging())
        DragFromControl(*this, shift, x, y);
    else
        SetCursor(CursorFor(BorderHitTest(x, y)));
    if (alive) TUnpaintedWPForm::MouseMove(shift, x, y);
}

void TVectorForm::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    EndDrag();
    TUnpaintedWPForm::MouseUp(button, shift, x, y);
}

void TVectorForm::DoGesture(const TGestureEventInfo& info, bool& handled) {
    if (info.GestureID != igiPan && info.GestureID != igiTwoFingerTap)
        return TUnpaintedWPForm::DoGesture(info, handled);
    handled = true;
    if (info.GestureID == igiPan)
        HandlePan(info);
    else if (info.Distance >= Metrics().TrueScale(NarrowTapDistance))
        Close();
    else if (CanMaximize())
        SetMaximized(!Maximized());
}

void TVectorForm::HandlePan(const TGestureEventInfo& info) {
    const auto [x, y] = info.Location;
    if (info.Flags.Has(gfBegin)) {
        const int reach = std::min(Metrics().TrueScaleRound(PanCornerReach), Width() / 3);
        StartDragFromControl(*this, ssTouch, x, y,
                             x < reach              ? WMSZ_TOPLEFT
                             : x >= Width() - reach ? WMSZ_TOPRIGHT
                                                    : HitMove);
    } else if (info.Flags.Has(gfEnd)) {
        EndDrag();
    } else {
        DragFromControl(*this, ssTouch, x, y);
    }
}

bool TVectorForm::OwnsTouchAt(TPoint physicalPos) {
    POINT screenPos = ToPOINT(physicalPos);
    if (SystemFunctions.PhysicalToLogicalPoint) SystemFunctions.PhysicalToLogicalPoint(WindowHandle(), &screenPos);
    const TPoint pos = ScreenToClient(ToPoint(screenPos));
    return BorderHitTest(pos.X, pos.Y) != HitMove && !ControlAtPos(pos, false, true);
}

} // namespace kestrin
