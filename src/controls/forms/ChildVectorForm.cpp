/*
 * Lets a form inside another control become active through the focus: WM_SETFOCUS first
 * deactivates active sibling forms, then activates this one, and only then takes its usual way.
 * The translucent form builds on this and fades its finished picture as a whole. Handlers run on
 * the way may destroy the form, so weak references are checked before it is used again.
 */
#include "controls/forms/ChildVectorForm.h"

namespace kestrin {
namespace {

void DeactivateChild(TCustomWPForm& form) {
    form.Perform(WM_NCACTIVATE, FALSE);
    form.Perform(WM_ACTIVATE, WA_INACTIVE);
    form.Deactivate();
}

} // namespace

TChildVectorForm::TChildVectorForm(TComponent* owner) : TVectorForm(owner) {
    SetTabStop(true);
    Options.Include(wpNoFlickerSizing);
}

void TChildVectorForm::WndProc(TMessage& message) {
    const TWeak<TChildVectorForm> alive(this);
    if (message.Msg == WM_SETFOCUS && Parent()) BecomeActiveChild();
    if (alive) TVectorForm::WndProc(message);
}

void TChildVectorForm::BecomeActiveChild() {
    const TWeak<TChildVectorForm> alive(this);
    const auto siblings = Parent()->WinControls();
    // Works on a copy of weak references, since handlers may destroy siblings or change the
    // parent's list during the loop.
    for (const TWeak<TWinControl>& sibling : std::vector<TWeak<TWinControl>>(siblings.begin(), siblings.end()))
        if (auto* form = dynamic_cast<TCustomWPForm*>(sibling.Get()); form && form != this && form->Active())
            DeactivateChild(*form);
    if (!alive) return;
    SetActive(true);
    Activate();
    if (!alive) return;
    Perform(WM_NCACTIVATE, TRUE);
    if (Visible()) BringToFront();
}

void TChildVectorForm::Dispatch(TMessage& message) {
    const TWeak<TChildVectorForm> alive(this);
    TVectorForm::Dispatch(message);
    if (alive && message.Msg == WM_SIZE && Parent())
        SetAnchors(TAnchors{akLeft, akTop}.With({akRight, akBottom}, Maximized()));
}

TBaseGlassForm::TBaseGlassForm(TComponent* owner) : TChildVectorForm(owner) {
    TGlassFrame frame = GlassFrame();
    frame.SheetOfGlass = true;
    SetGlassFrame(frame);
}

void TBaseGlassForm::SetGlassAlpha(int alpha) {
    FGlassAlpha = alpha;
    Invalidate();
}

void TBaseGlassForm::Paint() {
    TDIB* dib = DIB();
    if (!dib) return;
    const TRect whole = GetLocalRect(*this);
    const float opacity = GlassOpacity();
    dib->FillRect(whole, ToARGB(GetBackColor()));
    OnPaint(this);
    // Comes last, so that the opacity applies alike to the background and to what OnPaint drew.
    dib->MultiplyRect(whole, opacity);
}

} // namespace kestrin
