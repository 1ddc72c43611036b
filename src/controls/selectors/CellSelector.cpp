/*
 * Turns clicks, drags and wheel turns into a selected value on a grid of cells. Input goes through
 * TrackPointer or the wheel handler to SetValueEx, which stores the value, starts the fade or
 * switches the highlight at once, and then notifies. UpdateLayout must run after a change of size
 * or options, since FMax and the kept cells derive from them. Handlers may destroy the control, so
 * code that goes on after calling out checks a TWeak first.
 */
#include "controls/selectors/CellSelector.h"

#include "base/Animation.h"
#include "controls/core/ControlRoutines.h"
#include "forms/application/Application.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

constexpr int RiseMs = 150, FallMs = 450;
constexpr double Settled = 0x1p-11;

float Approach(float level, float target) {
    const double distance = (double{level} - target) * AnimDecay(target > level ? RiseMs : FallMs);
    // Within 1/2048 the target itself is returned; AnimTick compares for equality and would
    // otherwise not see the cell arrive.
    return std::abs(distance) <= Settled ? target : float(target + distance);
}

} // namespace

TNoPaintSelector::TNoPaintSelector(TComponent* owner) : TCustomSelector(owner) {
    TNoPaintSelector::UpdateLayout();
}

void TNoPaintSelector::SetNumCols(int count) {
    FNumCols = std::max(count, 1);
    UpdateLayout();
}

void TNoPaintSelector::SetNumRows(int count) {
    FNumRows = std::max(count, 1);
    UpdateLayout();
}

void TNoPaintSelector::Loaded() {
    TCustomSelector::Loaded();
    UpdateLayout();
}

TCellGrid TNoPaintSelector::Grid() const {
    return {Width(), Height(), FNumCols, FNumRows, FOptions.Has(seAltOrder), FOptions.Has(seMustFit)};
}

void TNoPaintSelector::UpdateLayout() {
    // The default 3 by 3 grid gives 8, as cells count from 0. The product is taken in 64 bits
    // because two large counts overflow an int.
    if (!FOptions.Has(seNoAutoMax)) FMax = SaturateToInt(int64_t{FNumCols} * FNumRows - 1);
    if (FOptions.HasAny({seAnimate, seCacheCellRect})) {
        // A range may reach far beyond the grid, up to the largest number: only the grid's cells can show.
        const int64_t cells = std::min(int64_t{FMax} + 1, int64_t{FNumCols} * FNumRows);
        FCells.clear();
        // The rebuilt cells start at their final levels, 1 for the selected one and 0 for the
        // rest, which cuts short a running fade.
        for (int64_t i = 0; i < cells; ++i) FCells.push_back({CalcCellRect(int(i)), float(i == FValue)});
    }
    Invalidate();
}

int TNoPaintSelector::CellAtPoint(int x, int y) const {
    if (FCells.empty()) return Grid().CellAt({x, y});
    // Clamping gives a point outside the control the nearest cell, but pixels left over by the
    // division still belong to none: at width 101, three columns of 33 end at 99, so x = 100
    // yields NoCell.
    const TPoint inside{Clamp(x, 0, Width() - 1), Clamp(y, 0, Height() - 1)};
    const auto found = std::ranges::find_if(FCells, [&](const TCellInfo& cell) { return cell.Rect.Contains(inside); });
    return found == FCells.end() ? NoCell : int(found - FCells.begin());
}

TCellInfo TNoPaintSelector::GetCellInfo(int index) const {
    return HasCell(index) ? FCells[index] : TCellInfo{CalcCellRect(index), float(index == FValue)};
}

void TNoPaintSelector::InvalidateCell(int index) {
    if (FOptions.Has(seMultiImage))
        Invalidate();
    else
        InvalidateRect(GetCellRect(index));
}

void TNoPaintSelector::SetCellLevel(int index, float level) {
    if (HasCell(index)) FCells[index].CellValue = level;
    InvalidateCell(index);
}

void TNoPaintSelector::SetValueEx(int value, bool notify) {
    const int64_t count = int64_t{FMax} - FMin + 1;
    if (!FOptions.Has(seEndless))
        value = Clamp(value, FMin, FMax);
    else
        value = count > 0 ? int(FMin + ((int64_t{value} - FMin) % count + count) % count) : FValue;
    if (value == FValue) return;

    const bool animate = FOptions.Has(seAnimate) && !FCells.empty() && !IsNotShowing() && FancyAnimations() >= 1;
    // FValue must change before the animation starts, because AnimTick takes each cell's target
    // from it.
    const int old = std::exchange(FValue, value);
    if (!animate || !StartAnimation(Method<&TNoPaintSelector::AnimTick>(this), true)) {
        SetCellLevel(old, 0);
        SetCellLevel(value, 1);
    }
    // This comes last, since the handler may destroy the control.
    if (notify) OnChange(this);
}

void TNoPaintSelector::AnimTick() {
    bool moved = false;
    // Every kept cell is visited, not just two, as quick changes of value can leave several fading
    // at once. The pass that finds none to move ends the animation.
    for (int i = 0; HasCell(i); ++i) {
        TCellInfo& cell = FCells[i];
        if (const auto target = float(i == FValue); cell.CellValue != target) {
            cell.CellValue = Approach(cell.CellValue, target);
            InvalidateRect(cell.Rect);
            moved = true;
        }
    }
    if (!moved) StopAnimation(Method<&TNoPaintSelector::AnimTick>(this));
}

void TNoPaintSelector::ShowCellHint(int index) {
    const auto hasLine = [&](int line) { return line >= 0 && size_t(line) < FHints.size(); };
    const int line = Clamp(index, FMin, FMax);
    if (hasLine(index) && hasLine(line))
        Application().DirectHint(this, GetLongHint(Hint().empty() ? FHints[line] : Hint() + u": " + FHints[line]));
}

void TNoPaintSelector::TrackPointer(int x, int y, bool select) {
    int index = CellAtPoint(x, y);
    if (index == NoCell) return;
    const TWeak<TControl> alive(this);
    ShowCellHint(index);
    if (!alive || !select) return;
    // With just two values a press anywhere flips them, even on the cell already selected.
    if (Toggles()) index = FValue == FMin ? FMax : FMin;
    // Cells beyond the range are ignored here; SetValueEx would clamp or wrap them to another
    // value.
    if (FMin <= index && index <= FMax) SetValueEx(index, true);
}

void TNoPaintSelector::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TControl> alive(this);
    TCustomSelector::MouseDown(button, shift, x, y);
    if (!alive || (button == mbRight && PopupMenu())) return;
    if ((button == mbMiddle || shift.Has(ssAlt)) && FDefaultValue != NoDefault) {
        ResetToDefault();
        // The reset completes the click by itself: the release is played at once and the capture
        // dropped, so later moves select nothing.
        if (alive) MouseUp(button, shift, x, y);
        if (alive) SetMouseCapture(false);
        return;
    }
    TrackPointer(x, y, true);
    if (alive && button != mbLeft) SetQuickCapture(*this);
}

void TNoPaintSelector::MouseMove(TShiftState shift, int x, int y) {
    const TWeak<TControl> alive(this);
    const bool slides = FOptions.Has(seCanSlide);
    // Without seCanSlide a range of two values ignores moves, because Toggles would flip the value
    // on each of them.
    if (slides || int64_t{FMax} - FMin >= 2) TrackPointer(x, y, MouseCapture() && (slides || shift.Has(ssRight)));
    if (alive) TCustomSelector::MouseMove(shift, x, y);
}

void TNoPaintSelector::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    ReleaseQuickCapture(*this);
    TCustomSelector::MouseUp(button, shift, x, y);
}

bool TNoPaintSelector::DoMouseWheel(TShiftState shift, int delta, TPoint) {
    if (GetCapture()) return true;
    const TWeak<TControl> alive(this);
    // Only the sign of delta counts: from value 5, a positive delta with Shift held asks for 3.
    const int step = (delta < 0 ? -1 : 1) * (shift.Has(ssShift) ? 2 : 1);
    SetValueEx(SaturateToInt(int64_t{FValue} - step), true);
    if (alive) OnRelease(this);
    return true;
}

TPaintBoxSelector::TPaintBoxSelector(TComponent* owner) : TNoPaintSelector(owner) {
    SetQuickFlags(QuickFlags().With({qfNoFlicker, qfClipByRects, qfKeepDC}));
    Canvas()->FreeUnusedResources();
    NeedQuickFont();
}

void TPaintBoxSelector::Resize() {
    const TWeak<TControl> alive(this);
    TNoPaintSelector::Resize();
    // Kept rectangles depend on the control's size.
    if (alive) UpdateLayout();
}

void TPaintBoxSelector::Paint() {
    if (!DIB()) return;
    OnPaint(this);
    if (!OnPaintCell) return;
    const auto paintCell = [&](int index) {
        const TCellInfo cell = GetCellInfo(index);
        OnPaintCell(this, index, cell.CellValue, cell.Rect);
    };
    // The counter is 64 bits wide because an int could not pass an FMax of the largest int, and
    // the loop would not end.
    for (int64_t i = FMin; i <= FMax; ++i)
        if (i != FValue) paintCell(int(i));
    paintCell(FValue);
}

} // namespace kestrin
