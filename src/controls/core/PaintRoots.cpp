/*
 * Finds the root that paints a control, and sends invalidation, scrolling and changes of the paint
 * lists there. `RootAbove` climbs the parents and adds up their positions, which turns a control's
 * coordinates into those of the root's window. Only the root's list is marked dirty or locked,
 * since the lists below are rebuilt with it. Where that list is ready, it narrows an invalidation
 * or a scroll to what shows; where it is locked or absent, the full rectangle is used.
 */
#include "controls/core/PaintRoots.h"

#include "controls/core/PaintList.h"

namespace kestrin {
namespace {

constexpr UINT WithoutChildren = RDW_INVALIDATE | RDW_NOCHILDREN;

void InvalidateIn(HWND window, const TRect& rect) {
    const RECT area = ToRECT(rect);
    if (!rect.IsEmpty()) RedrawWindow(window, &area, nullptr, WithoutChildren);
}

/// The root above a control, with the control's place in it.
TWinControl* RootAbove(const TControl& control, TPoint& offset) {
    // The climb ends without a root at a control that has no toolkit canvas, that is a root
    // itself, or that has no parent. A button at (5, 5) in a panel at (20, 30) of the root gives
    // (25, 35). `offset` may have changed even when the answer is null.
    for (const TControl* inner = &control; QuickCanvasOf(*inner) && !IsPaintRoot(*inner); inner = inner->Parent()) {
        if (!inner->Parent()) break;
        offset = offset + inner->BoundsRect().TopLeft();
        if (IsPaintRoot(*inner->Parent())) return inner->Parent();
    }
    return nullptr;
}

TQuickPaintList* RootListOf(TWinControl& control) {
    TQuickControlCanvasEx* canvas = QuickCanvasOf(FindPaintRoot(control));
    return canvas ? &canvas->GetPaintList() : nullptr;
}

void ScrollWithPending(HWND window, const TRect& rect, TPoint by) {
    TRegion pending = TRegion::UpdateRegionOf(window);
    // When the whole rectangle is waiting to be painted, there are no good pixels to move.
    if (TRegion(rect).Subtract(pending).IsEmpty()) return;
    // Waiting areas move with the content, and what leaves the rectangle is dropped: with a `by`
    // of (0, -20), a strip from y = 50 to 60 now waits at 30 to 40.
    pending.Intersect(TRegion(rect)).Move(by).Intersect(TRegion(rect));

    const RECT area = ToRECT(rect);
    TRegion uncovered;
    // Takes the old places off the update region, now that `pending` remembers them. The scroll
    // itself invalidates nothing; the uncovered part and the moved areas are invalidated together
    // afterwards.
    ValidateRect(window, &area);
    ScrollWindowEx(window, by.X, by.Y, &area, &area, uncovered.Handle(), nullptr, 0);
    RedrawWindow(window, nullptr, uncovered.Unite(pending).Handle(), WithoutChildren);
}

} // namespace

bool IsPaintRoot(const TControl& control) {
    return GetQuickFlags(control).Has(qfPaintRoot);
}

bool IsPaintedByRoot(const TControl& control) {
    TPoint offset;
    return RootAbove(control, offset) != nullptr;
}

void SetPaintRoot(TWinControl& control, bool root) {
    const TQuickFlags old = GetQuickFlags(control);
    // Becoming a root also switches on `qfNoFlicker`, and that stays on when the control stops
    // being one.
    const TQuickFlags flags = root ? old.With({qfPaintRoot, qfNoFlicker}) : old.Without(qfPaintRoot);
    if (flags == old) return;
    // Marked on both sides of the change, because the flag decides which list is found: one call
    // reaches the control's own list, the other that of the root above, if there is one.
    InvalidatePaintList(control);
    SetQuickFlagsOf(control, flags);
    InvalidatePaintList(control);
}

TWinControl& FindPaintRoot(TWinControl& control, TPoint& offset) {
    // Works on a copy, so that `offset` stays as it was when no root is found.
    TPoint inRoot = offset;
    TWinControl* root = RootAbove(control, inRoot);
    if (root) offset = inRoot;
    return root ? *root : control;
}

TWinControl& FindPaintRoot(TWinControl& control) {
    TPoint offset;
    return FindPaintRoot(control, offset);
}

TWinControl* GetParentPaintRoot(const TControl& control, TPoint& offset) {
    if (!control.Parent()) return nullptr;
    // Starts from the parent, so even a control that is itself a root gets the one above it.
    offset = offset + control.BoundsRect().TopLeft();
    return &FindPaintRoot(*control.Parent(), offset);
}

void InvalidatePaintList(TWinControl& control) {
    if (TQuickPaintList* list = RootListOf(control)) list->MarkDirty();
}

void InvalidateParentPaintList(const TControl& control) {
    if (control.Parent()) InvalidatePaintList(*control.Parent());
}

// The root is looked up again at the end, so the control must stay under the same root in between
// for the lock to be released.
void BeginLayoutUpdate(TWinControl& control) {
    if (TQuickPaintList* list = RootListOf(control)) list->Lock();
    control.DisableAlign();
}

void EndLayoutUpdate(TWinControl& control) {
    const TWeak<TWinControl> alive(&control);
    // Runs after `EnableAlign`, so the list stays locked while the children are aligned. That may
    // destroy the control, hence the weak reference.
    const TFinally unlock = [&alive] {
        if (TQuickPaintList* list = alive ? RootListOf(*alive) : nullptr) list->Unlock();
    };
    control.EnableAlign();
}

TLayoutUpdate::~TLayoutUpdate() {
    // An exception that left a destructor would end the program, hence the guarded call.
    if (FControl) Guarded([this] { EndLayoutUpdate(*FControl); });
}

TPaintListLock::TPaintListLock(TWinControl& control) {
    if (TQuickPaintList* list = RootListOf(control)) {
        // Keeps the root and not the control, so that the same list is unlocked even if the
        // control moves elsewhere meanwhile.
        FRoot = &FindPaintRoot(control);
        list->Lock();
    }
}

TPaintListLock::~TPaintListLock() {
    if (TQuickPaintList* list = FRoot ? PaintListOf(*FRoot) : nullptr) {
        list->Unlock();
        list->MarkDirty();
    }
}

void InvalidateOutside(const TControl& control) {
    TPoint offset;
    const TWinControl* root = GetParentPaintRoot(control, offset);
    if (root && root->HandleAllocated() && IsWindowVisible(root->WindowHandle()))
        InvalidateIn(root->WindowHandle(), control.GetRect_Outside().Moved(offset));
}

void InvalidateChildRect(TWinControl& parent, const TControl& child, const TRect& rect) {
    TPoint offset;
    TWinControl& root = FindPaintRoot(parent, offset);
    if (!root.HandleAllocated() || !root.Visible()) return;

    // The whole rectangle is the fallback. If the list cannot be used, too much is invalidated
    // rather than too little.
    TVisiblePart part{rect};
    // It is the root's list that must be ready, but the child's item stands in the parent's.
    if (!root.ControlState().Has(csPaintCopy) && PaintListOf(parent) && PaintListReady(root))
        part = PaintListOf(parent)->GetVisibleRgn(child, rect);
    if (part.ClipRgn)
        RedrawWindow(root.WindowHandle(), nullptr, part.ClipRgn->Move(offset).Handle(), WithoutChildren);
    else
        InvalidateIn(root.WindowHandle(), part.ClipBox.Moved(offset));
}

void ClipToVisiblePart(const TControl& control, TRect& rect) {
    TPoint offset;
    TWinControl* root = RootAbove(control, offset);
    // Leaves `rect` as it is when there is no list to go by.
    if (!root || !PaintListReady(*root) || !PaintListOf(*control.Parent())) return;
    const TPoint place = control.BoundsRect().TopLeft();
    // The list counts from the parent, so the rectangle is moved there and back. The answer is a
    // box and may include covered places; it is empty when nothing shows.
    rect = PaintListOf(*control.Parent())->GetVisibleRgn(control, rect.Moved(place)).ClipBox.Moved(-place);
}

void SetPaintAlpha(TControl& control, int alpha) {
    const int old = control.PaintAlpha();
    if (alpha == old) return;
    control.StorePaintAlpha(alpha);
    // The lists change only when the control starts or stops being opaque, or being drawn. Going
    // from 256 to 200 uncovers what lies behind, so they are rebuilt; from 200 to 100 a repaint is
    // enough.
    if ((alpha >= FullOpacity) != (old >= FullOpacity) || (alpha > 0) != (old > 0)) InvalidateParentPaintList(control);
    InvalidateOutside(control);
}

void ScrollQuickRect(TWinControl& control, TRect rect, int dx, int dy, TScrollOptions options) {
    if (!control.HandleAllocated() || (dx == 0 && dy == 0)) return;
    if (!control.Visible() || !IsWindowVisible(control.WindowHandle())) return;
    // Must come before the shift into the root's window, as it expects the control's own
    // coordinates.
    if (!options.Has(soUnclipped)) ClipToVisiblePart(control, rect);

    TPoint offset;
    const HWND window = FindPaintRoot(control, offset).WindowHandle();
    rect = rect.Moved(offset);
    if (rect.IsEmpty()) return;
    if (options.Has(soOnlyInvalidate)) return InvalidateIn(window, rect);
    if (options.Has(soMovePending)) return ScrollWithPending(window, rect, {dx, dy});
    const RECT area = ToRECT(rect);
    // The rectangle is both source and clip, so no pixels cross its edge. With a height of 100 and
    // a `dy` of -10, the lowest 10 rows are uncovered and invalidated.
    ScrollWindowEx(window, dx, dy, &area, &area, nullptr, nullptr, SW_INVALIDATE);
}

} // namespace kestrin
