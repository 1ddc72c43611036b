/*
 * Works out what shows of each control in a tree, so that painting and invalidation can skip the
 * rest. `BuildPaintList` starts with the control's whole area as visible and goes down from front
 * to back, and `AddItem` takes away what each opaque control covers before the next one behind it
 * is looked at. Every windowed control on the way fills its own list, in its own coordinates.
 * Lists are marked dirty by changes and rebuilt only when someone asks through `EnsurePaintList`
 * or `PaintListReady`.
 */
#include "controls/core/PaintList.h"

#include "controls/core/PaintRoots.h"

#include <ranges>

namespace kestrin {
namespace {

void ClearListsFrom(TWinControl& control) {
    // An emptied list counts as up to date, so a hidden branch answers that nothing of it shows
    // instead of offering old items.
    QuickCanvasOf(control)->GetPaintList().Clear();
    for (TWinControl* child : control.WinControls())
        if (IsPaintedByRoot(*child)) ClearListsFrom(*child);
}

/// Goes through the controls from front to back. `visible` shrinks as they cover it, and `baseClip` as windows turn up
/// that paint themselves; both, like `clipRect`, are in the coordinates of the control in hand.
void BuildPaintListLevel(TWinControl& control, TRegion& baseClip, TRegion& visible, const TRect& clipRect);

void AddChildWindow(TQuickPaintList& list, TWinControl& child, TRegion& baseClip, TRegion& visible,
                    const TRect& inside) {
    const TPoint offset = child.BoundsRect().TopLeft();
    const TRect area = child.GetRect_Outside().Moved(offset).Clipped(inside);
    const bool shows = child.Visible() && !child.IsDestroying();
    if (!IsPaintedByRoot(child)) {
        // Such a window covers its place whatever its opacity, and the root must not draw there
        // either. A hidden one gives an empty region, which takes nothing away.
        const TRegion taken(shows ? child.BoundsRect().Clipped(inside) : TRect{});
        visible.Subtract(taken);
        baseClip.Subtract(taken);
        return;
    }
    if (!shows || !child.HandleAllocated()) return ClearListsFrom(child);

    // Must come before the descent, which shrinks `visible` by what the child's contents cover.
    list.AddItem(child, offset, area, visible, pkChildWindow);
    std::optional<TRegion> seenThrough; // Nothing inside a translucent child hides what lies behind it.
    TRegion& childVisible = child.PaintAlpha() >= FullOpacity ? visible : seenThrough.emplace(visible);
    // The regions are moved in place rather than copied, and must be moved back afterwards. For a
    // child at (10, 20), a visible part from (10, 20) to (60, 70) becomes (0, 0) to (50, 50)
    // inside it. `baseClip` is shared even by a translucent child, as windows in it that paint
    // themselves still do so.
    BuildPaintListLevel(child, baseClip.Move(-offset), childVisible.Move(-offset), area.Moved(-offset));
    baseClip.Move(offset);
    childVisible.Move(offset);
}

void BuildPaintListLevel(TWinControl& control, TRegion& baseClip, TRegion& visible, const TRect& clipRect) {
    TQuickPaintList& list = QuickCanvasOf(control)->GetPaintList();
    list.Clear();
    const TQuickFlags flags = GetQuickFlags(control);
    // Children are cut off at the control's local rectangle, while its own painting may reach out
    // to `outside`.
    const TRect inside = GetLocalRect(control).Clipped(clipRect);
    const TRect outside = control.GetRect_Outside().Clipped(clipRect);

    if (flags.Has(qfPaintOutside)) list.AddItem(control, {}, outside, visible, pkOwnOutside);
    // The order of the steps is the stacking order: child windows lie in front of windowless
    // children, and both in front of the background. Within each group the last control is the
    // frontmost, hence the reversal.
    for (TWinControl* child : control.WinControls() | std::views::reverse)
        AddChildWindow(list, *child, baseClip, visible, inside);
    for (TControl* child : control.GraphicControls() | std::views::reverse) {
        if (!child->Visible() || child->IsDestroying() || GetQuickFlags(*child).Has(qfNoOwnPaint)) continue;
        const TPoint offset = child->BoundsRect().TopLeft();
        list.AddItem(*child, offset, child->GetRect_Outside().Moved(offset).Clipped(inside), visible, pkGraphicChild);
    }
    if (!flags.Has(qfNoOwnPaint)) list.AddItem(control, {}, outside, visible, pkOwnBackground);
}

} // namespace

TVisiblePart TVisiblePart::Of(TRegion region) {
    TVisiblePart part{region.Bounds()};
    if (!region.IsRectangle()) part.ClipRgn = std::move(region);
    return part;
}

// The list is marked up to date before it is filled. If a control invalidates the list during the
// build, the mark it leaves survives, and the next request builds again.
void TQuickPaintList::Clear() {
    FItems.clear();
    FBaseClipRgn.reset();
    FUpToDate = true;
}

void TQuickPaintList::AddItem(TControl& control, TPoint offset, const TRect& rect, TRegion& visible,
                              TPaintItemKind kind) {
    if (!visible.Touches(rect)) return;
    FItems.push_back({&control, offset, TVisiblePart::Of(std::move(TRegion(rect).Intersect(visible))), kind});
    // A child window's contents take away their own cover on the level below, and what is painted
    // on top is not taken to hide anything.
    if (kind == pkChildWindow || kind == pkOwnOutside) return;
    // If 100 by 100 is visible and an opaque control covers the left 40, those behind it keep the
    // right 60.
    const TRect covered = control.GetRect_Opacity().Moved(offset).Clipped(rect);
    if (!covered.IsEmpty()) visible.Subtract(TRegion(covered));
}

TVisiblePart TQuickPaintList::GetVisibleRgn(const TControl& control, const TRect& rect) const {
    const auto item = std::ranges::find_if(FItems, [&](const TQuickPaintItem& i) { return i.Control == &control; });
    // A control without an item is wholly covered, hidden or outside the clip.
    if (item == FItems.end()) return {};
    if (!item->Visible.ClipRgn) return {rect.Clipped(item->Visible.ClipBox)};
    return TVisiblePart::Of(std::move(TRegion(rect).Intersect(*item->Visible.ClipRgn)));
}

void BuildPaintList(TWinControl& control) {
    if (!control.HandleAllocated() || control.IsDestroying() || !QuickCanvasOf(control)) return;
    TQuickPaintList& list = QuickCanvasOf(control)->GetPaintList();
    // Locked, because a control that is asked for its area may invalidate itself.
    list.Lock();
    const TFinally unlock = [&list] { list.Unlock(); };

    const TRect outside = control.GetRect_Outside();
    TRegion visible(outside), baseClip(control.GetRgn_BaseClip());
    BuildPaintListLevel(control, baseClip, visible, outside);
    // Stored last, because the descent clears the list and this region with it. A region equal to
    // the whole area would cut nothing and is dropped.
    if (IsPaintRoot(control) && (!baseClip.IsRectangle() || baseClip.Bounds() != outside))
        list.FBaseClipRgn = std::move(baseClip);
}

void EnsurePaintList(TWinControl& control) {
    const TQuickPaintList* list = PaintListOf(control);
    // A rebuild during a walk would replace the items that `PaintContents` is stepping through.
    if (list && !list->IsUpToDate() && !list->IsBeingWalked()) BuildPaintList(control);
}

bool PaintListReady(TWinControl& control) {
    const TQuickPaintList* list = PaintListOf(control);
    if (!list || list->IsLocked()) return false;
    EnsurePaintList(control);
    // May still be false: without a window nothing is built, and a control may have invalidated
    // the list during the build.
    return list->IsUpToDate();
}

} // namespace kestrin
