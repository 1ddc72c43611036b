// A framed form's border, limits and placement.
#include "controls/forms/CustomWPForm.h"

#include "controls/core/QuickWinControl.h"
#include "controls/forms/Borders.h"
#include "controls/forms/FormSnapping.h"
#include "controls/forms/NewCaption.h"
#include "forms/controls/ControlTools.h"

namespace kestrin {
namespace {

/// How much of a form always stays within reach, in pixels.
constexpr int HorizontalHold = 32;
constexpr int VerticalHold = 16;

// Weak, so that it reads as null once the form is destroyed.
TWeak<TCustomWPForm>& LastShown() {
    static TWeak<TCustomWPForm> form;
    return form;
}

int SnapDown(int size, int least, int most, int step) {
    // Goes down to a whole number of steps above the least size: 107 with a least of 100 and steps
    // of 5 gives 105. A step of 0 counts as 1, which avoids a division by zero.
    return Clamp(size - (size - least) % std::max(step, 1), least, most);
}

} // namespace

TCustomWPForm* LastShownWPForm() {
    return LastShown();
}

TCustomWPForm::TCustomWPForm(TComponent* owner) : TForm(owner) {
    CreateQuickCanvas(*this);
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetPaintRoot(*this, true);
    Touch().InteractiveGestures = igPressAndTap;
    Touch().InteractiveGestureOptions.Include(igoParentPassthrough);
    SetSnapBuffer(8);
}

// The border

TNewCaption* TCustomWPForm::CaptionBar() const {
    // Null as soon as the bar's destruction begins, so callers do not reach a half-destroyed one.
    return FCaptionBar && !FCaptionBar->IsBeingFreed() ? static_cast<TNewCaption*>(FCaptionBar.Get()) : nullptr;
}

void TCustomWPForm::SetBorderActive(bool active) {
    // FWindowBorder is the border as set; FNCBorder is the one in force, which is InactiveBorder
    // while the form is inactive.
    FBorderActive = active;
    FNCBorder = active ? FWindowBorder : InactiveBorder;
}

void TCustomWPForm::FrameChanged() {
    // Moves and sizes nothing: it makes Windows ask again for the size of the client area.
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TCustomWPForm::SetWindowBorder(const TRect& border) {
    // Measured before the change, so that the client area can keep its size. If each side goes
    // from 4 to 8, the client shrinks by 8 each way once the frame is recalculated; the form then
    // grows by 8 and moves by 4 to the left and up.
    const TRect before = GetFrameClientRect();
    FWindowBorder = border;
    SetBorderActive(FBorderActive);
    FrameChanged();
    if (!Maximized()) {
        const TPoint growth = before.BottomRight() - GetFrameClientRect().BottomRight();
        SetBounds(Left() - growth.X / 2, Top() - growth.Y / 2, Width() + growth.X, Height() + growth.Y);
    } else if (WINDOWPLACEMENT placement{sizeof placement}; GetWindowPlacement(WindowHandle(), &placement)) {
        placement.ptMaxPosition = {1 - GetSystemMetrics(SM_CXFRAME), 1 - GetSystemMetrics(SM_CYFRAME)};
        // SetWindowPlacement also applies the show command, so a hidden form has to ask to stay
        // hidden.
        placement.showCmd = Showing() ? SW_SHOWNA : SW_HIDE;
        SetWindowPlacement(Handle(), &placement);
    }
}

// Size limits

void TCustomWPForm::SetMinMax(const TRect& limits) {
    const int most = Metrics().Scale(MaxClientSize);
    FMinMax = {limits.Left, limits.Top, std::min(limits.Right, most), std::min(limits.Bottom, most)};
    // Makes the caption size equal to the least size, which turns Captionized off until a smaller
    // caption size is set afterwards.
    CaptionSize = limits.TopLeft();
}

void TCustomWPForm::ResetMinMax() {
    SetMinMax({0, 0, MaxInt, MaxInt});
}

void TCustomWPForm::LockSize() {
    const TRect client = GetFrameClientRect();
    FMinMax = {client.Width(), client.Height(), client.Width(), client.Height()};
}

void TCustomWPForm::SetMinMaxSnap(const TRect& limits, TPoint snap) {
    if (limits == FMinMax && snap == SizingSnap) return;
    // Read first, because SetMinMax changes the caption size and with it what GetNormalBounds
    // takes for the normal size.
    const TRect normal = GetNormalBounds();
    SetMinMax(limits);
    SizingSnap = snap;
    SetNormalBounds(normal.Left, normal.Top, SnapClientWidth(normal.Width()), SnapClientHeight(normal.Height()));
}

int TCustomWPForm::SnapClientWidth(int width) const {
    return SnapDown(width, FMinMax.Left, FMinMax.Right, SizingSnap.X);
}

int TCustomWPForm::SnapClientHeight(int height) const {
    return SnapDown(height, FMinMax.Top, FMinMax.Bottom, SizingSnap.Y);
}

// Placement

TRect TCustomWPForm::GetVisibleBounds() const {
    return InsideBorder(BoundsRect(), FNCBorder);
}

void TCustomWPForm::SetVisibleBounds(int x, int y, int width, int height) {
    const TPoint border = BorderSize(FNCBorder);
    // A kept position is the outer edge already, so no border is taken off.
    SetBounds(x == KeepPosition ? Left() : x - FNCBorder.Left, y == KeepPosition ? Top() : y - FNCBorder.Top,
              width + border.X, height + border.Y);
}

TRect TCustomWPForm::GetNormalBounds() const {
    // The bounds to return to have three sources: Windows' own record while maximized, FNormalSize
    // while only the caption shows, and otherwise the present bounds.
    if (WINDOWPLACEMENT placement{sizeof placement};
        IsZoomed(WindowHandle()) && GetWindowPlacement(WindowHandle(), &placement))
        return InsideBorder(ToRect(placement.rcNormalPosition), FWindowBorder);
    const TRect visible = GetVisibleBounds();
    return Captionized() ? TRect::Bounds(visible.Left, visible.Top, FNormalSize.X, FNormalSize.Y) : visible;
}

void TCustomWPForm::SetNormalBounds(int x, int y, int width, int height) {
    if (WINDOWPLACEMENT placement{sizeof placement};
        IsZoomed(WindowHandle()) && GetWindowPlacement(Handle(), &placement)) {
        const TRect old = GetNormalBounds();
        const TRect normal =
            TRect::Bounds(x == KeepPosition ? old.Left : x, y == KeepPosition ? old.Top : y, width, height);
        placement.rcNormalPosition = ToRECT(AroundBorder(normal, FWindowBorder));
        placement.showCmd = Showing() ? SW_SHOWMAXIMIZED : SW_HIDE;
        SetWindowPlacement(Handle(), &placement);
    } else if (Captionized()) {
        // Only the size to return to changes; the form may move but stays as small as it is.
        FNormalSize = {width, height};
        SetVisibleBounds(x, y, GetVisibleBounds().Width(), GetVisibleBounds().Height());
    } else {
        SetVisibleBounds(x, y, width, height);
    }
}

TRect TCustomWPForm::GetOuterRect() const {
    return AroundBorder(GetNormalBounds(), FWindowBorder);
}

void TCustomWPForm::SetOuterBounds(int x, int y, int width, int height) {
    const TPoint border = BorderSize(FWindowBorder);
    // KeepPosition must pass through unchanged, as a border added to it would make it an ordinary
    // coordinate. With 4 on each side, an outer width of 100 is a normal width of 92.
    SetNormalBounds(x == KeepPosition ? x : x + FWindowBorder.Left, y == KeepPosition ? y : y + FWindowBorder.Top,
                    width - border.X, height - border.Y);
}

void TCustomWPForm::AdjustSnapPosition(int& x, int& y, int width, int) {
    // A foreign parent places us as it likes: its coordinates are not the desktop's, and a host that sizes its
    // window after ours would otherwise push us out of place.
    if (ParentWindow()) return;
    const TRect area = Parent() ? Parent()->ClientRect() : DesktopWorkArea();
    // For a form 300 wide in an area from 0 to 1920, `x` stays between -268 and 1888, so 32 pixels
    // remain in reach.
    x = Clamp(x, area.Left - width + HorizontalHold, area.Right - HorizontalHold);
    y = Clamp(y, area.Top - VerticalHold, area.Bottom - VerticalHold);
}

bool TCustomWPForm::Captionized() const {
    // This state is not stored but follows from the sizes. With a least height of 200 and a
    // caption of 24, a client height of 24 means that only the caption is left.
    return CaptionSize.Y < FMinMax.Top && GetFrameClientRect().Height() <= CaptionSize.Y;
}

void TCustomWPForm::StoreNormalSize() {
    if (!Captionized()) FNormalSize = {GetFrameClientRect().Width(), GetFrameClientRect().Height()};
}

void TCustomWPForm::ApplyCaptionized(bool captionized, bool keepRightEdge) {
    if (captionized == Captionized()) return;
    // Maximizing ends first, so that the size stored next is the normal one.
    SetMaximized(false);
    if (captionized) StoreNormalSize();
    const TPoint size = captionized ? CaptionSize : FNormalSize;
    SetVisibleBounds(keepRightEdge ? GetVisibleBounds().Right - size.X : KeepPosition, KeepPosition, size.X, size.Y);
}

void TCustomWPForm::SetMaximized(bool maximized) {
    if (maximized == Maximized()) return;
    const TWeak<TCustomWPForm> alive(this);
    const TWeak<TWinControl> frozen = Visible() ? Parent() : nullptr;
    // The change of state may run handlers that store another normal size, or destroy the form or
    // its parent; hence the copy and the weak references.
    const TPoint normalSize = FNormalSize;
    if (frozen) DisableRedraw(*frozen);
    SetWindowState(maximized ? wsMaximized : wsNormal);
    if (frozen) EnableRedraw(*frozen, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (alive) FNormalSize = normalSize;
}

void TCustomWPForm::ChangeScale(int m, int d) {
    if (m == d) return;
    const TAlignLock lock(*this);
    ControlState().Include(csScaling);
    const TFinally done([this] { ControlState().Exclude(csScaling); });
    const auto scaled = [&](TPoint p) { return TPoint{ScaleLength(p.X, m, d), ScaleLength(p.Y, m, d)}; };
    const TPoint position = BoundsRect().TopLeft();
    // The new values are worked out before the inherited call, and the order below matters:
    // SetMinMax overwrites CaptionSize, which is therefore assigned after it.
    const TPoint captionSize = scaled(CaptionSize);
    TRect limits = FMinMax;
    TRect border = FWindowBorder;
    ScaleRect(limits, m, d);
    ScaleRect(border, m, d);

    TForm::ChangeScale(m, d);
    SetBounds(position.X, position.Y, Width(), Height());
    SetMinMax(limits);
    SetWindowBorder(border);
    CaptionSize = captionSize;
    SetSnapBuffer(ScaleLength(SnapBuffer(), m, d));
    SetBorderActive(FBorderActive);
}

// Showing

void TCustomWPForm::ShowNoActivate() {
    // Set before the form shows, because ShowCommand reads it then; SetZOrder reads it too.
    FShowNoActivate = true;
    SetVisible(true);
}

int TCustomWPForm::ShowCommand() const {
    if (!FShowNoActivate) return TForm::ShowCommand();
    switch (WindowState()) {
    case wsMinimized: return SW_SHOWMINNOACTIVE;
    // Windows has no command that maximizes without activating.
    case wsMaximized: return SW_SHOWMAXIMIZED;
    default: return SW_SHOWNOACTIVATE;
    }
}

void TCustomWPForm::NoteShown() {
    if (IsShown()) LastShown() = this;
}

void TCustomWPForm::ActivateChild() {
    if (!FQuickFlags.Has(qfNoChildFocus) && Visible() && Parent()) SetFocus();
}

void TCustomWPForm::SetZOrder(bool topMost) {
    if (Parent()) return TForm::SetZOrder(topMost);
    if (HandleAllocated())
        SetWindowPos(Handle(), topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | (FShowNoActivate ? SWP_NOACTIVATE : 0));
}

void TCustomWPForm::SetZOrderPosition(int position) {
    TForm::SetZOrderPosition(position);
    InvalidateParentPaintList(*this);
}

// Painting

void TCustomWPForm::SetQuickFlags(TQuickFlags flags) {
    FQuickFlags = flags;
    // Form and canvas both get the new flags before the window's state is updated from them.
    QuickCanvasOf(*this)->QuickFlags = flags;
    UpdateWindowStyles();
}

void TCustomWPForm::CreateWindowHandle(const TCreateParams& params) {
    TForm::CreateWindowHandle(params);
    InvalidatePaintList(*this);
    InvalidateParentPaintList(*this);
    // UpdateWindowStyles does nothing without a window, so flags set earlier take effect here.
    UpdateWindowStyles();
}

void TCustomWPForm::UpdateWindowStyles() {
    if (!HandleAllocated()) return;
    const LONG style = GetWindowLongW(Handle(), GWL_EXSTYLE);
    // WS_EX_TRANSPARENT is set while the form takes no input; the style is written only when it
    // differs.
    const LONG wanted = IsInputEnabled() ? style & ~WS_EX_TRANSPARENT : style | WS_EX_TRANSPARENT;
    if (wanted != style) SetWindowLongW(Handle(), GWL_EXSTYLE, wanted);
    ApplyQuickWindowState(*this, FQuickFlags);
}

void TCustomWPForm::InvalidateRect(const TRect& rect) {
    if (HandleAllocated()) InvalidateChildRect(*this, *this, rect.Clipped(GetRect_Outside()));
}

void TCustomWPForm::AlignControls(TControl* control, TRect& rect) {
    // Held for the whole alignment pass and released when the method returns.
    const TPaintListLock lock(*this);
    TForm::AlignControls(control, rect);
}

} // namespace kestrin
