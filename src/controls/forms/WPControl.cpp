#include "controls/forms/WPControl.h"

#include "controls/core/ControlRoutines.h"
#include "controls/forms/Borders.h"
#include "controls/forms/FormSnapping.h"

namespace kestrin {
namespace {

/// Where a child form goes when the edge of its parent moves from `oldSize` to `newSize`.
TRect FollowParent(TCustomWPForm& form, TPoint oldSize, TPoint newSize) {
    const bool resizable = form.IsResizable() && !form.Captionized();
    TRect r = form.BoundsRect();
    const auto follow = [&](int& start, int& end, int from, int to, TWPControlOption option, TFormEdges startEdge) {
        const bool stretches = resizable && form.Options.Has(option);
        if (start == 0 && stretches) {
            end += to - from;
        } else if (end == from) { // Also one of a fixed size that spans the whole way: it keeps to the far edge.
            if (stretches) {
                end = to;
                SnapSizingRect(form, startEdge, r);
            }
            start += to - end;
            end = to;
        }
    };
    follow(r.Left, r.Right, oldSize.X, newSize.X, wpSnapHResize, feLeft);
    follow(r.Top, r.Bottom, oldSize.Y, newSize.Y, wpSnapVResize, feTop);
    return r;
}

} // namespace

TWPControl::TWPControl(TComponent* owner) : TExtraQuickCustomControl(owner) {
    ControlStyle().Include({csAcceptsControls, csOpaque});
    FWallPaper.OnChange = [this](TObject*) { Invalidate(); };
    SetColor(clBtnFace);
    FParentColor = true;
    SetShowHint(true);
}

void TWPControl::SetWindowBorder(const TRect& border) {
    FWindowBorder = border;
    FPainter.Offset = -border.TopLeft();
}

void TWPControl::Paint() {
    if (OnPaint)
        OnPaint(this);
    else if (DIB())
        FPainter.PaintToDIB(*DIB(), Width(), Height(), FillAlpha);
    else
        FPainter.PaintToDC(Canvas()->Handle(), Width(), Height());
}

void TWPControl::CreateParams(TCreateParams& params) {
    TExtraQuickCustomControl::CreateParams(params);
    params.ClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TWPControl::Dispatch(TMessage& message) {
    const TWeak<TWPControl> alive(this);
    switch (message.Msg) {
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_NCCALCSIZE: {
        RECT& rect = *message.LParamAs<RECT>();
        rect = ToRECT(InsideBorder(ToRect(rect), FWindowBorder));
        return;
    }
    case WM_NCPAINT:
        if (FWindowBorder != TRect{}) FPainter.PaintNCBorder(message.WParamAs<HRGN__>(), 1, Color());
        return;
    case WM_WINDOWPOSCHANGED:
        // No sooner, or the forms would be held inside the old size.
        if (message.LParam) CarryAttachedForms(*message.LParamAs<WINDOWPOS>());
        break;
    }
    if (alive) TExtraQuickCustomControl::Dispatch(message);
    if (alive && message.Msg == WM_MOVE) OnMove(this);
}

void TWPControl::CarryAttachedForms(const WINDOWPOS& pos) {
    const TPoint oldSize = TPoint{Width(), Height()} - BorderSize(FWindowBorder);
    const TPoint newSize = TPoint{pos.cx, pos.cy} - BorderSize(FWindowBorder);
    if (!Options.Has(wpSnapChildren) || (pos.flags & SWP_NOSIZE) || newSize == oldSize) return;

    bool locked = false;
    const TFinally unlock([&] {
        if (locked) LockWindowUpdate(nullptr);
    });
    for (const TWeak<TWinControl>& child :
         std::vector<TWeak<TWinControl>>(WinControls().rbegin(), WinControls().rend())) {
        auto* form = dynamic_cast<TCustomWPForm*>(child.Get());
        if (!form || !form->ScreenSnap() || form->Align() != alNone || form->Maximized()) continue;
        const TRect r = FollowParent(*form, oldSize, newSize);
        if (r == form->BoundsRect()) continue;
        if (!locked && form->Options.Has(wpNoFlickerSizing)) locked = LockWindowUpdate(WindowHandle());
        const TPoint border = BorderSize(form->NCBorder());
        form->SetBounds(r.Left, r.Top, form->SnapClientWidth(r.Width() - border.X) + border.X,
                        form->SnapClientHeight(r.Height() - border.Y) + border.Y);
    }
}

void TWPControl::ChangeScale(int m, int d) {
    if (m == d) return;
    FWallPaper.SetDPI(Metrics().PPI());
    ScaleRect(FPainter.Border, m, d);
    FPainter.Offset = {FPainter.Offset.X * m / d, FPainter.Offset.Y * m / d};
    TExtraQuickCustomControl::ChangeScale(m, d);
}

TWPControlForm::TWPControlForm(TComponent* owner) : TWPControl(owner) {
    SetPaintRoot(*this, true);
}

void TWPControlForm::EmbedInWindow(HWND parentWindow, TWinControl* parentControl) {
    SetParent(nullptr);
    SetParentWindow(parentControl ? parentControl->Handle() : parentWindow);
}

void TWPControlForm::Dispatch(TMessage& message) {
    const TWeak<TWPControlForm> alive(this);
    switch (message.Msg) {
    case CM_MOUSEWHEEL:
        DoMouseWheelMsg(*this, message);
        message.Result = 1;
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        TWPControl::Dispatch(message);
        if (alive) ForwardKeyToParentWindow(message);
        return;
    }
    TWPControl::Dispatch(message);
}

void TWPControlForm::ForwardKeyToParentWindow(const TMessage& message) {
    if (const HWND parent = GetParent(WindowHandle()); parent && message.CharCode() != 0)
        SendMessageW(parent, message.Msg, message.WParam, message.LParam);
}

void TWPControlForm::MouseWheelHandler(TMessage& message) {
    if (message.Result != 0) return;
    if (GetCapture())
        message.Result = 1;
    else
        ShareOutWheel(*this, message);
}

} // namespace kestrin
