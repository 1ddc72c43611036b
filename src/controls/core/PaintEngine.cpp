/*
 * Turns paint requests into calls of `Paint`, each with the bitmap's origin and clip set for the
 * control in hand. A window's request goes through `PaintToDC`, which brings the paint list up to
 * date, paints the tree into a buffer and copies that to the device context. `PaintContents` and
 * `PaintItem` call each other down the tree: child windows recurse, other items end in `RunPaint`.
 * Without a list, the control paints first, and its windowless children follow through a WM_PAINT
 * that carries the bitmap. Painting may destroy controls, so weak references are tested before a
 * control is used again.
 */
#include "controls/core/PaintEngine.h"

#include "controls/core/PaintList.h"
#include "forms/drawing/DeviceContext.h"
#include "graphics/bitmap/ScratchPool.h"

namespace kestrin {
namespace {

/// Moves a bitmap's origin and narrows its clip for a scope, and has its device context follow both.
class TViewport {
public:
    /// `clip` is seen from the new origin.
    TViewport(TDIB& bitmap, TPoint offset, const TRect& clip)
        : FBitmap(bitmap), FOffset(offset), FOuterClip(bitmap.GetClipRect()), FSavedDC(bitmap.GetDC()) {
        // The initialisers have read the outer clip before the origin moves, so `FOuterClip` stays
        // in the outer coordinates.
        bitmap.MoveOrigin(offset.X, offset.Y);
        bitmap.IntersectClip(clip);
        const TRect& inner = bitmap.GetClipRect();
        // A window origin is subtracted from logical points, hence the signs: with the bitmap's
        // origin at (30, 40) it becomes (-30, -40), and logical (0, 0) lands on pixel (30, 40).
        SetWindowOrgEx(bitmap.GetDC(), -bitmap.Origin().X, -bitmap.Origin().Y, nullptr);
        IntersectClipRect(bitmap.GetDC(), inner.Left, inner.Top, inner.Right, inner.Bottom);
    }

    ~TViewport() {
        // The origin goes back first, because `FOuterClip` counts from the outer one. The device
        // context is left to `FSavedDC`, which is destroyed after this body.
        FBitmap.MoveOrigin(-FOffset.X, -FOffset.Y);
        FBitmap.SetClipRect(FOuterClip);
    }

    TViewport(const TViewport&) = delete;
    TViewport& operator=(const TViewport&) = delete;

    // False when the clip came out empty, so that callers can skip the painting. The old state is
    // put back either way.
    explicit operator bool() const { return !FBitmap.IsClipEmpty(); }

private:
    TDIB& FBitmap;
    const TPoint FOffset;
    const TRect FOuterClip;
    const TSavedDC FSavedDC;
};

/// A scratch bitmap with a device context, which stands for one area in the coordinates of whoever is painted.
class TBuffer {
public:
    // An area from (50, 20) to (150, 80) takes a bitmap of 100 by 60, and the shift by (-50, -20)
    // puts point (50, 20) on its first pixel. `FView` works on the scratch bitmap, so it must stay
    // declared after `FScratch`.
    explicit TBuffer(const TRect& area)
        : FArea(area), FScratch(area.Width(), area.Height(), false), FView(*FScratch, -area.TopLeft(), area) {}

    TDIB& Bitmap() const { return *FScratch; }

    void CopyTo(HDC dc) const {
        // The context counts from the buffer's origin at present, just as the one copied to does.
        BitBlt(dc, FArea.Left, FArea.Top, FArea.Width(), FArea.Height(), FScratch->GetDC(), FArea.Left, FArea.Top,
               SRCCOPY);
    }

private:
    const TRect FArea;
    const TScratchDIB FScratch;
    const TViewport FView;
};

/// Lends a control's canvas a bitmap for a scope.
class TLoan {
public:
    TLoan(TControl& control, TDIB& bitmap, bool paintingOutside = false) : FControl(&control) {
        TQuickControlCanvasEx& canvas = *QuickCanvasOf(control);
        // Keeps the bitmap lent before, so that a loan within a loan hands it back. The control
        // must have a toolkit canvas; `RunPaint` tests that first.
        FOuterBitmap = std::exchange(canvas.DIB, &bitmap);
        canvas.PaintingOutside = paintingOutside;
        if (!canvas.QuickFlags.Has(qfKeepDC)) canvas.SetHandle(bitmap.GetDC());
    }

    ~TLoan() {
        // `Paint` may have destroyed the control, and then there is no canvas to restore.
        if (!FControl) return;
        TQuickControlCanvasEx& canvas = *QuickCanvasOf(*FControl);
        canvas.DIB = FOuterBitmap;
        canvas.PaintingOutside = false;
        if (!canvas.QuickFlags.Has(qfKeepDC)) canvas.SetHandle(FOuterBitmap ? FOuterBitmap->GetDC() : nullptr);
    }

    TLoan(const TLoan&) = delete;
    TLoan& operator=(const TLoan&) = delete;

private:
    const TWeak<TControl> FControl;
    TDIB* FOuterBitmap;
};

/// The part of the bitmap's clip that really needs painting, where that is not all of it. What is painted beyond it
/// does no harm: it is either never shown, or covered by an opaque control that comes later.
using TNeededPart = const TRegion*;

TRect ClipBoxOf(HDC dc) {
    RECT box{};
    GetClipBox(dc, &box);
    return ToRect(box);
}

void RunPaint(TControl& control, TDIB& bitmap, TNeededPart needed, bool paintingOutside = false) {
    if (!QuickCanvasOf(control)) {
        control.Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.GetDC()));
        return;
    }
    const TWeak<TControl> alive(&control);
    const TLoan loan(control, bitmap, paintingOutside);
    // Under `qfClipByRects` the control paints once for each rectangle of the region, with the
    // clip cut down to it: an L made of two rectangles gives up to two calls. Otherwise a single
    // call serves the whole clip. `needed` must already be in the control's own coordinates.
    if (!needed || !GetQuickFlags(control).Has(qfClipByRects)) return control.Paint();
    for (const TRect& rect : needed->Rects())
        if (const TViewport view(bitmap, {}, rect); view && alive) control.Paint();
}

void PaintContents(TWinControl& control, TDIB& bitmap, TNeededPart needed);

void PaintItemWithAlpha(TControl& control, TPaintItemKind kind, TDIB& bitmap, TNeededPart needed) {
    const auto paint = [&](TDIB& target) {
        if (kind == pkChildWindow)
            PaintContents(*control.AsWinControl(), target, needed);
        else
            RunPaint(control, target, needed, kind == pkOwnOutside);
    };
    // A window's own items fade with the window as a whole.
    const int alpha = kind == pkOwnBackground || kind == pkOwnOutside ? FullOpacity : control.PaintAlpha();
    if (alpha >= FullOpacity) return paint(bitmap);
    if (alpha <= 0) return;

    // The layer starts as a copy of what lies behind the control. A pixel that the control leaves
    // alone is then the same on both sides of the cross-fade and does not change.
    const TRect area = bitmap.GetClipRect();
    const TBuffer layer(area);
    bitmap.CopyRectTo(layer.Bitmap(), area.Left, area.Top, area);
    paint(layer.Bitmap());
    layer.Bitmap().CompositeRectTo(bitmap, area.Left, area.Top, area, -alpha);
}

void PaintItem(const TQuickPaintItem& item, TDIB& bitmap, TNeededPart needed) {
    // The list holds weak references, so an item's control may be gone by now.
    if (!item.Control || item.Control->IsDestroying() || !bitmap.IntersectsClip(item.Visible.ClipBox)) return;

    TVisiblePart part{item.Visible.ClipBox};
    if (needed || item.Visible.ClipRgn) {
        // Everything here is still in the coordinates of the list's owner; the shift to the item's
        // own comes only after the cutting. If no region is involved, the box alone does, and the
        // bitmap's clip narrows it.
        TRegion region(part.ClipBox.Clipped(bitmap.GetClipRect()));
        if (needed) region.Intersect(*needed);
        if (item.Visible.ClipRgn) region.Intersect(*item.Visible.ClipRgn);
        part = TVisiblePart::Of(std::move(region));
    }
    // With an offset of (10, 5), a part from (10, 5) to (60, 25) becomes (0, 0) to (50, 20). The
    // region is moved in place, and the pointer to it holds as long as `part` does.
    if (const TViewport view{bitmap, item.Offset, part.ClipBox.Moved(-item.Offset)})
        PaintItemWithAlpha(*item.Control, item.Kind, bitmap,
                           part.ClipRgn ? &part.ClipRgn->Move(-item.Offset) : nullptr);
}

std::vector<TWeak<TControl>> VisibleGraphics(const TWinControl& control, const TRect& clip) {
    // Weak references, because painting one child may destroy another. The order is back to front,
    // as the children are painted.
    std::vector<TWeak<TControl>> children;
    for (TControl* child : control.GraphicControls())
        if (child->Visible() && child->BoundsRect().Intersects(clip)) children.emplace_back(child);
    return children;
}

void PaintContents(TWinControl& control, TDIB& bitmap, TNeededPart needed) {
    const TWeak<TWinControl> alive(&control);
    const TQuickPaintList* list = PaintListOf(control);
    if (list && !control.ControlState().Has(csPaintCopy)) {
        // The list is front to back, so it is walked from its end: three items are painted as 2,
        // 1, 0. `alive` is tested before each step, since the list belongs to the control and must
        // not be touched once that is gone.
        for (size_t i = list->Items().size(); alive && i-- > 0;) PaintItem(list->Items()[i], bitmap, needed);
        return;
    }
    // Collected before the control paints itself, as its `Paint` may change or destroy the
    // children.
    const auto children = VisibleGraphics(control, bitmap.GetClipRect());
    if (!GetQuickFlags(control).Has(qfNoOwnPaint)) RunPaint(control, bitmap, needed);
    for (const TWeak<TControl>& child : children) {
        if (!child) continue;
        // `PaintQuickGraphic` takes the bitmap from `LParam` and paints into it directly, with the
        // origin already on the child.
        if (const TViewport view{bitmap, child->BoundsRect().TopLeft(), GetLocalRect(*child)})
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.GetDC()), reinterpret_cast<LPARAM>(&bitmap));
    }
}

/// Keeps the lists as they are meanwhile: a control may change or invalidate anything while it paints.
void PaintTree(TWinControl& control, TDIB& bitmap, TNeededPart needed) {
    const TWeak<TWinControl> root(&FindPaintRoot(control));
    // The root's list is the one to renew, even when painting starts further down, because the
    // lists below are built along with it.
    EnsurePaintList(*root);
    TQuickPaintList* list = PaintListOf(*root);
    if (list) list->BeginWalk();
    const TFinally endWalk = [&] {
        // The walk is counted on the root's list, so it can only be ended while the root still
        // exists.
        if (list && root) list->EndWalk();
    };
    PaintContents(control, bitmap, needed);
}

void PaintUnbuffered(TWinControl& control, HDC dc) {
    const TWeak<TWinControl> alive(&control);
    {
        // The children's areas are cut out so that the background does not flash beneath them. The
        // scope puts the clip back before `PaintControls`, which would otherwise be unable to draw
        // in those areas.
        const TSavedDC saved(dc);
        for (const TControl* child : VisibleGraphics(control, ClipBoxOf(dc)))
            if (const TRect& r = child->BoundsRect(); child->ControlStyle().HasAny({csOpaque, csQuickTransparent}))
                ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        if (!ClipBoxOf(dc).IsEmpty()) control.PaintWindow(dc);
    }
    if (alive) control.PaintControls(dc);
}

void PaintToDC(TWinControl& control, HDC dc, const TRect& area, TNeededPart needed) {
    if (area.IsEmpty() || control.IsDestroying()) return;
    if (!GetQuickFlags(control).Has(qfNoFlicker) && !PaintListOf(control)) return PaintUnbuffered(control, dc);

    const TSavedDC saved(dc);
    EnsurePaintList(control);
    if (const TQuickPaintList* list = PaintListOf(control); list && list->BaseClipRgn()) {
        // The list's region counts from the control's origin, but a clip region is in device
        // units. If logical (0, 0) lies at device (8, 30), the region moves by (8, 30). The clip
        // must last until `CopyTo`, so that the copy leaves windows that paint themselves
        // untouched.
        POINT origin{};
        LPtoDP(dc, &origin, 1);
        ExtSelectClipRgn(dc, TRegion(*list->BaseClipRgn()).Move(ToPoint(origin)).Handle(), RGN_AND);
    }
    const TBuffer buffer(area);
    PaintTree(control, buffer.Bitmap(), needed);
    buffer.CopyTo(dc);
}

/// Controls count on 32 bits and a device context. A bitmap that lacks either is painted through one that has both.
void PaintAt(TDIB& bitmap, TPoint offset, const TRect& clip, auto paint) {
    if (bitmap.GetDC() && bitmap.BitCount() == 32) {
        if (const TViewport view{bitmap, offset, clip}) paint(bitmap);
        return;
    }
    // `area` is in the bitmap's coordinates and `own` in the control's. With an offset of (20, 10)
    // and a clip of 50 by 40, `area` runs from (20, 10) to (70, 50); if the bitmap's clip ends at
    // x = 60, `own` is (0, 0) to (40, 40).
    TRect area = clip.Moved(offset);
    if (!bitmap.ClipRect(area)) return;
    const TRect own = area.Moved(-offset);
    const TBuffer buffer(own);
    // What the bitmap holds goes in first, so that places the control does not paint come back
    // unchanged.
    bitmap.CopyRectTo(buffer.Bitmap(), own.Left, own.Top, area);
    paint(buffer.Bitmap());
    buffer.Bitmap().CopyRectTo(bitmap, area.Left, area.Top, own);
}

void PaintRootAt(TWinControl& root, TDIB& bitmap, TPoint offset) {
    if (root.IsDestroying()) return;
    PaintAt(bitmap, offset, root.GetRect_Outside(), [&](TDIB& target) { PaintTree(root, target, nullptr); });
}

} // namespace

void PaintQuickWindow(TWinControl& control, const TMessage& message) {
    if (const auto dc = reinterpret_cast<HDC>(message.WParam)) return PaintToDC(control, dc, ClipBoxOf(dc), nullptr);

    const HWND window = control.WindowHandle();
    if (!window) return;
    if (IsPaintedByRoot(control)) {
        // Without this the area would stay invalid, and Windows would go on sending WM_PAINT for
        // it.
        RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
        return;
    }
    // Must come before `BeginPaint`, which empties the update region.
    const TRegion update = TRegion::UpdateRegionOf(window);
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    const TFinally endPaint = [&] { EndPaint(window, &paint); };
    // Painting the frame or erasing may have invalidated more since the region was read.
    const bool useRegion = !update.IsRectangle() && update.Bounds() == ToRect(paint.rcPaint);
    if (dc) PaintToDC(control, dc, ToRect(paint.rcPaint), useRegion ? &update : nullptr);
}

void PaintQuickWindow(TWinControl& control, TDIB& bitmap) {
    PaintRootAt(control, bitmap, {});
}

void PaintQuickGraphic(TControl& control, const TMessage& message) {
    const auto dc = reinterpret_cast<HDC>(message.WParam);
    if (!dc || control.IsDestroying()) return;
    const TQuickFlags flags = GetQuickFlags(control);
    if (!flags.Has(qfNoFlicker)) {
        const TCanvasBinding binding(*control.Canvas(), dc);
        return control.Paint();
    }

    TDIB* given = message.LParamAs<TDIB>();
    const auto needed = flags.Has(qfClipByRects) ? GetDCClipRgn(dc, {}, !given) : std::nullopt;
    const auto paint = [&](TDIB& bitmap) { RunPaint(control, bitmap, needed ? &*needed : nullptr); };
    if (given) return PaintAt(*given, {}, GetLocalRect(control), paint);

    // No bitmap was handed over, so the control gets a buffer of its own, no larger than what the
    // device context can show.
    const TRect area = ClipBoxOf(dc).Clipped(GetLocalRect(control));
    if (area.IsEmpty()) return;
    const TBuffer buffer(area);
    if (TWinControl* parent = control.Parent(); parent && flags.Has(qfTransparent)) {
        TDIB& bitmap = buffer.Bitmap();
        bitmap.FillRect(area, ToARGB(parent->GetBackColor()));
        // Puts the origin on the parent's corner, so that the parent draws in its own coordinates:
        // for a control at (30, 40) it moves by (-30, -40). The view ends with this block, and the
        // control then paints from its own corner again.
        const TViewport view(bitmap, -control.BoundsRect().TopLeft(), control.BoundsRect());
        parent->PaintWindow(bitmap.GetDC());
    }
    paint(buffer.Bitmap());
    buffer.CopyTo(dc);
}

void PaintGraphicToDIB(TControl& control, TDIB& bitmap, int x, int y) {
    if (!QuickCanvasOf(control)) return;
    const TWeak<TControl> alive(&control);
    // The control can tell from this state that it is painting a copy. It is taken back even if
    // `Paint` throws, unless the control is gone.
    control.ControlState().Include(csPaintCopy);
    const TFinally done = [&alive] {
        if (alive) alive->ControlState().Exclude(csPaintCopy);
    };
    PaintAt(bitmap, {x, y}, control.GetRect_Outside(), [&](TDIB& target) { RunPaint(control, target, nullptr); });
}

void PaintWindowToDIB(TControl& control, TDIB& bitmap, int x, int y) {
    // Gathers the control's place in its root. For a control at (100, 50) that is wanted at (0,
    // 0), the root is painted at (-100, -50). A windowless control without a parent has no root,
    // and nothing is drawn.
    TPoint offset;
    TWinControl* window = control.AsWinControl();
    if (TWinControl* root = window ? &FindPaintRoot(*window, offset) : GetParentPaintRoot(control, offset))
        PaintRootAt(*root, bitmap, TPoint{x, y} - offset);
}

} // namespace kestrin
