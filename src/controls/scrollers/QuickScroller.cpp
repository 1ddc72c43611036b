// A scroll bar's life, limits and geometry.
#include "controls/scrollers/QuickScroller.h"

#include "base/Animation.h"
#include "controls/core/ControlRoutines.h"
#include "graphics/display/DisplaySettings.h"

#include <chrono>

namespace kestrin {
namespace {

constexpr float ElasticMargin = 300;

} // namespace

TQuickScroller::TQuickScroller(TComponent* owner) : TQuickBorderedControl(owner) {
    SetNoFlicker(true);
    SetQuickFlag(qfTouchTarget, true);
    ControlStyle().Exclude({csAcceptsControls, csSetCaption});
    ControlStyle().Include(csDesignInteractive);
    NeedQuickFont();
}

// The knob is built here and not in the constructor, so `FKnob` is null until now and `Dispatch`
// passes messages straight to the base class. `SetText` and the layout use the knob without a
// check.
void TQuickScroller::AfterConstruction() {
    TQuickBorderedControl::AfterConstruction();
    FKnob = Own<TQuickScrollerHandle>(this, *this);
    FKnob->ControlStyle().Include(csDesignInteractive);
    SetupPartButton(*FKnob, spKnob);
    SetColor(clSilver);
    SetStyle(ssDefault);
}

// Animations end and the handlers are cleared before the base class begins its own teardown, so
// nothing that happens during it reaches the owner's handlers.
void TQuickScroller::BeforeDestruction() {
    StopAnimationsOf(&FModel);
    OnChange = OnRelease = nullptr;
    TQuickBorderedControl::BeforeDestruction();
}

void TQuickScroller::Loaded() {
    TQuickBorderedControl::Loaded();
    // The buttons caught the loading state from their owner, and nobody else knows of them.
    for (TComponent* part : Components())
        if (part->IsLoading()) part->Loaded();
    SetOptions(Options() | TNumBarOptions{nbPaint_Arrows, nbPaint_Handle});
}

void TQuickScroller::SetupPartButton(TQuickBtn& button, TScrollerPart part) {
    button.Tag = part;
    button.SetParent(this);
    button.SetStayDown(false);
    button.SetOption({tbNoLostFocus, tbBorder}, true);
    button.SetQuickFlag(qfDesignHitTest, true);
    button.SetHighVisibility(HV_Always);
}

void TQuickScroller::CreateArrows() {
    if (FArrows[0]) return;
    for (const int i : {0, 1}) {
        FArrows[i] = Own<TQuickScrollerBtn>(this, *this);
        // Arrows start hidden, since `LayOutArrows` decides whether they have room.
        FArrows[i]->Hide();
        // This relies on the arrow parts being numbered from 0 in pairs: an orientation of value 1
        // and the second arrow give 3, `spDownArrow`.
        SetupPartButton(*FArrows[i], static_cast<TScrollerPart>(2 * FOrientation + i));
    }
    SetBtnStyle(FBtnStyle);
}

uint32_t TQuickScroller::Milliseconds() const {
    using namespace std::chrono;
    // The cast wraps after about 49.7 days. The model only subtracts one time from another as
    // unsigned numbers, which stays right across the wrap.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool TQuickScroller::AllowsGliding() const {
    return FancyAnimations() >= 1;
}

// `SetRangeEx` calls this before it reports the change, so with `nbUpdateOnChange` the scroller
// repaints ahead of the handler.
void TQuickScroller::RangeMoved() {
    if (Has(nbUpdateOnChange)) Update();
}

// Settings

void TQuickScroller::SetLimits(double min, double max, double selMin) {
    // The new limits can fire `OnChange`, which may free the scroller, hence the check before each
    // further step.
    const TWeak<TQuickScroller> alive(this);
    FModel.SetLimits(min, max, selMin,
                     Has(nbAutoElastic) && FancyAnimations() > 0 ? Metrics().Scale(ElasticMargin) : 0);
    if (alive) UpdateKnobSize();
    if (alive) SetEnabled(Max() > Min());
}

void TQuickScroller::SetMin(double min) {
    // With `nbAutoElastic`, `Max` already includes the margin. For a travel of 0 to 1000 and a
    // margin of 300 it is 1300; passing that on would add the margin again and give 1600, so the
    // bare end `MoveMax` is passed.
    if (min != Min()) SetRange(min, Has(nbAutoElastic) ? MoveMax() : Max());
}

void TQuickScroller::SetMax(double max) {
    if (max != Max()) SetRange(Has(nbAutoElastic) ? MoveMin() : Min(), max);
}

void TQuickScroller::SetMoveRange(double low, double high) {
    const TWeak<TQuickScroller> alive(this);
    FModel.SetMoveRange(low, high);
    if (alive) UpdateKnobSize();
}

void TQuickScroller::SetOptions(TNumBarOptions options) {
    const TWeak<TQuickScroller> alive(this);
    FModel.SetOptions(options);
    if (!alive) return;
    if (!Has(nbHideArrows)) CreateArrows();
    // Removes a number left from earlier options. With `nbShowNumber` still set, `PlaceKnob`
    // writes it again during the layout.
    SetText({});
    FKnob->SetOption(tbTextCenterUpper, Has(nbShowNumber));
    UpdateLayout();
}

void TQuickScroller::SetOrientation(TTrackBarOrientation orientation) {
    FOrientation = orientation;
    for (const int i : {0, 1})
        if (FArrows[i]) FArrows[i]->Tag = 2 * orientation + i;
    SetBtnStyle(FBtnStyle);
    UpdateLayout();
}

void TQuickScroller::SetArrowsWidth(int width) {
    FArrowsWidth = width;
    UpdateLayout();
}

void TQuickScroller::ChangeScale(int m, int d) {
    // The border line is left out of the scaling: 23 pixels with a line of 1 at 3/2 become 22 * 3
    // / 2 + 1 = 34.
    const int line = Metrics().LineWidth();
    // Resizing lays `nbArrowsOnly` out anew, so the arrows are measured before that.
    const int arrows = SaturateToInt(MulDiv64(FArrowsWidth - line, m, d)) + line;
    TQuickBorderedControl::ChangeScale(m, d);
    if (m == d) return;
    // Two arrows share one line, so arrows of 34 need a width of 67, from which `UpdateLayout`
    // gets (67 + 1) / 2 = 34 again.
    if (Has(nbArrowsOnly) && !IsVertical()) SetWidth(2 * arrows - line);
    SetArrowsWidth(arrows);
}

// Geometry

void TQuickScroller::UpdateLayout() {
    // Without a window there is no client area to measure; `CreateWnd` calls this again once there
    // is one.
    if (IsLoading() || IsDestroying() || !HandleAllocated()) return;
    const TRect client = Turned(ClientRect());
    const int length = client.Width(), thickness = client.Height(), line = Metrics().LineWidth();
    const int pagesLength = SaturateToInt(int64_t{FModel.PageCount()} * thickness);
    // Each page is a square of the bar's thickness, and the arrows split what is left. A length of
    // 200, a thickness of 20 and 5 pages leave 50 for each arrow.
    if (Has(nbPages)) {
        FPageThickness = thickness;
        FArrowsWidth = std::max(length - pagesLength, 0) / 2;
    }
    if (Has(nbArrowsOnly)) FArrowsWidth = (length + line) / 2;

    // The start for a track without arrows. `LayOutArrows` moves it when they are shown, so it has
    // to run before `FTrackLen` is worked out.
    FTrackStart = line;
    LayOutArrows(length, thickness);
    const bool borderless = FKnob->BorderStyle() == bsNone;
    FTrackLen = Has(nbPages) ? pagesLength - (borderless ? 2 * line : 0) : length - 2 * FTrackStart;
    Invalidate();
    UpdateKnobSize();
}

void TQuickScroller::LayOutArrows(int length, int thickness) {
    if (!FArrows[0]) return;
    const int line = Metrics().LineWidth();
    // Arrows that would overlap by more than their shared line are hidden, except with
    // `nbCanSelect`.
    const bool shown = Enabled() && !Has(nbHideArrows) && (Has(nbCanSelect) || length >= 2 * FArrowsWidth - line);
    for (const int i : {0, 1}) {
        FArrows[i]->SetBoundsRect(Turned(TRect::Bounds(i * (length - FArrowsWidth), 0, FArrowsWidth, thickness)));
        FArrows[i]->SetVisible(shown);
    }
    if (shown) FTrackStart = FArrowsWidth + (FKnob->BorderStyle() == bsNone ? line : 0);
}

int TQuickScroller::WantedKnobLength(int shortest) {
    const int line = Metrics().LineWidth(), room = FTrackLen + 2 * line;
    const double range = MoveMax() - MoveMin();
    // With a track of 198 and a line of 1 the room is 200. A range of 9 gives a knob of 200 / 10 =
    // 20. With `nb1To1KnobWidth` a range of 120 gives 80, whose net 78 leaves 120 pixels of
    // travel, one for each unit.
    int length = Round(Has(nb1To1KnobWidth) ? room - std::nearbyint(range) : room / (range + 1));
    if (Has(nbShowNumber)) {
        // Measures the limit of greater magnitude, so that the knob keeps its length while the
        // number on it changes. The result replaces the caller's shortest length.
        const TString widest = IntToStr(Round(std::max(std::fabs(Min()), std::fabs(Max()))));
        shortest = Metrics().Scale(static_cast<float>(QuickFont()->MeasureTextF(widest).Width + 16));
    }
    length = std::max(length, shortest);
    OnSetKnobWidth(this, length);
    // The handler may go below the shortest length, but not beyond the room.
    length = std::min(length, room);
    // Rounds down so that the knob and two lines make a multiple of the unit: with a unit of 3 and
    // a line of 1, 41 becomes 43 / 3 * 3 - 2 = 40.
    if (const int unit = Metrics().Scale(3); Has(nbSnapKnobWidth) && FStyle == ssDefault)
        length = (length + 2 * line) / unit * unit - 2 * line;
    return length;
}

void TQuickScroller::UpdateKnobSize() {
    if (!Parent()) return;
    const int line = Metrics().LineWidth();
    if (Has(nbCanSelect)) {
        // A selection's knob takes nothing from the travel, as both its ends are positions on the
        // track. Its length follows in `PlaceKnob`.
        FKnobNet = 0;
        FKnob->Show();
    } else {
        // Short tracks get a shorter minimum: at scale 1 and a line of 1, a track of 19 gives 21 *
        // 2 / 3 = 14 instead of 22, and 11 is the floor.
        const int comfortable = std::min(Metrics().Scale(22), Round((FTrackLen + 2 * line) * 2 / 3.0));
        const int shortest = Has(nbPages) || Has(nbReversed) ? 0 : std::max(comfortable, Metrics().Scale(11));
        FKnobLen = Has(nbPages) ? FPageThickness : WantedKnobLength(shortest);
        FKnobNet = FKnobLen - 2 * line;
        FKnob->SetVisible(Enabled() && FTrackLen > shortest);
    }
    // Sets the position it already has, to place the knob with its new size and clamp the position
    // to new limits.
    SetPositionEx(Position(), true);
}

void TQuickScroller::PlaceKnob() {
    const int line = Metrics().LineWidth();
    // An overscrolled position leaves the knob at the end of its travel, while the number below
    // still shows the real position.
    const double start = Clamp(Position(), MoveMin(), MoveMax());
    int pixel = PosToPixel(start);
    if (Has(nbCanSelect)) {
        // Leaves room at the track's end for the smallest selection knob, three lines and a border
        // line on each side.
        pixel = std::min(pixel, FTrackStart + FTrackLen - 3 * line);
        FKnobLen = std::max(PosToPixel(std::min(start + SelLength(), MoveMax())) - pixel, 3 * line) + 2 * line;
    }
    FKnobPos = pixel - FTrackStart;

    const TRect before = FKnob->BoundsRect();
    // Starts one line early, so that the knob's border lies over the track's.
    const TRect bounds = Turned(TRect::Bounds(pixel - line, 0, std::max(FKnobLen, 0), Turned(ClientRect()).Height()));
    // These tracks draw an edge next to the knob.
    if (bounds != before && (FBtnStyle == FS_ZorvFlat2 || FStyle == ssDefault || FStyle == ssSoberOpaque))
        InvalidateRect(before.United(bounds).Inflated(line));
    FKnob->SetBoundsRect(bounds);
    FKnob->UpdatePaintBounds();
    if (Has(nbShowNumber)) SetText(IntToStr(Round(Position())));
}

int TQuickScroller::PosToPixel(double position) const {
    constexpr double FarAway = 1 << 28;
    const double range = MoveMax() - MoveMin();
    if (range == 0) return FTrackStart;
    // The bound keeps the rounded value within an `int` for positions far outside. With a track of
    // 200, a net knob of 40, a start of 1 and a range of 0 to 1000, position 500 gives 160 / 1000
    // * 500 + 1 = 81, and `PixelToPos` turns 81 back into 500.
    return Round(Clamp((FTrackLen - FKnobNet) / range * (position - MoveMin()), -FarAway, FarAway)) + FTrackStart;
}

double TQuickScroller::PixelToPos(int pixel) const {
    const int travel = FTrackLen - FKnobNet;
    return travel <= 0 ? MoveMin() : (pixel - FTrackStart) * (MoveMax() - MoveMin()) / travel + MoveMin();
}

void TQuickScroller::Dispatch(TMessage& message) {
    const TWeak<TQuickScroller> alive(this);
    if (!FKnob || IsDestroying()) return TQuickBorderedControl::Dispatch(message);

    switch (message.Msg) {
    // Claims the arrow keys, which a dialog would otherwise use to move the focus.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    case WM_CONTEXTMENU: return DefaultContextMenu(*this, message);
    case CM_MOUSEENTER:
    // During a drag the knob stays highlighted even when the pointer leaves.
    case CM_MOUSELEAVE: FKnob->SetHover(message.Msg == CM_MOUSEENTER || IsDragging()); break;
    case CM_COLORCHANGED:
        FColors.Init(Color(), 86);
        SetBtnStyle(FBtnStyle);
        break;
    case WM_CAPTURECHANGED:
        // Capture can be lost without a button release, and the drag would then go on.
        if (IsDragging()) EndDrag();
        break;
    }
    if (alive) TQuickBorderedControl::Dispatch(message);
    if (!alive) return;

    // Runs after the base class has handled the message. `LayOutArrows` and `UpdateKnobSize` read
    // `Enabled`, so disabling the scroller hides its arrows and knob here.
    if (message.Msg == WM_SIZE || message.Msg == CM_ENABLEDCHANGED) UpdateLayout();
    if (message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS) FocusChanged(message.Msg == WM_SETFOCUS);
}

void TQuickScroller::CreateWnd() {
    TQuickBorderedControl::CreateWnd();
    UpdateLayout();
}

} // namespace kestrin
