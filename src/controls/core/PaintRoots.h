// A paint root paints itself and every toolkit control inside it, child windows included, into one bitmap. So all that
// is inside it invalidates and scrolls in the root's window. Main thread only.
#pragma once

#include "controls/core/QuickCanvas.h"
#include "forms/controls/WinControl.h"

namespace kestrin {

bool IsPaintRoot(const TControl& control);

/// Whether a root further up does this control's painting.
bool IsPaintedByRoot(const TControl& control);

void SetPaintRoot(TWinControl& control, bool root);

/// The control whose window paints this one: the nearest root, or else the control itself. Adds the control's place in
/// that window to `offset`. A window that is not the toolkit's paints itself, so no root reaches through it.
TWinControl& FindPaintRoot(TWinControl& control, TPoint& offset);
TWinControl& FindPaintRoot(TWinControl& control);

/// The same, starting from the parent; null without one.
TWinControl* GetParentPaintRoot(const TControl& control, TPoint& offset);

/// To be called when the set, order, size, visibility or opacity of what is inside a control has changed.
void InvalidatePaintList(TWinControl& control);
void InvalidateParentPaintList(const TControl& control);

/// Brackets many changes to a control's children, during which nothing aligns and no list is rebuilt. They nest.
void BeginLayoutUpdate(TWinControl& control);
void EndLayoutUpdate(TWinControl& control);

/// The same for a scope.
class [[nodiscard]] TLayoutUpdate {
public:
    explicit TLayoutUpdate(TWinControl& control) : FControl(&control) { BeginLayoutUpdate(control); }
    ~TLayoutUpdate();
    TLayoutUpdate(const TLayoutUpdate&) = delete;
    TLayoutUpdate& operator=(const TLayoutUpdate&) = delete;

private:
    TWeak<TWinControl> FControl;
};

/// Locks the list of a control's root for a scope, and leaves it dirty: for overrides of `AlignControls`.
class [[nodiscard]] TPaintListLock {
public:
    explicit TPaintListLock(TWinControl& control);
    ~TPaintListLock();
    TPaintListLock(const TPaintListLock&) = delete;
    TPaintListLock& operator=(const TPaintListLock&) = delete;

private:
    TWeak<TWinControl> FRoot;
};

/// Invalidates all of the control's painted area, whatever covers it.
void InvalidateOutside(const TControl& control);

/// Invalidates as much of `rect`, in the parent's coordinates, as shows of the child.
void InvalidateChildRect(TWinControl& parent, const TControl& child, const TRect& rect);

/// Cuts a rectangle of the control down to the box around what shows of it.
void ClipToVisiblePart(const TControl& control, TRect& rect);

/// From 256, opaque, to 0, not drawn. In between, the control is cross-faded over what lies behind it.
void SetPaintAlpha(TControl& control, int alpha);

enum TScrollOption {
    soMovePending,    ///< What is waiting to be painted moves with the content.
    soOnlyInvalidate, ///< Repaints instead of moving pixels.
    soUnclipped,      ///< The rectangle is not cut down to what shows of the control.
};
using TScrollOptions = TFlags<TScrollOption>;

/// Moves the pixels of a rectangle of the control, and invalidates what that uncovers.
void ScrollQuickRect(TWinControl& control, TRect rect, int dx, int dy, TScrollOptions options = {});

} // namespace kestrin
