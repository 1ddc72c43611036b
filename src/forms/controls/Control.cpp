// A control's life, place in the tree, appearance and painting.
#include "forms/controls/Control.h"

#include "forms/application/Form.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"

#include <climits>

namespace kestrin {

TControl::TControl(TComponent* owner) : TComponent(owner) {
    FFont.OnChange = Method<&TControl::FontChanged>(this);
}

// Still has a parent only when a constructor threw.
TControl::~TControl() {
    if (FParent) std::erase(FParent->FGraphicControls, this);
}

void TControl::BeforeDestruction() {
    Destroying();
    mouse::Withdraw(*this);
    if (FParent) FParent->RemoveControl(*this);
    TComponent::BeforeDestruction();
}

void TControl::Loaded() {
    TComponent::Loaded();
    RequestAlign();
}

// Messages

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    if (IsKeyMessage(message.Msg)) {
        const TWeak<TControl> alive(this);
        TCustomForm* form = GetParentForm(this);
        if ((form && form->WantChildKey(this, message)) || !alive) return;
    } else if (!FControlStyle.Has(csDoubleClicks)) {
        switch (message.Msg) {
        case WM_LBUTTONDBLCLK: message.Msg = WM_LBUTTONDOWN; break;
        case WM_RBUTTONDBLCLK: message.Msg = WM_RBUTTONDOWN; break;
        case WM_MBUTTONDBLCLK: message.Msg = WM_MBUTTONDOWN; break;
        case WM_XBUTTONDBLCLK: message.Msg = WM_XBUTTONDOWN; break;
        }
    }
    if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) FControlState.Include(csLButtonDown);
    if (message.Msg == WM_LBUTTONUP) FControlState.Exclude(csLButtonDown);
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case CM_VISIBLECHANGED: return InvalidateControl(true, FVisible && FControlStyle.Has(csOpaque));
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED: return Invalidate();
    case CM_PARENTCOLORCHANGED: return InheritColor(message);
    case CM_PARENTFONTCHANGED: return InheritFont();
    case CM_PARENTSHOWHINTCHANGED: return InheritShowHint();
    case CM_PARENTTABLETOPTIONSCHANGED: return FTouch.InheritTabletOptions();
    }
    if (!DispatchMouse(message)) DefaultHandler(message);
}

// The tree

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (const TWinControl* self = AsWinControl(); self && self->ContainsControl(parent))
        throw EError(u"A control cannot lie inside itself");
    if (FParent) {
        const TWeak<TControl> alive(this);
        mouse::Withdraw(*this);
        if (!alive) return;
        if (FParent) FParent->RemoveControl(*this);
    }
    if (parent) parent->InsertControl(*this);
}

TControl& TControl::Root() {
    return FParent ? FParent->Root() : *this;
}

void TControl::SetZOrder(bool topMost) {
    SetZOrderPosition(topMost ? INT_MAX : 0);
}

void TControl::SetZOrderPosition(int position) {
    if (FParent) FParent->MoveChild(*this, position);
}

// Appearance

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    const TWeak<TControl> alive(this);
    VisibleChanging();
    if (!visible) mouse::Withdraw(*this);
    if (!alive) return;
    FVisible = visible;
    Perform(CM_VISIBLECHANGED, visible);
    if (alive) RequestAlign();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    const TWeak<TControl> alive(this);
    if (!enabled) mouse::Withdraw(*this);
    if (alive) Perform(CM_ENABLEDCHANGED);
}

void TControl::SetCaption(const TString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    Perform(CM_TEXTCHANGED);
}

void TControl::SetCursor(TCursor cursor) {
    if (std::exchange(FCursor, cursor) != cursor) Perform(CM_CURSORCHANGED);
}

void TControl::SetColor(TColor color) {
    FParentColor = false;
    if (std::exchange(FColor, color) != color) Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool inherit) {
    if (std::exchange(FParentColor, inherit) != inherit && FParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::InheritColor(const TMessage& message) {
    if (!FParentColor || !FParent) return;
    SetColor(message.WParam ? TColor(static_cast<uint32_t>(message.LParam)) : FParent->FColor);
    FParentColor = true;
}

void TControl::FontChanged() {
    FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool inherit) {
    if (std::exchange(FParentFont, inherit) != inherit && FParent) Perform(CM_PARENTFONTCHANGED);
}

void TControl::InheritFont() {
    if (!FParentFont || !FParent) return;
    FFont.Assign(FParent->FFont);
    FParentFont = true;
}

void TControl::SetShowHint(bool showHint) {
    FParentShowHint = false;
    if (std::exchange(FShowHint, showHint) != showHint) Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool inherit) {
    if (std::exchange(FParentShowHint, inherit) != inherit && FParent) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::InheritShowHint() {
    if (!FParentShowHint || !FParent) return;
    SetShowHint(FParent->FShowHint);
    FParentShowHint = true;
}

// Painting

TRect TControl::GetRect_Opacity() const {
    return FControlStyle.Has(csOpaque) && FPaintAlpha >= 256 ? TRect{0, 0, Width(), Height()} : TRect{};
}

TRect TControl::GetRect_Outside() const {
    return {0, 0, Width(), Height()};
}

HRGN TControl::GetRgn_BaseClip() {
    const RECT outside = ToRECT(GetRect_Outside());
    return CreateRectRgnIndirect(&outside);
}

void TControl::Invalidate() {
    InvalidateControl(FVisible, FControlStyle.Has(csOpaque));
}

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
    if (!isVisible || !FParent || !FParent->HandleAllocated()) return;
    const RECT area = ToRECT(GetRect_Outside().Moved(FBounds.TopLeft()));
    ::InvalidateRect(FParent->WindowHandle(), &area, !isOpaque);
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

HDC TControl::GetDeviceContext(HWND& window) {
    const HDC dc = FParent ? FParent->GetDeviceContext(window) : nullptr;
    if (dc) {
        SetViewportOrgEx(dc, Left(), Top(), nullptr);
        IntersectClipRect(dc, 0, 0, Width(), Height());
    }
    return dc;
}

} // namespace kestrin
