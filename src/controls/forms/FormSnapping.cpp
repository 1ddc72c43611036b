/*
 * Takes the bounds proposed for a form and changes them in place to those where it comes to rest.
 * Limits, attraction and grid are applied in that order to the same rectangle. The set of dragged
 * edges steers each step: a dragged edge moves while the opposite one stays, and with no edges
 * only attraction has an effect, shifting the rectangle as a whole. Coordinates are those of the
 * parent's client area, or of the screen for a form without a parent.
 */
#include "controls/forms/FormSnapping.h"

#include "base/windows/WinTools.h"
#include "controls/forms/Borders.h"
#include "forms/application/Application.h"
#include "forms/application/Screen.h"

namespace kestrin {
namespace {

// Beyond the reach of a target, yet small enough that the distance from -FarAway to FarAway still
// fits an int.
constexpr int FarAway = 0x3FFFFFFF;

// The edge opposite the dragged one is the anchor. From 100 to 300, a width of 180 dragged at the
// left gives 120 to 300. Without a left or right edge nothing changes.
void SetWidthAt(TFormEdges edges, TRect& rect, int width) {
    if (edges.Has(feLeft)) rect.Left = rect.Right - width;
    if (edges.Has(feRight)) rect.Right = rect.Left + width;
}

void SetHeightAt(TFormEdges edges, TRect& rect, int height) {
    if (edges.Has(feTop)) rect.Top = rect.Bottom - height;
    if (edges.Has(feBottom)) rect.Bottom = rect.Top + height;
}

void ApplyLimits(const TCustomWPForm& form, TFormEdges edges, TRect& rect) {
    if (form.IsWidthFixed() && form.IsHeightFixed()) return;
    // The least is the caption size, so this step alone lets a form go below the minimum in
    // `MinMax`; `ApplyGrid` raises it again.
    const TPoint least = BorderSize(form.NCBorder()) + form.CaptionSize;
    const TPoint most = BorderSize(form.NCBorder()) + form.MinMax().BottomRight();
    SetWidthAt(edges, rect, Clamp(rect.Width(), least.X, most.X));
    SetHeightAt(edges, rect, Clamp(rect.Height(), least.Y, most.Y));
}

/// The other forms that it can dock against, and four slabs that wall its area in.
std::vector<TRect> SnapTargets(const TCustomWPForm& form, const TRect& rect) {
    std::vector<TRect> targets;
    for (TCustomForm* candidate : Screen().Forms()) {
        const auto* other = dynamic_cast<TCustomWPForm*>(candidate);
        // The same parent is required because bounds can only be compared within the same
        // coordinates.
        if (other && other != &form && other->Owner() == &Application() && other->Visible() && other->ScreenSnap() &&
            !other->Maximized() && other->Parent() == form.Parent() && other->ParentWindow() == form.ParentWindow())
            targets.push_back(other->BoundsRect());
    }
    const TRect area = form.Parent() ? form.Parent()->ClientRect() : Screen().MonitorFromRect(rect).WorkareaRect;
    const TRect all = area.Inflated(FarAway / 2);
    // The inner side of each slab lies on a border of the area, so the form is drawn to that
    // border as to a neighbour. The slabs overlap in the corners.
    targets.insert(targets.end(), {{all.Left, all.Top, area.Left, all.Bottom},
                                   {all.Left, all.Top, all.Right, area.Top},
                                   {area.Right, all.Top, all.Right, all.Bottom},
                                   {all.Left, area.Bottom, all.Right, all.Bottom}});
    return targets;
}

void ApplyAttraction(const TCustomWPForm& form, TFormEdges edges, TRect& rect) {
    TRect probe = rect;
    // An edge that stays where it is must not pull the one opposite.
    if (edges.Has(feLeft)) probe.Right = FarAway;
    if (edges.Has(feRight)) probe.Left = -FarAway;
    if (edges.Has(feTop)) probe.Bottom = FarAway;
    if (edges.Has(feBottom)) probe.Top = -FarAway;

    // Snapping works on a copy, because the far values put into the probe must not reach the
    // result.
    TRect snapped = probe;
    int dx = form.SnapBuffer();
    int dy = form.SnapBuffer();
    for (const TRect& target : SnapTargets(form, rect)) SnapRectToRect(snapped, probe, target, dx, dy);

    if (edges.IsEmpty()) rect = snapped;
    // An axis with a grid step above 1 skips attraction while sizing, as the grid decides that
    // size.
    if (form.SizingSnap.X <= 1 && edges.Has(feLeft)) rect.Left = snapped.Left;
    if (form.SizingSnap.X <= 1 && edges.Has(feRight)) rect.Right = snapped.Right;
    if (form.SizingSnap.Y <= 1 && edges.Has(feTop)) rect.Top = snapped.Top;
    if (form.SizingSnap.Y <= 1 && edges.Has(feBottom)) rect.Bottom = snapped.Bottom;
}

// Rounds to the nearest step from the base, and never below the base. With base 300 and step 10,
// size 327 gives an extra of 32, cut to 30, so 330; size 324 gives 320. Size 280 gives a negative
// extra, so 300. A step of 0 counts as 1, which avoids a division by zero.
int NearestOnGrid(int size, int base, int step) {
    step = std::max(step, 1);
    const int extra = step / 2 + size - base;
    return base + std::max(extra - extra % step, 0);
}

void ApplyGrid(const TCustomWPForm& form, TFormEdges edges, TRect& rect) {
    const TPoint base = BorderSize(form.NCBorder()) + form.MinMax().TopLeft();
    SetWidthAt(edges, rect, NearestOnGrid(rect.Width(), base.X, form.SizingSnap.X));
    SetHeightAt(edges, rect, NearestOnGrid(rect.Height(), base.Y, form.SizingSnap.Y));
}

} // namespace

TFormEdges EdgesOfSizingCode(int code) {
    switch (code) {
    case WMSZ_LEFT: return feLeft;
    case WMSZ_RIGHT: return feRight;
    case WMSZ_TOP: return feTop;
    case WMSZ_TOPLEFT: return {feTop, feLeft};
    case WMSZ_TOPRIGHT: return {feTop, feRight};
    case WMSZ_BOTTOM: return feBottom;
    case WMSZ_BOTTOMLEFT: return {feBottom, feLeft};
    case WMSZ_BOTTOMRIGHT: return {feBottom, feRight};
    default: return {};
    }
}

void SnapSizingRect(const TCustomWPForm& form, TFormEdges edges, TRect& rect) {
    ApplyLimits(form, edges, rect);
    if (form.ScreenSnap() && !IsKeyDown(VK_MENU)) ApplyAttraction(form, edges, rect);
    // Last, so that the dragged size ends on the grid whatever the steps before made of it.
    ApplyGrid(form, edges, rect);
}

// Without edges the size helpers do nothing, so only the pull of neighbours and the work area can
// change the position.
void SnapMovePosition(const TCustomWPForm& form, TPoint& position) {
    TRect rect = TRect::Bounds(position.X, position.Y, form.Width(), form.Height());
    SnapSizingRect(form, {}, rect);
    position = rect.TopLeft();
}

// With monitors of different heights or offsets, the box also covers places that no monitor shows.
TRect DesktopWorkArea() {
    TRect area = Screen().WorkAreaRect();
    for (const TMonitor& monitor : Screen().Monitors()) area = area.United(monitor.WorkareaRect);
    return area;
}

} // namespace kestrin
