/*
 * Builds check boxes on the quick button, whose down state serves as the check mark: every SetDown
 * also mirrors the value. The vector kind draws a lamp where the button would paint its glyph, and
 * sizes it through GlyphSize.
 */
#include "controls/buttons/CheckBox.h"

namespace kestrin {

TQuickCheckBox::TQuickCheckBox(TComponent* owner) : TCustomQuickBtn(owner) {
    SetStyle(FS_Plain);
    SetSpacing(4);
    SetTextAlign(ttaBitmapRight);
    SetPopupAlign(Popup_Normal);
}

void TQuickCheckBox::SetDown(bool down) {
    TCustomQuickBtn::SetDown(down);
    MirrorValue();
}

TVectorCheckBox::TVectorCheckBox(TComponent* owner) : TQuickCheckBox(owner) {
    SetStyle(FS_VectorTransparent);
    SetOption(tbTransparent, true);
    SetExtraColor(clNone);
}

void TVectorCheckBox::Loaded() {
    ReleaseGlyph();
    TQuickCheckBox::Loaded();
}

void TVectorCheckBox::ChangeScale(int m, int d) {
    TQuickCheckBox::ChangeScale(m, d);
    // A size of 0 stays 0, so automatic sizing survives scaling.
    FCheckSize = SaturateToInt(MulDiv64(FCheckSize, m, d));
}

TSize TVectorCheckBox::GlyphSize() const {
    // The automatic size follows the text but stays between a quarter of the height and all of it:
    // a row height of 20 gives 20 in a box 40 high, 16 in one of 16 and 25 in one of 100.
    const int size = FCheckSize != 0 ? FCheckSize : Clamp(QuickFont()->GetRowHeight(), Height() / 4, Height());
    return {size, size};
}

void TVectorCheckBox::PaintEffects(const TRect& rect) {
    TCheckLed led = FLed;
    led.BezelColor = ExtraColor();
    if (TDIB* bitmap = DIB()) PaintCheckLed(*bitmap, rect, led, FXLevel(), Metrics());
}

/// The lamp of a large check box, in pixels at 96 dots an inch.
constexpr int LargeCheckSize = 14;

void UseLargeCheckLook(TVectorCheckBox& box, TColor well, TColor text) {
    box.SetOption(tbTextCenterUpper, true);
    box.SetFXType(FX_Blend);
    box.SetCheckSize(LargeCheckSize);
    box.SetCheckOffColor(well);
    box.NeedQuickFont().SetName(u"P_Large");
    box.QuickFont()->SetColor(text);
}

} // namespace kestrin
