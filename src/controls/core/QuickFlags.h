#pragma once

#include "base/Flags.h"

namespace kestrin {

/// How a toolkit control is painted and hit.
enum TQuickFlag {
    qfNoFlicker,       ///< Paints through a bitmap rather than straight into the device context.
    qfClipByRects,     ///< `Paint` runs once for each rectangle of what needs painting.
    qfKeepDC,          ///< Draws only into its bitmap, so its canvas is not bound.
    qfTransparent,     ///< What lies behind shows through.
    qfPaintRoot,       ///< Paints itself and everything inside it, child windows included.
    qfNoOwnPaint,      ///< Its own `Paint` is never run.
    qfPaintOutside,    ///< Paints a second time, on top of everything inside it.
    qfEraseBackground, ///< Lets the system erase it.
    qfDesignHitTest,   ///< For a form designer; without effect here.
    qfSolid,           ///< Takes clicks; otherwise they pass through.
    qfTouchTarget,     ///< Attracts fingers that land nearby.
    qfPreciseHitTest,  ///< Is hit by its shape, not its bounds; each class knows how.
    qfNoScroll,        ///< Stays in place when its parent scrolls.
    qfHotMargins,      ///< Takes the mouse in its margins too.
};
using TQuickFlags = TFlags<TQuickFlag>;

/// Implemented by every class of control that has quick flags. A setter keeps the canvas's copy up to date.
class IQuickFlagged {
public:
    virtual TQuickFlags QuickFlags() const = 0;

    /// Repaints nothing.
    virtual void SetQuickFlags(TQuickFlags flags) = 0;

    void SetQuickFlag(TQuickFlag flag, bool on) { SetQuickFlags(QuickFlags().With(flag, on)); }

protected:
    ~IQuickFlagged() = default;
};

} // namespace kestrin
