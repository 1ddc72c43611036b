/*
 * Gives windowless and windowed controls their shared quick flags, quick font and disabled fade.
 * Changes to the flags, visibility, parent or stacking order drop the parent's paint list, because
 * each may alter what it holds. A quick font exists only on demand, and its change handler
 * switches ParentFont off, so code that keeps the link to the parent's font must restore it
 * afterwards. The fade runs from SetShowDisabled through an animation tick to SetDisabledLevel,
 * which turns the level into paint alpha.
 */
#include "controls/core/QuickBase.h"

#include "base/Animation.h"
#include "controls/core/ControlRoutines.h"
#include "controls/core/HiddenDrag.h"
#include "controls/core/QuickWinControl.h"
#include "controls/core/RepeatTimer.h"

namespace kestrin {
namespace {

// Alpha taken away at level 1. It also sets the precision of the fade, since a step below 1/156
// changes the alpha by less than one.
constexpr int DisabledAlphaLoss = 156;
constexpr int FadeOutMs = 600, FadeBackMs = 300;

const TQuickFont* ParentQuickFont(const TControl& control) {
    const auto* parent = dynamic_cast<const TQuickWinControl*>(control.Parent());
    return parent ? parent->QuickFont() : nullptr;
}

} // namespace

template <class TBase>
TQuickBase<TBase>::TQuickBase(TComponent* owner, TQuickFlags flags) : TBase(owner), FQuickFlags(flags) {
    this->ControlStyle().Include(csOpaque);
}

template <class TBase>
void TQuickBase<TBase>::SetQuickFlags(TQuickFlags flags) {
    // The exchange returns the old flags, so the parent's list is dropped only on a real change.
    if (std::exchange(FQuickFlags, flags) != flags) InvalidateParentPaintList(*this);
    this->ControlStyle().Set(csOpaque, !Transparent());
    this->ControlStyle().Set(csQuickTransparent, Transparent());
    // GetQuickFlags reads the canvas's copy, which would go stale without this. A control without
    // a quick canvas has no copy to update.
    if (TQuickControlCanvasEx* canvas = QuickCanvasOf(*this)) canvas->QuickFlags = flags;
}

template <class TBase>
TQuickFont& TQuickBase<TBase>::NeedQuickFont() {
    if (!FQuickFont) {
        FQuickFont = TQuickFont::CreateLinked();
        FQuickFont->OnChange = Method<&TQuickBase::QuickFontChanged>(this);
    }
    return *FQuickFont;
}

template <class TBase>
void TQuickBase<TBase>::SetQuickFont(const TQuickFont& font) {
    NeedQuickFont().AssignWithColor(font);
    Invalidate();
}

template <class TBase>
void TQuickBase<TBase>::QuickFontChanged(TObject*) {
    this->FParentFont = false;
    this->Perform(CM_FONTCHANGED);
}

// Does nothing without a quick font of its own. While loading it waits too, and Loaded sends the
// message again.
template <class TBase>
void TQuickBase<TBase>::InheritQuickFont() {
    if (!this->ParentFont() || this->IsLoading() || !FQuickFont) return;
    if (const TQuickFont* font = ParentQuickFont(*this)) {
        FQuickFont->AssignWithColor(*font);
        // Set after the assignment, because the font's change handler clears it.
        this->FParentFont = true;
    }
}

template <class TBase>
void TQuickBase<TBase>::Dispatch(TMessage& message) {
    if (message.Msg == CM_PARENTFONTCHANGED) return InheritQuickFont();
    if (message.Msg == CM_VISIBLECHANGED) InvalidateParentPaintList(*this);
    // Handlers run by the base may destroy the control, so no member is touched afterwards without
    // asking this.
    const TWeak<TControl> alive(this);
    TBase::Dispatch(message);
    if (!alive || message.Msg != CM_PARENTTABLETOPTIONSCHANGED) return;
    if (TTouchManager& touch = this->Touch(); touch.TabletOptions().Has(toFlickFallbackKeys)) {
        touch.InteractiveGestures = {};
        touch.InteractiveGestureOptions.Exclude(igoParentPassthrough);
    }
}

// Parent changes in between, so the first call reaches the old parent's list and the second the
// new one's.
template <class TBase>
void TQuickBase<TBase>::SetParent(TWinControl* parent) {
    const TWeak<TControl> alive(this);
    InvalidateParentPaintList(*this);
    TBase::SetParent(parent);
    if (alive) InvalidateParentPaintList(*this);
}

template <class TBase>
void TQuickBase<TBase>::SetZOrderPosition(int position) {
    TBase::SetZOrderPosition(position);
    InvalidateParentPaintList(*this);
    if (this->Visible()) InvalidateOutside(*this);
}

template <class TBase>
void TQuickBase<TBase>::ChangeScale(int m, int d) {
    // A parent scales its quick font before its children, and those that follow it have the new size by then.
    const bool parentFont = this->ParentFont();
    // A zero divisor leaves the font alone. Otherwise a height of 12 scaled by 144/96 becomes 18.
    if (FQuickFont && d != 0 && !(parentFont && ParentQuickFont(*this))) {
        FQuickFont->SetHeight(FQuickFont->Height() * static_cast<float>(m) / static_cast<float>(d));
        // SetHeight runs the change handler, which clears the flag, so the value saved above is
        // put back.
        this->FParentFont = parentFont;
    }
    TBase::ChangeScale(m, d);
}

template <class TBase>
void TQuickBase<TBase>::Loaded() {
    TBase::Loaded();
    if (!FQuickFont) return;
    if (this->ParentFont())
        this->Perform(CM_PARENTFONTCHANGED);
    else
        FQuickFont->SyncWithFont(&this->Font());
}

template <class TBase>
bool TQuickPainting<TBase>::IsNotShowing() const {
    return kestrin::IsNotShowing(*this);
}

// Starts from the current level, so a fade can be reversed halfway. When the control is not
// showing, the level jumps straight to 0 or 1, and a running fade is stopped first or it would go
// on ticking.
template <class TBase>
void TQuickPainting<TBase>::SetShowDisabled(bool disabled) {
    if (disabled == ShowDisabled()) return;
    const TAnimHandler tick = Method<&TQuickPainting::ShowDisabledAnimTick>(this);
    FShowDisabled = disabled;
    if (IsNotShowing()) {
        StopAnimation(tick);
        return SetDisabledLevel(disabled);
    }
    StartAnimation(tick, true);
}

// Shrinks the signed distance to the target, so one formula serves both directions. With target 1,
// level 0.2 and a decay of 0.5, the distance goes from -0.8 to -0.4 and the level becomes 0.6,
// which takes Round(93.6) = 94 off the alpha.
template <class TBase>
void TQuickPainting<TBase>::ShowDisabledAnimTick() {
    const float target = FShowDisabled;
    const auto left =
        static_cast<float>((FShowDisabledLevel - target) * AnimDecay(FShowDisabled ? FadeOutMs : FadeBackMs));
    // What is left is worth at most one step of alpha, so the level snaps to the target and the
    // animation ends.
    const bool arrived = std::abs(left) <= 1.0f / DisabledAlphaLoss;
    if (arrived) StopAnimation(Method<&TQuickPainting::ShowDisabledAnimTick>(this));
    SetDisabledLevel(arrived ? target : target + left);
}

template <class TBase>
void TQuickPainting<TBase>::SetDisabledLevel(float level) {
    FShowDisabledLevel = level;
    this->SetPaintAlpha(FullOpacity - Round(level * DisabledAlphaLoss));
}

template <class TBase>
void TQuickPainting<TBase>::BeforeDestruction() {
    // Leaving its parent releases a pressed button, which may start any of these; so they are stopped afterwards.
    TBase::BeforeDestruction();
    StopAnimationsOf(this);
    StopRepeatTimerOf(this);
    EndHiddenDragOf(*this);
}

// The member bodies above are visible only in this source, so a further base class needs its own
// line here to link.
template class TQuickBase<TControl>;
template class TQuickBase<TWinControl>;
template class TQuickPainting<TQuickBase<TControl>>;
template class TQuickPainting<TQuickWinControl>;

} // namespace kestrin
