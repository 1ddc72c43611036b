/*
 * Builds a dark form of fixed size with a caption bar, and places children in its top corners.
 * `Build` sets up the form first, then the bar, then the buttons, since each stage uses the one
 * before: the bar takes the form's width, the buttons take the bar as parent. `Loaded` fixes the
 * size afterwards. When children are aligned, their `Tag` decides both their order and whether
 * `FormAlignPosition` moves them.
 */
#include "controls/forms/HXBaseVectorForm.h"

#include "graphics/text/Glyphs.h"

namespace kestrin {
namespace {

constexpr TColor FormColor{0x3B3731};
constexpr TColor CaptionColor{0xD3CFC9};
constexpr TColor InactiveCaptionColor{0x938F89};
constexpr TColor Orange{0x3796FF};
constexpr TColor Blue{0xFEB438};
constexpr TStringView CaptionFont = u"P_LargeTitleBar";
constexpr int ButtonSize = 21;

constexpr intptr_t LeftCornerTag = 100;
constexpr intptr_t LastCornerTag = 130;

} // namespace

void THXBaseVectorForm::Build() {
    TVectorForm::Build();
    SetBorderIcons({});
    // Before the caption bar is built, which reads the width.
    SetClientSize(322, 253);
    SetColor(FormColor);
    Touch().SetTabletOptions(toFlickFallbackKeys);
    // Lower tags are aligned first. The comparison is strict, so equal tags do not claim to
    // precede each other.
    OnAlignInsertBefore = [](TWinControl*, TControl* first, TControl* second) { return first->Tag < second->Tag; };
    OnAlignPosition = Method<&THXBaseVectorForm::FormAlignPosition>(this);
    BuildCaptionBar();
    BuildButtons();
}

void THXBaseVectorForm::Loaded() {
    TVectorForm::Loaded();
    // Only now, so that a size set during `Build`, also by a subclass, is the one that gets fixed.
    LockSize();
}

void THXBaseVectorForm::BuildCaptionBar() {
    NewCaption = Add<TNewCaption>(this, u"NewCaption", {0, 0, Width(), 26});
    NewCaption->QuickFont()->SetName(CaptionFont);
    NewCaption->SetStyle(CS_Sober);
    NewCaption->SetTextActiveColor(CaptionColor);
    NewCaption->SetTextInactiveColor(InactiveCaptionColor);
    NewCaption->SetTextLeft(4);
    NewCaption->TextRightGap = 18;
    // Of the height of 26 this leaves 23, and the buttons' margins of 1 above and below leave 21,
    // which is `ButtonSize`.
    NewCaption->SetPadding({1, 1, 1, 2});
}

void THXBaseVectorForm::BuildButtons() {
    // Must be the first button, because `AddCaptionButton` counts it when it places those on the
    // right.
    MenuBtn = AddCaptionButton(u"MenuBtn", alLeft, scNone, u"|Options");
    MenuBtn->QuickFont()->SetName(CaptionFont);
    // Shows text rather than a glyph, so it replaces the font that `AddCaptionButton` gave it.
    MenuBtn->SetColor(Orange);
    MenuBtn->SetMargins({0, 1, 1, 1});
    MenuBtn->SetSpacing(5);
    MenuBtn->SetOption({tbDownArrow, tbDirectClick}, true);
    MenuBtn->SetPopupAlign(Popup_Bottom);
    MenuBtn->SetPopupButton(mbLeft);

    // From the right edge inwards.
    CloseBtn = AddCaptionButton(u"CloseBtn", alRight, scClose, u"|^^Escape^Close");
    CloseBtn->SetCaption(GlyphText(gcClose));
    CloseBtn->SetColor(Orange);
    CloseBtn->SetAccelKey(VK_ESCAPE);
    MaxBtn = AddCaptionButton(u"MaxBtn", alRight, scMaximize, u"|Maximize / restore");
    MaxBtn->SetCaption(GlyphText(gcMaximize));
    MinBtn = AddCaptionButton(u"MinBtn", alRight, scMinimize, u"|Minimize");
    MinBtn->SetCaption(GlyphText(gcMinimize));
    CaptionizeBtn = AddCaptionButton(u"CaptionizeBtn", alRight, scCaptionize, u"|Captionize");
    CaptionizeBtn->SetCaption(GlyphText(gcCaptionize));
}

TSysBtn* THXBaseVectorForm::AddCaptionButton(const TString& name, TAlign align, TSysCommand command,
                                             const TString& hint) {
    // Each new right-hand button starts further left than the last, which keeps them in the order
    // they were added. With a bar 322 wide, the close button finds one control there and starts at
    // 301, the next finds two and starts at 280, then 259 and 238.
    const int left = align == alLeft ? 0 : NewCaption->Width() - NewCaption->ControlCount() * ButtonSize;
    auto* button = Add<TSysBtn>(NewCaption, name, {left, 2, ButtonSize, ButtonSize});
    button->SetAlign(align);
    button->SetMargins({0, 1, 0, 1});
    button->SetCursor(crHandPoint);
    button->SetHint(hint);
    button->SetSysCommand(command);
    button->SetStyle(FS_SoberOutlineTransparent);
    button->SetOptions(tbTransparent);
    button->SetFXType(FX_Blend);
    button->SetFXWhen(FX_OnOver);
    button->SetAllCorners(BC_Bean);
    button->SetColor(Blue);
    button->NeedQuickFont().SetName(GlyphFontPreset);
    button->QuickFont()->SetColor(CaptionColor);
    return button;
}

// Children with other tags keep the position they came with. The size and `alignRect` are not
// changed, so a corner child takes no room from others, and all those with tags 101 to 130 end at
// the same right edge.
void THXBaseVectorForm::FormAlignPosition(TWinControl*, TControl* control, int& left, int& top, int& width, int&,
                                          TRect& alignRect) {
    if (control->Tag < LeftCornerTag || control->Tag > LastCornerTag) return;
    // One line width higher, so that the child overlaps the line above the area.
    top = alignRect.Top - Metrics().LineWidth();
    left = control->Tag == LeftCornerTag ? alignRect.Left : alignRect.Right - width;
}

} // namespace kestrin
