// The panel's scrolling of its children, and its two scrollers.
#include "controls/panels/VectorPanelShared.h"

#include "base/Animation.h"
#include "base/windows/WinTools.h"
#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintRoots.h"
#include "controls/forms/VectorForm.h"
#include "controls/frames/ArrowGlyph.h"
#include "forms/application/Form.h"
#include "forms/controls/ControlTools.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

using namespace vector_panel;

// Scrolling

void TCustomVectorPanel::SetScrollOptions(TQuickScrollBoxOptions options) {
    // Equal options return early, so setting them again costs no layout or repaint.
    if (std::exchange(FScrollOptions, options) == options) return;
    UpdateColors();
    Realign();
    Invalidate();
}

bool TCustomVectorPanel::IsScroller(const TControl* control) const {
    // Null is ruled out first, since an axis without a scroller holds null as well and would match
    // it.
    return control && (control == FAxes[trHorizontal].Scroller.Get() || control == FAxes[trVertical].Scroller.Get());
}

// Stores the content size of an axis and keeps its scroller in step: a negative size means no
// scroller, zero or more creates one or updates its range.
void TCustomVectorPanel::SetMax(TTrackBarOrientation axis, int size) {
    TAxis& state = FAxes[axis];
    if (std::exchange(state.Max, size) == size) return;
    if (size < 0) {
        if (TNumBar* scroller = state.Scroller.Get()) {
            // The scroller returns to 0 while it is still registered, so ScrollerMoved can find
            // its axis and bring the content back. It is unregistered before Free, so no other
            // method picks it up while it is being destroyed.
            scroller->SetPositionEx(0, true, {});
            scroller->StopSmoothing(true);
            state.Scroller = nullptr;
            scroller->Free();
        }
    } else if (TNumBar* scroller = state.Scroller.Get()) {
        scroller->SetRange(0, size);
    } else {
        CreateScroller(axis);
    }
    Realign();
    // Linking follows Realign because that is where visibility is decided. A hidden or removed
    // partner is replaced by null.
    for (const TTrackBarOrientation each : BothAxes) {
        TNumBar* other = FAxes[1 - each].Scroller.Get();
        if (TNumBar* scroller = FAxes[each].Scroller.Get())
            scroller->SetLinkedNumBar(other && other->Visible() ? other : nullptr);
    }
}

// Builds the scroller of an axis from the stored state, so Max must be set beforehand, as SetMax
// does.
void TCustomVectorPanel::CreateScroller(TTrackBarOrientation axis) {
    TNumBar* scroller = Make<TQuickScrollBoxScroller>(this).release();
    FAxes[axis].Scroller = scroller;
    // Turns on painting outside the normal pass, which Paint uses to cover scrolled children with
    // the caption.
    SetQuickFlag(qfPaintOutside, true);
    scroller->ControlStyle().Include(csNoDesignVisible);
    scroller->SetNoScroll(true);
    scroller->SetOptions(scroller->Options().Without(nbHideArrows).With(nb1To1KnobWidth));
    scroller->SetSmoothingTime(ScrollerSmoothingTime);
    scroller->SetMoveSpeed(ScrollerMoveSpeed);
    if (Transparent()) scroller->SetSolidTransparent(true);
    if (axis == trVertical) scroller->SetOrientation(trVertical);
    scroller->SetParent(this);
    scroller->BringToFront();
    scroller->SetRange(0, FAxes[axis].Max);
    scroller->SetPositionEx(FAxes[axis].Pos, true, {});
    ApplyScrollerStyle(axis);
    // The handler is attached last, so setting the range and position above does not call
    // ScrollerMoved on a half-built scroller.
    scroller->OnChange = [this](TObject* sender) { ScrollerMoved(*static_cast<TNumBar*>(sender)); };
}

// Moves an axis through its scroller, which reports back to ScrollerMoved. Without a scroller the
// call does nothing, and positions out of range are clamped: 350 in a range of 0 to 300 becomes
// 300.
void TCustomVectorPanel::ScrollTo(TTrackBarOrientation axis, int position, TScrollFlags flags) {
    TNumBar* scroller = Scroller(axis);
    if (!scroller) return;
    // During loading the position is set at once, without smoothing or tracking.
    if (IsLoading()) flags = flags.Without({sfSmooth, sfTrack, sfEndMove});
    scroller->SetPositionEx(Clamp(position, scroller->Min(), scroller->Max()), true, flags);
}

// Takes a rectangle in content coordinates, so the view is moved by the scroll position before the
// two are compared.
void TCustomVectorPanel::ScrollInView(const TRect& rect) {
    const TRect view = GetViewRect();
    const TRect shown = view.Moved(HPos(), VPos());
    if (CanScroll(trHorizontal)) {
        if (rect.Left < shown.Left)
            ScrollTo(trHorizontal, rect.Left, {sfSmooth, sfInside});
        else if (rect.Right > shown.Right)
            ScrollTo(trHorizontal, std::min(rect.Right - shown.Width(), rect.Left - view.Left), {sfSmooth, sfInside});
    }
    if (CanScroll(trVertical)) {
        if (rect.Top < shown.Top)
            ScrollTo(trVertical, rect.Top, {sfSmooth, sfInside});
        else if (rect.Bottom > shown.Bottom)
            ScrollTo(trVertical, std::min(rect.Bottom - shown.Height(), rect.Top - view.Top), {sfSmooth, sfInside});
    }
}

void TCustomVectorPanel::StopScrollerSmoothing() {
    for (const TTrackBarOrientation axis : BothAxes)
        if (TNumBar* scroller = Scroller(axis)) scroller->StopSmoothing(true);
}

void TCustomVectorPanel::StopScrollerInertia() {
    // Without sbInertia the scrollers get an inertia time of 0 in ApplyScrollerPlace, so there is
    // nothing to stop.
    if (!Has(sbInertia)) return;
    for (const TTrackBarOrientation axis : BothAxes)
        if (TNumBar* scroller = Scroller(axis)) scroller->StopInertia();
}

bool TCustomVectorPanel::CanScroll(TTrackBarOrientation axis) const {
    const TNumBar* scroller = Scroller(axis);
    // A scroller also exists while the content fits, with an empty range, so its presence alone
    // does not mean that the axis can move.
    return scroller && scroller->MoveMin() < scroller->MoveMax();
}

// Brings the panel's content in line with a scroller that has moved. The offset is old minus new:
// going from 100 to 130 gives -30, and the content moves left.
void TCustomVectorPanel::ScrollerMoved(TNumBar& scroller) {
    const TTrackBarOrientation axis = &scroller == Scroller(trVertical) ? trVertical : trHorizontal;
    const TPoint old = ScrollPos();
    FAxes[axis].Pos = scroller.GetViewPosition();
    const int dx = old.X - HPos();
    const int dy = old.Y - VPos();
    if (dx == 0 && dy == 0) return;

    TRect rect = GetContentRect();
    int scrollers = 0;
    // ControlCount includes the scrollers, so they are counted here to tell whether there are
    // other children.
    for (const TTrackBarOrientation each : BothAxes) scrollers += Scroller(each) != nullptr;
    // Existing pixels can be moved only if the face looks the same everywhere and no child stands
    // still while the content scrolls; its image would be dragged along. Otherwise the area is
    // just invalidated.
    const bool repaint =
        Has(sbInvalidate) || !CanMovePixels() || (!Has(sbScrollChildren) && ControlCount() > scrollers);
    // Content shows through scrollers that are not opaque. Their area is therefore kept out of the
    // pixel move, and they are repainted afterwards over the new content.
    const bool coverScrollers = !repaint && !IsOpaqueScrollerStyle(FScrollerStyle);
    if (coverScrollers) rect = GetViewRect();
    ScrollQuickRect(*this, rect, dx, dy, repaint ? TScrollOptions{soOnlyInvalidate} : TScrollOptions{});
    if (Has(sbScrollChildren)) ScrollQuickChildren(*this, dx, dy, ChildMoveFlags);
    // The caption's strip covers scrolled children, and its edge reaches a little into the content.
    if (FCaptionRect.Height() > 0) InvalidateRect({0, 0, Width(), FCaptionRect.Bottom + 3 * Metrics().ThinLineWidth()});
    if (coverScrollers)
        for (const TTrackBarOrientation each : BothAxes)
            if (ScrollerShown(each)) Scroller(each)->Invalidate();
    ResetCursorPos();
}

bool TCustomVectorPanel::CanMovePixels() const {
    // A gradient face does not look the same when its pixels move.
    return FGradSource == clNone || FGradColor == FFaceColor;
}

// The area that scrolls: everything below the caption except opaque scrollers. Other styles lie
// over the content, so the area under them still belongs to it.
TRect TCustomVectorPanel::GetContentRect() const {
    TRect rect = GetLocalRect(*this);
    rect.Top = std::max(rect.Top, FCaptionRect.Bottom);
    if (IsOpaqueScrollerStyle(FScrollerStyle)) {
        if (ScrollerShown(trHorizontal)) rect.Bottom = Scroller(trHorizontal)->Top();
        if (ScrollerShown(trVertical)) rect.Right = Scroller(trVertical)->Left();
    }
    return rect;
}

// The area left free for content: unlike GetContentRect, it leaves out every shown scroller,
// whatever its style.
TRect TCustomVectorPanel::GetViewRect() const {
    TRect rect = GetLocalRect(*this);
    rect.Top = std::max(rect.Top, FCaptionRect.Bottom);
    if (ScrollerShown(trHorizontal)) {
        if (Has(sbReversedPosition))
            rect.Top = Scroller(trHorizontal)->BoundsRect().Bottom;
        else
            rect.Bottom = Scroller(trHorizontal)->Top();
    }
    if (ScrollerShown(trVertical)) {
        if (Has(sbReversedPosition))
            rect.Left = Scroller(trVertical)->BoundsRect().Right;
        else
            rect.Right = Scroller(trVertical)->Left();
    }
    return rect;
}

// The scrollers

void TCustomVectorPanel::SetScrollerSizes(int horizontal, int vertical) {
    FAxes[trHorizontal].Size = horizontal;
    FAxes[trVertical].Size = vertical;
    RestyleScrollers();
    Realign();
}

void TCustomVectorPanel::SetScrollerColor(TColor color) {
    FScrollerColor = color;
    RestyleScrollers();
}

void TCustomVectorPanel::SetScrollerBtnStyle(TBtnFrameStyle style) {
    FScrollerBtnStyle = style;
    RestyleScrollers();
    // The button style decides whether the scrollers overlap the border line, so their places have
    // to be worked out again.
    Realign();
}

void TCustomVectorPanel::SetScrollerStyle(TQuickScrollerStyle style) {
    FScrollerStyle = style;
    RestyleScrollers();
}

void TCustomVectorPanel::RestyleScrollers() {
    for (const TTrackBarOrientation axis : BothAxes) ApplyScrollerStyle(axis);
}

void TCustomVectorPanel::ApplyScrollerStyle(TTrackBarOrientation axis) {
    TNumBar* scroller = Scroller(axis);
    if (!scroller) return;
    const int own = FAxes[axis].Size;
    const int other = FAxes[1 - axis].Size;
    // The arrows take the other scroller's thickness, at least 4, or this one's own if the other
    // has none: 12 beside 16 gives 16. Unless sbPages is set, the next Realign replaces this
    // width.
    scroller->SetArrowsWidth(other > 0 ? std::max(other, 4) : own);
    scroller->SetBtnStyle(FScrollerBtnStyle);
    scroller->SetStyle(FScrollerStyle);
    scroller->SetOptions(scroller->Options().With(nbNotPressed, FScrollerBtnStyle == FS_ZorvFlat2));
    TColor color = ScrollerColor();
    if (FScrollerBtnStyle == FS_ZorvFlat2)
        color = ColorAddValue(color, static_cast<int>(MulDiv64(ColorLuma16(color), 192, 1 << 24)));
    scroller->SetColor(color);
}

// Works out bounds and ranges for both scrollers without touching them; ApplyScrollerPlace puts
// the result into effect.
std::array<TCustomVectorPanel::TScrollerPlace, 2> TCustomVectorPanel::PlaceScrollers() const {
    const TRect client = GetClientRect();
    TRect r = client;
    const int edge =
        FScrollerBtnStyle == FS_VectorTransparent || FScrollerBtnStyle == FS_Transparent ? 0 : Metrics().LineWidth();
    // On a bordered panel the scrollers grow outwards by one line, so their own frame falls on the
    // border. The two transparent button styles use no such overlap.
    if (FBorderStyle != bsNone) r = r.Inflated(edge);
    const bool reversed = Has(sbReversedPosition);

    std::array<TScrollerPlace, 2> places;
    TScrollerPlace& horizontal = places[trHorizontal];
    TScrollerPlace& vertical = places[trVertical];
    int horizontalTop = client.Bottom;
    int verticalLeft = client.Right;
    // Each scroller takes room from the other, so a second round corrects the first. Take a plain
    // 200 by 100 client, thickness 16 and maxima of 190 and 150. At first the horizontal range is
    // -10 and the vertical one 50. The vertical scroller then starts at 184, so the second round
    // gives 190 - 184 = 6 and 150 - 84 = 66, and both are needed.
    for (int round = 0; round < 2; ++round) {
        if (Scroller(trHorizontal)) {
            // At least 4 thick, but no more than the height left below the caption. A size of 0
            // still gets a place, though ApplyScrollerPlace hides that scroller.
            const int size =
                std::min(std::max(FAxes[trHorizontal].Size, 4), std::max(Height() - FCaptionRect.Bottom, 0));
            const int top = reversed ? std::max(FCaptionRect.Bottom, r.Top) : r.Bottom - size;
            horizontal.Bounds = TRect::Bounds(r.Left, top, r.Width(), size);
            horizontalTop = top;
            horizontal.Range = FAxes[trHorizontal].Max - (reversed ? client.Right : verticalLeft);
        }
        if (Scroller(trVertical)) {
            const int size = std::max(FAxes[trVertical].Size, 4);
            const bool belowHorizontal = horizontal.Range > 0 && FAxes[trHorizontal].Size > 0 && !reversed;
            const int bottom = belowHorizontal ? horizontalTop : client.Bottom;
            const int top = FCaptionRect.Height() <= 0 ? r.Top : FCaptionRect.Bottom;
            const int left = reversed ? r.Left : r.Right - size;
            vertical.Bounds = TRect::Bounds(left, top, size, bottom + edge - top);
            verticalLeft = left;
            vertical.Range = FAxes[trVertical].Max - bottom;
        }
        // If the vertical scroller is not needed, the horizontal result, which assumed the full
        // width, already holds.
        if (vertical.Range <= 0) break;
    }
    return places;
}

void TCustomVectorPanel::ApplyScrollerPlace(TTrackBarOrientation axis, const TScrollerPlace& place) {
    TNumBar* scroller = Scroller(axis);
    if (!scroller) return;
    const int range = std::max(place.Range, 0);
    const int size = FAxes[axis].Size;
    const int length = axis == trHorizontal ? place.Bounds.Width() : place.Bounds.Height();
    scroller->SetOptions(scroller->Options().With({nbElastic, nbAutoElastic}, Has(sbElastic)));
    scroller->SetRange(0, range);
    scroller->SetBoundsRect(place.Bounds);
    // A scroller shows only if there is something to scroll, it has a thickness and it is long
    // enough to be usable: at size 16 it must be longer than 24.
    scroller->SetVisible(range > 0 && size > 0 && length > 1.5 * size);
    scroller->SetInertiaTime(Has(sbInertia) ? InertiaTime : 0);
    if (Has(sbPages)) {
        scroller->SetOptions(scroller->Options().With(nbPages).With(nbEndless, Has(sbEndless)));
        // Read after SetBoundsRect, so that the page matches the new bounds.
        const int page = scroller->GetInnerClientRect().Width();
        scroller->SetLineSize(page);
        scroller->SetPageSize(page);
    } else {
        scroller->SetOptions(scroller->Options().Without(nbPages));
        // Each arrow gets at most half the length, so that two fit: size 20 on a length of 30
        // gives 15.
        scroller->SetArrowsWidth(std::min(std::max(size, 4), length >> 1));
        scroller->SetLineSize(ScrollerLineSize);
        scroller->SetPageSize(ScrollerPageSize);
    }
    // Called last and on every Realign, so a handler can override the settings made above, and its
    // changes are applied again each time.
    OnAdjustScroller(this, scroller);
}

void TCustomVectorPanel::Realign() {
    // Without a window handle nothing is placed; CreateWnd makes up for it as soon as the handle
    // exists.
    if (!HandleAllocated()) return;
    const std::array<TScrollerPlace, 2> places = PlaceScrollers();
    for (const TTrackBarOrientation axis : BothAxes) ApplyScrollerPlace(axis, places[axis]);
    if (Has(sbAutoPadding)) PadForScrollers();
}

void TCustomVectorPanel::PadForScrollers() {
    TPadding padding = Padding();
    // Tests whether the scroller exists, not whether it is visible, so the room stays reserved
    // while it is hidden. A top of 84 in a height of 100 gives a padding of 16.
    if (const TNumBar* scroller = Scroller(trHorizontal)) padding.Bottom = Height() - scroller->Top();
    if (const TNumBar* scroller = Scroller(trVertical)) padding.Right = Width() - scroller->Left();
    SetPadding(padding);
}

bool TCustomVectorPanel::ScrollersAreOpaque() const {
    return IsOpaqueScrollerStyle(FScrollerStyle);
}

void TCustomVectorPanel::AlignControls(TControl* control, TRect& rect) {
    TExtraQuickCustomControl::AlignControls(control, rect);
    if (IsLoading() || !(Has(sbAutoHMax) || Has(sbAutoVMax))) return;
    const std::optional<TRect> bounds = ChildrenBounds();
    // Children sit shifted by the scroll position, so it is added back: a right edge at 150 with a
    // position of 50 means content up to 200. Without children, -1 does away with the scroller.
    // Measuring has to wait until the inherited call has laid the children out.
    if (Has(sbAutoHMax)) SetHMax(bounds ? bounds->Right + HPos() + Padding().Right : -1);
    if (Has(sbAutoVMax)) SetVMax(bounds ? bounds->Bottom + VPos() + Padding().Bottom : -1);
}

bool TCustomVectorPanel::CanAutoSize(int& width, int& height) {
    // The height follows the children only when the panel is fully expanded; otherwise it would
    // work against the collapse. The width is left as it came in.
    if (FCollapseLevel == 0 && Align() != alClient)
        if (const std::optional<TRect> bounds = ChildrenBounds()) height = bounds->Bottom;
    (void)width;
    return true;
}

void TCustomVectorPanel::Resize() {
    Realign();
    TExtraQuickCustomControl::Resize();
}

void TCustomVectorPanel::CreateWnd() {
    TExtraQuickCustomControl::CreateWnd();
    Realign();
}

void TCustomVectorPanel::ChangeScale(int m, int d) {
    if (m != d && d != 0) {
        // Multiplies in 64 bits so that large sizes do not overflow, and drops the fraction: 17 at
        // 5/4 gives 21.
        const auto scale = [m, d](int value) { return static_cast<int>(int64_t{value} * m / d); };
        if (Has(sbScrollChildren)) {
            // Scrolled children are physically displaced, so they go back to the origin, with any
            // smoothing finished, before the inherited call scales their bounds.
            ScrollTo(trHorizontal, 0, {});
            ScrollTo(trVertical, 0, {});
            StopScrollerSmoothing();
        }
        for (TAxis& axis : FAxes) {
            axis.Size = scale(axis.Size);
            // A negative Max marks an axis without a scroller and must stay negative; halving -1
            // would give 0 and change its meaning.
            if (axis.Max >= 0) axis.Max = scale(axis.Max), axis.Pos = scale(axis.Pos);
        }
        FTextLeft = scale(FTextLeft);
        FCaptionHeight = scale(FCaptionHeight);
        FExpandedHeight = scale(FExpandedHeight);
    }
    TExtraQuickCustomControl::ChangeScale(m, d);
    if (m == d) return;
    UpdateBorderWidth();
    for (const TTrackBarOrientation axis : BothAxes)
        if (TNumBar* scroller = Scroller(axis)) scroller->SetRange(0, FAxes[axis].Max);
    RestyleScrollers();
    CaptionRect();
    if (FCollapsed) {
        // Passing through 0 applies the collapsed state afresh with the scaled heights.
        SetCollapseLevel(0);
        SetCollapseLevel(1);
    }
    // Comes last because the places depend on the scaled sizes, caption and border.
    Realign();
}

} // namespace kestrin
