// The panel itself: its look, its caption and collapsing. Scrolling, painting and input have files of their own.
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
    // Stopped before the base class tears down, so that no CollapseTick reaches a panel that is
    // half destroyed.
    StopAnimationsOf(this);
    TExtraQuickCustomControl::BeforeDestruction();
}

void TCustomVectorPanel::Loaded() {
    TExtraQuickCustomControl::Loaded();
    CaptionRect();
    // The expanded height is the one that was loaded.
    if (FCollapsed) {
        // While loading, SetCollapsed only recorded the flag. It is reset here, or the call below
        // would return at once without shrinking anything. CaptionRect has to come first, because
        // the shrinking is measured from the caption.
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
    // Only crossing full opacity changes the transparency and the paint list: 256 to 200 does, 200
    // to 100 just recolours.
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
        // Squaring makes the weight rise slowly at first: a level of 0.5 gives 64 of 256, a level
        // of 1 all 256.
        const int weight = Round(level * level * 256);
        face = BlendColors(ToARGB(back), face, weight);
        grad = BlendColors(ToARGB(back), grad, weight);
    }
    face = face.WithAlpha(255);
    grad = grad.WithAlpha(255);
    FCaptionColor = Has(sbCaptionParentCol) ? ToARGB(back).WithAlpha(255) : ColorAddLuma(face, FCaptionDarken);
    if ((Has(sbParentAlpha) || Has(sbParentAlphaAlt)) && formAlpha < FullOpacity) {
        int alpha = formAlpha;
        // With sbParentAlpha the face takes the form's alpha as it is. Otherwise FAlpha covers
        // part of the distance to 256: a form alpha of 128 and FAlpha 128 give 128 + 64 = 192, and
        // less as the disabled level rises.
        if (!Has(sbParentAlpha)) alpha += Round((256 - formAlpha) * FAlpha / 256.0 * (1 - level));
        face = ColorScaleARGB(face, alpha);
        grad = ColorScaleARGB(grad, alpha);
        if (Has(sbCaptionParentCol)) FCaptionColor = ColorScaleARGB(FCaptionColor, formAlpha);
    }
    FGradColor = grad;
    // Children are told only when the face changes, since that is what GetBackColor returns. A
    // setter that may change just the gradient or the caption invalidates the panel itself.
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
    // GetRect_Outside depends on FBorderWidth, so the panel is invalidated with the old width and
    // again with the new one; otherwise a shrinking border could leave its outer lines behind.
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
    // Reaches 1 at a level of about 0.71, so the caption spans the panel before the collapse has
    // ended.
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
            // For TextLeft 3, text 60 wide and a height of 22 the tab is 3 + 60 + 14 = 77 wide.
            // While collapsing, it grows towards the panel's width plus a line on either side: in
            // a panel 198 wide at level 0.5 it gains 0.7 of the remaining 123 and measures 163.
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
        // The focus is taken away if it lies on the panel or on a control nested in it at any
        // depth, as those are about to be out of sight.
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
    // Taken only from a fully open panel. Reversing in mid-animation would otherwise store a
    // partly shrunk height as the expanded one.
    if (FCollapseLevel == 0) FExpandedHeight = Height();
    if (Showing() && FancyAnimations() > 1 && StartAnimation(Method<&TCustomVectorPanel::CollapseTick>(this), true))
        return;
    SetCollapseLevel(collapsed ? 1 : 0);
}

void TCustomVectorPanel::CollapseTick() {
    float level = FCollapseLevel;
    bool done = false;
    if (FCollapsed) {
        // Each tick keeps a part of the remaining distance, so the level alone would only approach
        // its end; within 1/4096 it is set to exactly 1, or to 0 when expanding.
        level = static_cast<float>((level - 1) * AnimDecay(CollapseTime) + 1);
        if (level >= 4095.0f / 4096) level = 1, done = true;
    } else {
        level = static_cast<float>(level * AnimDecay(ExpandTime));
        if (level <= 1.0f / 4096) level = 0, done = true;
    }
    // Changing the height can run handlers that destroy the panel.
    const TWeak<TCustomVectorPanel> alive(this);
    SetCollapseLevel(level);
    if (alive && done) StopAnimation(Method<&TCustomVectorPanel::CollapseTick>(this));
}

void TCustomVectorPanel::SetCollapseLevel(float level) {
    const float old = std::exchange(FCollapseLevel, level);
    const int thin = Metrics().ThinLineWidth();
    if (AutoSize() && Align() != alClient)
        if (const std::optional<TRect> children = ChildrenBounds()) FExpandedHeight = children->Bottom;
    // Holds back the alignment until padding, height and the children's positions agree.
    const TAlignLock lock(*this);
    // An expanded height of 200, a caption bottom of 21 and a line of 1 give 180 to lose: 110 is
    // left at level 0.5 and 20 at level 1, which is the caption without its outer line.
    const int shrink = Round((FExpandedHeight - FCaptionRect.Bottom + thin) * level);
    const int height = FExpandedHeight - shrink;
    CaptionRect();
    const int captionDepth = FCaptionRect.Bottom - thin;
    const int moved = Has(sbCollapseNoMoveChildren) ? 0 : Round(level * captionDepth);
    if (Has(sbAutoPadding)) {
        TPadding padding = Padding();
        // Negative while collapsing, so aligned children keep their full size and are cut off
        // instead of squeezed: with the numbers above and 10 moved, 110 - 200 - 10 = -100 lets
        // them reach down to 210.
        padding.Bottom = height - FExpandedHeight - moved;
        SetPadding(padding);
    }
    if (height != Height()) SetHeight(height);
    // Children move by the difference between two rounded offsets, so with an unchanged caption
    // depth the steps add up to exactly the full distance, and expanding takes them back.
    if (!Has(sbCollapseNoMoveChildren))
        if (const int dy = moved - Round(old * captionDepth); dy != 0)
            ScrollQuickChildren(*this, 0, dy, ChildMoveFlags);
    Invalidate();
}

std::optional<TRect> TCustomVectorPanel::ChildrenBounds() const {
    const TRect bounds = GetChildrenBounds(*this, false);
    // Without bounds to go by, SetCollapseLevel keeps the expanded height that it has.
    if (bounds.Left == MaxInt) return std::nullopt;
    return bounds;
}

} // namespace kestrin
