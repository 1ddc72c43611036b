/*
 * Plays the window for an editor core: mouse input goes straight to the core, and what the core
 * asks of its surface is recorded or done on a bitmap. Invalid areas collect in FInvalid until
 * Repaint paints them, so a test can see both how much was painted and, through ScreenIsCurrent,
 * whether anything was missed. The scrollers pass every change through Show, which keeps the range
 * within its limits and tells the view.
 */
#include "support/TestEditor.h"

#include "editor/ZoneGrids.h"

#include <cstring>

namespace kestrin {

void TTestEditor::TScroller::SetLimits(TSpan limits, TSpan moveRange, double shortestLength) {
    FLimits = limits;
    FMoveRange = moveRange;
    FShortest = shortestLength;
    // Shows the same range again, to bring it within the new limits.
    Show(FRange);
}

void TTestEditor::TScroller::ZoomAt(double factor, double anchor) {
    const double length = std::max(FRange.Length * factor, FShortest);
    // Keeps the point at the anchor in place: start 0.2, length 0.4, factor 0.5 and anchor 0.5
    // give start 0.3 and length 0.2, with 0.4 still in the middle.
    Show({FRange.Start + (FRange.Length - length) * Clamp(anchor, 0, 1), length});
}

void TTestEditor::TScroller::Show(TSpan range) {
    range.Length = Clamp(range.Length, FShortest, FLimits.Length);
    // The length is clamped first, as the last possible start depends on it.
    range.Start = Clamp(range.Start, FLimits.Start, FLimits.End() - range.Length);
    // Stored before the view is told, so that the view reads the new range. An unchanged range is
    // not reported.
    const TSpan old = std::exchange(FRange, range);
    if (old.Start != range.Start || old.Length != range.Length) FOwner.Core.View.ScrollerChanged(FAxis);
}

TTestEditor::TTestEditor(TSize size, float scale) : Screen(size.Width, size.Height) {
    OnBeginUpdate = [this](TObject*, TMEUpdate) { ++OpenBrackets; };
    OnEndUpdate = [this](TObject*, TMEUpdate) { --OpenBrackets; };
    OnShowHint = [this](TObject*, const TString& text) { Hint = text; };
    Core.Colors.BaseColor = TColor(0xADA89F);
    Core.Viewport.Size = size;
    Core.Viewport.DisplayScale = scale;
    const int margin = Core.Viewport.Scale(6);
    Core.Viewport.VisMargins = {margin, margin, margin, margin};
}

void TTestEditor::UseKeyGrid() {
    SetZoneGrids(Core, mcKey);
}

void TTestEditor::UseVelocityGrid() {
    SetZoneGrids(Core, mcVelocity);
}

void TTestEditor::Drag(TPoint from, TPoint to, TMouseButton button, TShiftState shift) {
    Core.MouseDown(button, shift, from);
    if (to != from) Core.MouseMove(shift, to);
    Core.MouseUp(shift);
}

void TTestEditor::InvalidateDisplay(const TRect& area) {
    ++DisplayInvalidations;
    const TRect visible = area.Clipped(Screen.GetBoundsRect());
    // Drops the areas that the new one covers; the new one is itself left out if an old one covers
    // it.
    std::erase_if(FInvalid, [&](const TRect& old) { return visible.Encloses(old); });
    const bool covered = std::ranges::any_of(FInvalid, [&](const TRect& old) { return old.Encloses(visible); });
    if (!visible.IsEmpty() && !covered) FInvalid.push_back(visible);
}

int TTestEditor::Repaint() {
    int pixels = 0;
    // Emptied before painting, so that areas invalidated meanwhile wait for the next repaint.
    for (const TRect& area : std::exchange(FInvalid, {})) {
        const TClipScope clip(Screen, area);
        Core.Display.Paint(Screen);
        pixels += area.Width() * area.Height();
    }
    return pixels;
}

bool TTestEditor::ScreenIsCurrent() {
    Repaint();
    TDIB fresh(Screen.Width(), Screen.Height());
    Core.Display.Paint(fresh);
    for (int y = 0; y < Screen.Height(); ++y)
        if (std::memcmp(fresh.ScanLine(y), Screen.ScanLine(y), size_t{4} * Screen.Width()) != 0) return false;
    return true;
}

void TTestEditor::ScrollDisplay(int dx) {
    const TRect all = Screen.GetBoundsRect();
    // Copies from a duplicate, as source and target overlap.
    TDIB::CreateCopy(Screen, true)->CopyRectTo(Screen, dx, 0, all);
    // Areas still to be painted move along with their pixels.
    for (TRect& area : FInvalid) area = area.Moved(dx, 0).Clipped(all);
    InvalidateDisplay(dx > 0 ? TRect{0, 0, dx, all.Bottom} : TRect{all.Right + dx, 0, all.Right, all.Bottom});
}

void TTestEditor::BeginHiddenDrag(TPoint position, TShiftState) {
    CursorHidden = true;
    Pointer = FHiddenAt = position;
}

THiddenMove TTestEditor::HiddenDragDelta(TPoint position) {
    // Each move counts from the one before, not from the start of the drag. Going from (10, 10) to
    // (13, 6) gives 3 and 4, as up is positive.
    const TPoint moved = position - std::exchange(FHiddenAt, position);
    return {moved.X, -moved.Y};
}

void TTestEditor::EndHiddenDrag(std::optional<TPoint> position) {
    if (std::exchange(CursorHidden, false) && position) Pointer = *position;
}

void TTestEditor::OpenPointMenu(TPoint) {
    if (const auto action = DuringPointMenu) action();
}

} // namespace kestrin
