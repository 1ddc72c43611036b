/*
 * Makes the control opaque and calls Resize once the toolkit has handled a change of window
 * position.
 */
#include "WAVScopeBase.h"

namespace kestrin {

TWAVScopeBase::TWAVScopeBase(TComponent* owner) : TQuickGraphicControl(owner) {
    ControlStyle().Include(csOpaque);
}

void TWAVScopeBase::Dispatch(TMessage& message) {
    // A handler may destroy the control, so this is checked before Resize is called on it.
    const TWeak<TControl> alive(this);
    TQuickGraphicControl::Dispatch(message);
    if (alive && message.Msg == WM_WINDOWPOSCHANGED) Resize();
}

} // namespace kestrin
