#include "controls/panels/VectorPanel.h"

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
namespace {

constexpr int ScrollerSmoothingTime = 350;
constexpr float ScrollerMoveSpeed = 2;
constexpr int InertiaTime = 1500;
constexpr int ScrollerLineSize = 32;
constexpr int ScrollerPageSize = 128;
constexpr int CollapseTime = 300;
constexpr int ExpandTime = 200;
constexpr int FocusTime = 300;
constexpr int CollapseCursor = 207;
constexpr int CaptionTextOpacity = 272;
constexpr TTextFlags CaptionTextFlags = tfLiteral | tfVCenter;
constexpr UINT ChildMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

bool IsOpaqueScrollerStyle(TQuickScrollerStyle style) {
    return style == ssDefault || style == ssSimpleOpaque || style == ssSoberOpaque;
}

int BorderLines(TQuickBorderStyle style) {
    return BorderWidth(style);
}

} // namespace

TQuickScrollBoxScroller::TQuickScrollBoxScroller(TComponent* owner) : TNumBar(owner) {
    Touch().SetParentTabletOptions(false);
    Touch().SetTabletOptions({toTouchUIForceOff, toFlickFallbackKeys});
}

void TQuickScrollBoxScroller::Dispatch(TMessage& message) {
    if (message.Msg == WM_CONTEXTMENU) return;
    TNumBar::Dispatch(message);
}

TCustomVectorPanel::TCustomVectorPanel(TComponent* owner) : TExtraQuickCustomControl(owner) {
    Canvas()->FreeUnusedResources();
    ControlStyle().Include(csAcceptsControls);
    SetQuickFlags(QuickFlags().With({qfKeepDC, qfNoFlicker}));
    NeedQuickFont();
    SetParentColor(true);
}

void TCustomVectorPanel::AfterConstruction() {
    TExtraQuickCustomControl::AfterConstruction();
    UpdateColors();
}

void TCustomVectorPanel::BeforeDestruction() {
    StopAnimationsOf(this);
    TExtraQuickCustomControl::BeforeDestruction();
}

void TCustomVectorPanel::Loaded() {
    TExtraQuickCustomControl::Loaded();
    CaptionRect();
    // The expanded height is the one that was loaded.
    if (FCollapsed) {
        FCollapsed = false;
        SetCollapsed(true);
    }
    Realign();
}

// Look

void TCustomVectorPanel::SetStyle(TVectorPanelStyle style) {
    if (std::exchange(FStyle, style) == style) return;
    SetQuickFlag(qfNoOwnPaint, style == psNoPaint);
    UpdateBorderWidth();
    Invalidate();
}

void TCustomVectorPanel::SetBorderStyle(TQuickBorderStyle style) {
    if (std::exchange(FBorderStyle, style) == style) return;
    UpdateBorderWidth();
    Invalidate();
}

void TCustomVectorPanel::SetAlpha(int alpha) {
    alpha = Clamp(alpha, 0, FullOpacity);
    const int old = std::exchange(FAlpha, alpha);
    if (old == alpha) return;
    if ((old >= FullOpacity) != (alpha >= FullOpacity)) {
        SetTransparent(alpha < FullOpacity && !Has(sbParentAlphaAlt));
        InvalidatePaintList(*this);
    }
    UpdateColors();
    Invalidate();
}

void TCustomVectorPanel::SetGradColor(TColor color) {
    if (std::exchange(FGradSource, color) != color) UpdateColors();
    Invalidate();
}

void TCustomVectorPanel::SetCaptionDarken(int amount) {
    FCaptionDarken = amount;
    UpdateColors();
    Invalidate();
}

void TCustomVectorPanel::SetBorderDarken(int amount) {
    FBorderDarken = amount;
    Invalidate();
}

void TCustomVectorPanel::UpdateColors() {
    TColor back = Parent() ? Parent()->GetBackColor() : Color();
    int formAlpha = FullOpacity;
    if (auto* form = dynamic_cast<TVectorForm*>(GetParentForm(this))) form->GetBorderFX(back, formAlpha);
    TARGB face = ToARGB(Color());
    TARGB grad = FGradSource == clNone ? face : ToARGB(FGradSource);
    const float level = ShowDisabledLevel();
    if (level > 0) {
        const int weight = Round(level * level * 256);
        face = BlendColors(ToARGB(back), face, weight);
        grad = BlendColors(ToARGB(back), grad, weight);
    }
    face = face.WithAlpha(255);
    grad = grad.WithAlpha(255);
    FCaptionColor = Has(sbCaptionParentCol) ? ToARGB(back).WithAlpha(255) : ColorAddLuma(face, FCaptionDarken);
    if ((Has(sbParentAlpha) || Has(sbParentAlphaAlt)) && formAlpha < FullOpacity) {
        int alpha = formAlpha;
        if (!Has(sbParentAlpha)) alpha += Round((256 - formAlpha) * FAlpha / 256.0 * (1 - level));
        face = ColorScaleARGB(face, alpha);
        grad = ColorScaleARGB(grad, alpha);
        if (Has(sbCaptionParentCol)) FCaptionColor = ColorScaleARGB(FCaptionColor, formAlpha);
    }
    FGradColor = grad;
    if (std::exchange(FFaceColor, face) != face) {
        for (int i = 0; i < ControlCount(); ++i) Controls(i)->Perform(CM_PARENTCOLORCHANGED);
        Invalidate();
    }
}

void TCustomVectorPanel::ShowDisabledAnimTick() {
    TExtraQuickCustomControl::ShowDisabledAnimTick();
    UpdateColors();
}

void TCustomVectorPanel::UpdateBorderWidth() {
    const TDispMetrics& metrics = Metrics();
    int width = BorderLines(FBorderStyle) * metrics.ThinLineWidth();
    if (FStyle == psSoberFocus) width = std::max(width, metrics.ThinLineWidth() + metrics.Scale(2));
    if (width == FBorderWidth) return;
    Invalidate();
    FBorderWidth = width;
    InvalidatePaintList(*this);
    Invalidate();
}

TRect TCustomVectorPanel::GetRect_Opacity() const {
    const bool bordered = FBorderStyle != bsNone && (FStyle == psSober || FStyle == psSoberFocus);
    if (ControlStyle().Has(csOpaque) && !Transparent() && FAlpha >= FullOpacity && Width() > 0 && Height() > 0 &&
        bordered)
        return GetLocalRect(*this).Inflated(Metrics().ThinLineWidth());
    return TExtraQuickCustomControl::GetRect_Opacity();
}

// The caption

void TCustomVectorPanel::SetCaptionHeight(int height) {
    if (std::exchange(FCaptionHeight, height) != height) CaptionRect();
}

void TCustomVectorPanel::SetTextLeft(int left) {
    if (std::exchange(FTextLeft, left) != left) CaptionRect();
}

float TCustomVectorPanel::CaptionSpread() const {
    return std::min(FCollapseLevel * 1.4f, 1.0f);
}

TRect TCustomVectorPanel::MeasureCaption() const {
    if (FCaptionHeight == 0 && Caption().empty() && !Has(sbCollapsible)) return {};
    const int thin = Metrics().ThinLineWidth();
    int width = Width();
    double height = FCaptionHeight;
    if (const TQuickFont* font = QuickFont()) {
        if (height == 0) height = font->GetRowHeight(1.3);
        height += 2 * thin;
        if (Has(sbFullCaption)) {
            width = Width() + 2 * thin;
        } else {
            width = FTextLeft + font->MeasureText(Caption(), CaptionTextFlags).Width + Round(height * 0.65);
            if (FCollapseLevel > 0) width += Round((Width() - width + 2 * thin) * CaptionSpread());
        }
    }
    return TRect{0, 0, width, Round(height)}.Moved(-thin, -thin);
}

void TCustomVectorPanel::CaptionRect() {
    const TRect rect = MeasureCaption();
    const TRect old = std::exchange(FCaptionRect, rect);
    if (old == rect && FCollapseLevel == 0) return;
    if (old.Top != rect.Top) InvalidatePaintList(*this);
    if (old.Bottom != rect.Bottom && Has(sbAutoPadding)) {
        TPadding padding = Padding();
        padding.Top = std::max(rect.Bottom, 0);
        SetPadding(padding);
    }
    Invalidate();
}

void TCustomVectorPanel::SetCollapsed(bool collapsed) {
    if (collapsed == FCollapsed) return;
    FCollapsed = collapsed;
    if (collapsed) {
        if (TCustomForm* form = GetParentForm(this))
            for (TWinControl* focused = form->ActiveControl(); focused; focused = focused->Parent())
                if (focused == this) {
                    form->SetActiveControl(nullptr);
                    break;
                }
    }
    if (IsLoading()) return;
    // What opens is ready for the keys.
    if (!collapsed)
        if (TCustomForm* form = GetParentForm(this))
            if (TWinControl* first = FindNextControl(nullptr, true, true, false)) form->SetActiveControl(first);
    if (FCollapseLevel == 0) FExpandedHeight = Height();
    if (Showing() && FancyAnimations() > 1 && StartAnimation(Method<&TCustomVectorPanel::CollapseTick>(this), true))
        return;
    SetCollapseLevel(collapsed ? 1 : 0);
}

void TCustomVectorPanel::CollapseTick() {
    float level = FCollapseLevel;
    bool done = false;
    if (FCollapsed) {
        level = static_cast<float>((level - 1) * AnimDecay(CollapseTime) + 1);
        if (level >= 4095.0f / 4096) level = 1, done = true;
    } else {
        level = static_cast<float>(level * AnimDecay(ExpandTime));
        if (level <= 1.0f / 4096) level = 0, done = true;
    }
    const TWeak<TCustomVectorPanel> alive(this);
    SetCollapseLevel(level);
    if (alive && done) StopAnimation(Method<&TCustomVectorPanel::CollapseTick>(this));
}

void TCustomVectorPanel::SetCollapseLevel(float level) {
    const float old = std::exchange(FCollapseLevel, level);
    const int thin = Metrics().ThinLineWidth();
    if (AutoSize() && Align() != alClient)
        if (const std::optional<TRect> children = ChildrenBounds()) FExpandedHeight = children->Bottom;
    const TAlignLock lock(*this);
    const int shrink = Round((FExpandedHeight - FCaptionRect.Bottom + thin) * level);
    const int height = FExpandedHeight - shrink;
    CaptionRect();
    const int captionDepth = FCaptionRect.Bottom - thin;
    const int moved = Has(sbCollapseNoMoveChildren) ? 0 : Round(level * captionDepth);
    if (Has(sbAutoPadding)) {
        TPadding padding = Padding();
        padding.Bottom = height - FExpandedHeight - moved;
        SetPadding(padding);
    }
    if (height != Height()) SetHeight(height);
    if (!Has(sbCollapseNoMoveChildren))
        if (const int dy = moved - Round(old * captionDepth); dy != 0)
            ScrollQuickChildren(*this, 0, dy, ChildMoveFlags);
    Invalidate();
}

std::optional<TRect> TCustomVectorPanel::ChildrenBounds() const {
    const TRect bounds = GetChildrenBounds(*this, false);
    if (bounds.Left == MaxInt) return std::nullopt;
    return bounds;
}

// Scrolling

void TCustomVectorPanel::SetScrollOptions(TQuickScrollBoxOptions options) {
    if (std::exchange(FScrollOptions, options) == options) return;
    UpdateColors();
    Realign();
    Invalidate();
}

bool TCustomVectorPanel::IsScroller(const TControl* control) const {
    return control && (control == FAxes[trHorizontal].Scroller.Get() || control == FAxes[trVertical].Scroller.Get());
}

void TCustomVectorPanel::SetMax(TTrackBarOrientation axis, int size) {
    TAxis& state = FAxes[axis];
    if (std::exchange(state.Max, size) == size) return;
    if (size < 0) {
        if (TNumBar* scroller = state.Scroller.Get()) {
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
    for (const TTrackBarOrientation each : BothAxes) {
        TNumBar* other = FAxes[1 - each].Scroller.Get();
        if (TNumBar* scroller = FAxes[each].Scroller.Get())
            scroller->SetLinkedNumBar(other && other->Visible() ? other : nullptr);
    }
}

void TCustomVectorPanel::CreateScroller(TTrackBarOrientation axis) {
    TNumBar* scroller = Make<TQuickScrollBoxScroller>(this).release();
    FAxes[axis].Scroller = scroller;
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
    scroller->OnChange = [this](TObject* sender) { ScrollerMoved(*static_cast<TNumBar*>(sender)); };
}

void TCustomVectorPanel::ScrollTo(TTrackBarOrientation axis, int position, TScrollFlags flags) {
    TNumBar* scroller = Scroller(axis);
    if (!scroller) return;
    if (IsLoading()) flags = flags.Without({sfSmooth, sfTrack, sfEndMove});
    scroller->SetPositionEx(Clamp(position, scroller->Min(), scroller->Max()), true, flags);
}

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
    if (!Has(sbInertia)) return;
    for (const TTrackBarOrientation axis : BothAxes)
        if (TNumBar* scroller = Scroller(axis)) scroller->StopInertia();
}

bool TCustomVectorPanel::CanScroll(TTrackBarOrientation axis) const {
    const TNumBar* scroller = Scroller(axis);
    return scroller && scroller->MoveMin() < scroller->MoveMax();
}

void TCustomVectorPanel::ScrollerMoved(TNumBar& scroller) {
    const TTrackBarOrientation axis = &scroller == Scroller(trVertical) ? trVertical : trHorizontal;
    const TPoint old = ScrollPos();
    FAxes[axis].Pos = scroller.GetViewPosition();
    const int dx = old.X - HPos();
    const int dy = old.Y - VPos();
    if (dx == 0 && dy == 0) return;

    TRect rect = GetContentRect();
    int scrollers = 0;
    for (const TTrackBarOrientation each : BothAxes) scrollers += Scroller(each) != nullptr;
    const bool repaint =
        Has(sbInvalidate) || !CanMovePixels() || (!Has(sbScrollChildren) && ControlCount() > scrollers);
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

TRect TCustomVectorPanel::GetContentRect() const {
    TRect rect = GetLocalRect(*this);
    rect.Top = std::max(rect.Top, FCaptionRect.Bottom);
    if (IsOpaqueScrollerStyle(FScrollerStyle)) {
        if (ScrollerShown(trHorizontal)) rect.Bottom = Scroller(trHorizontal)->Top();
        if (ScrollerShown(trVertical)) rect.Right = Scroller(trVertical)->Left();
    }
    return rect;
}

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
    scroller->SetArrowsWidth(other > 0 ? std::max(other, 4) : own);
    scroller->SetBtnStyle(FScrollerBtnStyle);
    scroller->SetStyle(FScrollerStyle);
    scroller->SetOptions(scroller->Options().With(nbNotPressed, FScrollerBtnStyle == FS_ZorvFlat2));
    TColor color = ScrollerColor();
    if (FScrollerBtnStyle == FS_ZorvFlat2)
        color = ColorAddValue(color, static_cast<int>(MulDiv64(ColorLuma16(color), 192, 1 << 24)));
    scroller->SetColor(color);
}

std::array<TCustomVectorPanel::TScrollerPlace, 2> TCustomVectorPanel::PlaceScrollers() const {
    const TRect client = GetClientRect();
    TRect r = client;
    const int edge =
        FScrollerBtnStyle == FS_VectorTransparent || FScrollerBtnStyle == FS_Transparent ? 0 : Metrics().LineWidth();
    if (FBorderStyle != bsNone) r = r.Inflated(edge);
    const bool reversed = Has(sbReversedPosition);

    std::array<TScrollerPlace, 2> places;
    TScrollerPlace& horizontal = places[trHorizontal];
    TScrollerPlace& vertical = places[trVertical];
    int horizontalTop = client.Bottom;
    int verticalLeft = client.Right;
    for (int round = 0; round < 2; ++round) {
        if (Scroller(trHorizontal)) {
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
    scroller->SetVisible(range > 0 && size > 0 && length > 1.5 * size);
    scroller->SetInertiaTime(Has(sbInertia) ? InertiaTime : 0);
    if (Has(sbPages)) {
        scroller->SetOptions(scroller->Options().With(nbPages).With(nbEndless, Has(sbEndless)));
        const int page = scroller->GetInnerClientRect().Width();
        scroller->SetLineSize(page);
        scroller->SetPageSize(page);
    } else {
        scroller->SetOptions(scroller->Options().Without(nbPages));
        scroller->SetArrowsWidth(std::min(std::max(size, 4), length >> 1));
        scroller->SetLineSize(ScrollerLineSize);
        scroller->SetPageSize(ScrollerPageSize);
    }
    OnAdjustScroller(this, scroller);
}

void TCustomVectorPanel::Realign() {
    if (!HandleAllocated()) return;
    const std::array<TScrollerPlace, 2> places = PlaceScrollers();
    for (const TTrackBarOrientation axis : BothAxes) ApplyScrollerPlace(axis, places[axis]);
    if (Has(sbAutoPadding)) PadForScrollers();
}

void TCustomVectorPanel::PadForScrollers() {
    TPadding padding = Padding();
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
    if (Has(sbAutoHMax)) SetHMax(bounds ? bounds->Right + HPos() + Padding().Right : -1);
    if (Has(sbAutoVMax)) SetVMax(bounds ? bounds->Bottom + VPos() + Padding().Bottom : -1);
}

bool TCustomVectorPanel::CanAutoSize(int& width, int& height) {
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
        const auto scale = [m, d](int value) { return static_cast<int>(int64_t{value} * m / d); };
        if (Has(sbScrollChildren)) {
            ScrollTo(trHorizontal, 0, {});
            ScrollTo(trVertical, 0, {});
            StopScrollerSmoothing();
        }
        for (TAxis& axis : FAxes) {
            axis.Size = scale(axis.Size);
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
        SetCollapseLevel(0);
        SetCollapseLevel(1);
    }
    Realign();
}

// Painting

void TCustomVectorPanel::Paint() {
    TDIB* bitmap = DIB();
    if (!bitmap) return;
    if (QuickCanvas().PaintingOutside) {
        // Scrolled children pass under the caption's strip.
        if (ScrollPos() == TPoint{} || FCaptionRect.Bottom <= 0) return;
        const TRect clip = bitmap->GetClipRect();
        bitmap->SetClipRect(clip.Clipped({0, 0, Width(), FCaptionRect.Bottom}));
        PaintFace(*bitmap);
        PaintDecoration(*bitmap);
        bitmap->SetClipRect(clip);
        return;
    }
    PaintFace(*bitmap);
    PaintDecoration(*bitmap);
}

void TCustomVectorPanel::PaintDecoration(TDIB& dib) const {
    TDIB* const bitmap = &dib;
    const TRect clip = bitmap->GetClipRect();
    const TRect belowCaption{0, std::max(FCaptionRect.Bottom, 0), Width(), Height()};
    if ((FStyle != psSober && FStyle != psSoberFocus) || belowCaption.Encloses(clip)) return;

    const TDispMetrics& metrics = Metrics();
    const int thin = metrics.ThinLineWidth();
    const float focus = FStyle == psSoberFocus ? FFocusLevel : 0;
    TRect rect = GetLocalRect(*this);
    const TARGB outline = BorderColor(focus);
    if (FBorderStyle == bsNone) {
        rect = rect.Inflated(thin);
    } else {
        rect = rect.Inflated(thin);
        if (BorderLines(FBorderStyle) > 1) {
            rect = rect.Inflated(thin);
            bitmap->FrameRoundRect(rect, 2 * thin, thin, outline, 64);
            rect = rect.Inflated(-thin);
        }
        bitmap->FrameRect(rect, outline, FullOpacity, thin);
    }
    if (const int glow = Round(focus * 256); glow > 0 && FFocusColor != clNone) {
        const int reach = FBorderWidth - thin;
        bitmap->FrameRoundRect(rect.Inflated(reach), reach + metrics.LineWidth(), reach, ToARGB(FFocusColor), glow);
    }
    if (FCaptionRect.Height() > 0 && FCaptionRect.Intersects(clip)) PaintCaption(*bitmap, outline);
}

void TCustomVectorPanel::PaintFace(TDIB& bitmap) const {
    const int opacity = Has(sbParentAlphaAlt) ? FullOpacity : FAlpha;
    if (opacity <= 0) return;
    const TRect rect = GetLocalRect(*this);
    if (FGradSource == clNone)
        bitmap.FillRect(rect, FFaceColor, opacity);
    else
        bitmap.FillGradientV(rect, FFaceColor, FGradColor, opacity);
}

TARGB TCustomVectorPanel::BorderColor(float focus) const {
    const TARGB back = ToARGB(Parent() ? Parent()->GetBackColor() : Color());
    if (FBorderStyle == bsOpaqueSingle)
        return ShadeColorAgainst(back, FFaceColor, Round(50 * (1 - 2 * focus / 3)),
                                 Round(FBorderDarken * (1 - 2 * focus)));
    return ShadeColorAgainst(FFaceColor, back, Round(FBorderDarken * (1 - 2 * focus / 3)), Round(50 * (1 - 2 * focus)));
}

void TCustomVectorPanel::PaintCaptionTab(TDIB& bitmap, TARGB outline) const {
    const float t = Metrics().ThinLineWidthF();
    const TRectF q = ToRectF(FCaptionRect).Inflated(-t, -t);
    TPathRenderer& renderer = bitmap.GetRenderer();
    renderer.BeginPath();
    const float start = Has(sbSolidBorder) ? 0 : 5 * t;
    renderer.MoveTo(q.Left - start, q.Top - start);
    renderer.LineTo(q.Right, q.Top);
    if (Has(sbFullCaption)) {
        renderer.LineTo(q.Right, q.Bottom);
    } else {
        const float keep = 1 - (FCollapseLevel > 0 ? CaptionSpread() : 0);
        const float height = q.Height();
        const float half = height * 0.5f * keep;
        const float bend = 0.25f * keep;
        renderer.LineTo(q.Right - half * (1 - bend), q.Top + height * (1 - bend));
        renderer.CurveTo(q.Right - half, q.Bottom, q.Right - half, q.Bottom, q.Right - half - height * bend, q.Bottom);
    }
    renderer.LineTo(q.Left, q.Bottom);
    renderer.ClosePath();

    if (FBorderStyle != bsNone) {
        const TRect clip = bitmap.GetClipRect();
        bitmap.SetClipRect(clip.Clipped(FCaptionRect));
        renderer.NoFill();
        renderer.SetLineColor(ToABGR(outline));
        renderer.SetLineWidthEx(t, t + 0.70710678118);
        renderer.SetJoinMode(ljMiter);
        renderer.Render(rmStroke);
        renderer.SetJoinMode(ljRound);
        bitmap.SetClipRect(clip);
    }
    renderer.SetFillColor(ToABGR(FCaptionColor));
    renderer.NoLine();
    renderer.SetMode(bmNormal);
    renderer.Render(rmFill);
}

void TCustomVectorPanel::PaintCaption(TDIB& bitmap, TARGB outline) const {
    PaintCaptionTab(bitmap, outline);
    const float t = Metrics().ThinLineWidthF();
    const TQuickFont* font = QuickFont();
    if (font && !Caption().empty()) {
        const TString dots(static_cast<size_t>(Round(FCollapseLevel * 3)), u'.');
        const TRectD text{FCaptionRect.Left + t + FTextLeft, FCaptionRect.Top + t, 1e6, FCaptionRect.Bottom - t};
        bitmap.DrawTextF(*font, Caption() + (FCollapseLevel > 0 && FCollapseLevel < 1 ? dots : TString()), text,
                         CaptionTextFlags, ToARGB(font->Color()), CaptionTextOpacity);
    }
    if (Has(sbCollapsible) && font) {
        const int centre = (FCaptionRect.Top + FCaptionRect.Bottom) >> 1;
        const float size = 0.9f * centre;
        const TARGB color = ToARGB(font->Color(), 80 + Round(FCollapseLevel * 175));
        DrawArrowGlyph(bitmap, static_cast<float>(Width() - centre), static_cast<float>(centre), size, 1.0f,
                       t * (FCollapseLevel / 3 + 4.0f / 3), (FCollapseLevel + 0.5f) * std::numbers::pi_v<float>, color,
                       afOutline);
    }
}

// Focus

void TCustomVectorPanel::FocusChanged(bool focused) {
    (void)focused;
    StartAnimation(Method<&TCustomVectorPanel::FocusTick>(this));
}

void TCustomVectorPanel::FocusTick() {
    bool done = false;
    if (Focused()) {
        FFocusLevel = static_cast<float>((FFocusLevel - 1) * AnimDecay(FocusTime) + 1);
        if (FFocusLevel >= 255.0f / 256) FFocusLevel = 1, done = true;
    } else {
        FFocusLevel = static_cast<float>(FFocusLevel * AnimDecay(FocusTime));
        if (FFocusLevel <= 1.0f / 256) FFocusLevel = 0, done = true;
    }
    Invalidate();
    if (done) StopAnimation(Method<&TCustomVectorPanel::FocusTick>(this));
}

// Mouse and keys

bool TCustomVectorPanel::IsCollapseHit(int x, int y) const {
    if (!Has(sbCollapsible) || y >= FCaptionRect.Bottom - Metrics().LineWidth()) return false;
    return (FCollapsed && !Has(sbCollapseArrowOnly)) || x > Width() - FCaptionRect.Bottom;
}

bool TCustomVectorPanel::IsSizerHit(int x, int y) const {
    const int size = Metrics().TrueScaleRound(16);
    return Has(sbFormSizer) && x > Width() - size && y > Height() - size;
}

void TCustomVectorPanel::ShowCursor(std::optional<TCursor> cursor) {
    if (cursor) {
        if (!FBorrowingCursor) FSavedCursor = Cursor();
        FBorrowingCursor = true;
        TExtraQuickCustomControl::SetCursor(*cursor);
    } else if (FBorrowingCursor) {
        FBorrowingCursor = false;
        TExtraQuickCustomControl::SetCursor(FSavedCursor);
    }
}

void TCustomVectorPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    StopScrollerInertia();
    if (button == mbLeft && !FPanStart && IsCollapseHit(x, y)) {
        SetCollapsed(!FCollapsed);
        return;
    }
    if (button == mbLeft && !FPanStart && IsSizerHit(x, y)) {
        if (auto* form = dynamic_cast<TVectorForm*>(GetParentForm(this))) {
            form->StartDragFromControl(*this, shift, x, y, HTBOTTOMRIGHT);
            SetQuickCapture(*form);
            return;
        }
    }
    const TWeak<TCustomVectorPanel> alive(this);
    TExtraQuickCustomControl::MouseDown(button, shift, x, y);
    if (alive && Has(sbPan)) BeginPanOrForward(*this, button, shift, x, y);
}

void TCustomVectorPanel::BeginPanOrForward(TControl& source, TMouseButton button, TShiftState shift, int x, int y) {
    if (FPanStart || (button != mbMiddle && button != mbExtra1 && button != mbExtra2)) return;
    const bool horizontal = CanScroll(trHorizontal);
    const bool vertical = CanScroll(trVertical);
    if (!horizontal && !vertical) return;
    TPoint point{x, y};
    if (&source != this) point = ScreenToClient(source.ClientToScreen(point));
    if (button == mbMiddle) {
        StopScrollerInertia();
        FPanStart = TPoint{point.X + HPos(), point.Y + VPos()};
        SetQuickCapture(*this);
        ShowCursor(horizontal && vertical ? crSizeAll : horizontal ? crSizeWE : crSizeNS);
        return;
    }
    TNumBar* target = !vertical || shift.Has(ssAlt) ? Scroller(trHorizontal) : Scroller(trVertical);
    if (target) HandOverMouseButton(source, *target, button, shift, x, y);
}

void TCustomVectorPanel::MouseMove(TShiftState shift, int x, int y) {
    if (FPanStart) {
        if (CanScroll(trHorizontal)) ScrollTo(trHorizontal, FPanStart->X - x, {sfSmooth, sfTrack});
        if (CanScroll(trVertical)) ScrollTo(trVertical, FPanStart->Y - y, {sfSmooth, sfTrack});
    } else if (IsCollapseHit(x, y)) {
        ShowCursor(TCursor(CollapseCursor));
    } else if (IsSizerHit(x, y)) {
        ShowCursor(crSizeNWSE);
    } else {
        ShowCursor(std::nullopt);
    }
    TExtraQuickCustomControl::MouseMove(shift, x, y);
}

void TCustomVectorPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TCustomVectorPanel> alive(this);
    TExtraQuickCustomControl::MouseUp(button, shift, x, y);
    if (!alive || !FPanStart) return;
    FPanStart.reset();
    for (const TTrackBarOrientation axis : BothAxes)
        if (CanScroll(axis)) Scroller(axis)->EndMove();
    ShowCursor(std::nullopt);
    ReleaseQuickCapture(*this);
}

bool TCustomVectorPanel::DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) {
    if (TExtraQuickCustomControl::DoMouseWheel(shift, delta, screenPos)) return true;
    if (HMax() < 0 && VMax() < 0) return false;
    TNumBar* vertical = Scroller(trVertical);
    TNumBar* horizontal = Scroller(trHorizontal);
    // A horizontal wheel comes marked as a double click.
    if (vertical && vertical->Max() > 0 && !shift.Has(ssAlt) && !shift.Has(ssDouble))
        vertical->DoMouseWheel(shift, delta, screenPos);
    else if (horizontal && horizontal->Max() > 0)
        horizontal->DoMouseWheel(shift, delta, screenPos);
    return true;
}

void TCustomVectorPanel::WndProc(TMessage& message) {
    if (Has(sbForwardKeys) && message.Msg >= CN_KEYDOWN && message.Msg <= CN_KEYDOWN + 9 && Parent() &&
        Parent()->HandleAllocated()) {
        if (const LRESULT result =
                SendMessageW(Parent()->WindowHandle(), message.Msg, message.WParam, message.LParam)) {
            message.Result = result;
            return;
        }
    }
    TExtraQuickCustomControl::WndProc(message);
}

void TCustomVectorPanel::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_SETFOCUS:
        TExtraQuickCustomControl::Dispatch(message);
        if (Has(sbForwardKeys))
            Unfocus(*this);
        else
            FocusChanged(true);
        return;
    case WM_KILLFOCUS:
        TExtraQuickCustomControl::Dispatch(message);
        if (!IsDestroying()) FocusChanged(false);
        return;
    case WM_TOUCHHITTESTING: {
        // Fingers find the panel itself only by its caption, unless it is a solid target.
        TRect own = GetClientRect();
        if (!(QuickFlags().Has(qfSolid) && QuickFlags().Has(qfTouchTarget)))
            own = {FCaptionRect.Left, FCaptionRect.Top, ClientWidth(), FCaptionRect.Bottom};
        const std::span<const TRect> areas = own.IsEmpty() ? std::span<const TRect>() : std::span<const TRect>(&own, 1);
        TouchHitTest(*this, areas, message);
        return;
    }
    case WM_GESTURENOTIFY:
        for (const TTrackBarOrientation axis : BothAxes)
            if (TNumBar* scroller = Scroller(axis)) scroller->EndMove();
        break;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
        TExtraQuickCustomControl::Dispatch(message);
        UpdateColors();
        return;
    case CM_FONTCHANGED:
        TExtraQuickCustomControl::Dispatch(message);
        CaptionRect();
        return;
    case CM_TEXTCHANGED:
        TExtraQuickCustomControl::Dispatch(message);
        CaptionRect();
        InvalidateRect(TRect{0, FCaptionRect.Top, Width(), FCaptionRect.Bottom});
        return;
    case CM_CURSORCHANGED:
        if (!FBorrowingCursor) FSavedCursor = Cursor();
        break;
    case CM_CONTROLCHANGE:
        TExtraQuickCustomControl::Dispatch(message);
        if (!IsScroller(reinterpret_cast<const TControl*>(message.WParam)))
            for (const TTrackBarOrientation axis : BothAxes)
                if (TNumBar* scroller = Scroller(axis)) scroller->BringToFront();
        return;
    default: break;
    }
    TExtraQuickCustomControl::Dispatch(message);
}

} // namespace kestrin
