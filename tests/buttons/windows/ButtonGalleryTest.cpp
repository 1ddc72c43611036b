/*
 * Draws sheets of buttons at 96, 144 and 192 ppi, saves each as a picture, and checks by pixels
 * that a lit lamp looks different from an unlit one. AddButton gives the common look, and its
 * callers then override single settings through the pointer it returns. The groups share one sheet
 * at fixed places: styles from the top, arrows and captions from 200, lamps from 260. A sheet is
 * loaded once its last control is added, and rendered after that.
 */
#include "controls/buttons/CheckBox.h"
#include "graphics/text/Glyphs.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

constexpr TColor Face{0x6A6258}, Accent{0x3796FF}, Lettering{0xE3DFD9};

template <class T = TQuickBtn>
T* AddButton(TSheet& sheet, TPlacement place, const TString& caption, bool down = false) {
    T* button = sheet.Add<T>(place);
    button->SetColor(Face);
    button->NeedQuickFont().SetName(u"P_Normal");
    button->NeedQuickFont().SetColor(Lettering);
    button->SetOption({tbTransparent, tbTextCenterUpper}, true);
    button->SetCaption(caption);
    button->SetFXType(FX_Blend);
    button->SetDown(down);
    return button;
}

void AddStyles(TSheet& sheet) {
    for (int i = FS_Transparent; i <= FS_Pad2Color; ++i) {
        const auto style = static_cast<TBtnFrameStyle>(i);
        for (const int down : {0, 1}) {
            // Six styles go to a row, each with its raised and its pressed button side by side.
            // Style 8 falls in column 1 of row 1, so its buttons are at 88 and 126 across and 33
            // down.
            auto* button =
                AddButton(sheet, {6 + (i - 1) % 6 * 82 + down * 38, 6 + (i - 1) / 6 * 27, 36, 23}, IntToStr(i), down);
            button->SetStyle(style);
            button->SetAllCorners(BC_Rounded_Light);
            button->SetOption({tbShowPressed, tbBorder}, true);
            if (IsOutlineStyle(style) || style == FS_Pad || style == FS_TitleBar || style == FS_Pad2Color)
                button->SetColor(Accent);
        }
    }
}

void AddArrowsAndCaptions(TSheet& sheet, int top) {
    int x = 6;
    for (const TPopupAlign side : {Popup_Right, Popup_Bottom, Popup_Top}) {
        for (const int down : {0, 1}) {
            auto* button = AddButton(sheet, {x, top, 60, 23}, u"Menu", down);
            button->SetStyle(FS_SoberCombo);
            button->SetOption(tbDownArrow, true);
            button->SetPopupAlign(side);
            x += 64;
        }
    }
    for (const TBtnFrameStyle style : {FS_Sober, FS_ZorvFlat}) {
        auto* lone = AddButton(sheet, {x, top, 23, 23}, u"");
        lone->SetStyle(style);
        lone->SetOption(tbDownArrow, true);
        // x is 390 after the six menu buttons and 417 on the second pass, so the disabled buttons
        // stand at 6 and 73 in the row below and end before the long caption at 140.
        auto* disabled = AddButton(sheet, {x - 384 + (style == FS_Sober ? 0 : 40), top + 27, 62, 23}, u"Disabled");
        disabled->SetStyle(style);
        disabled->SetEnabled(false);
        x += 27;
    }
    AddButton(sheet, {140, top + 27, 62, 23}, u"&Much too long")->SetStyle(FS_Sober);
    x = 210;
    for (const TGlyphChar glyph : {gcCaptionize, gcMinimize, gcMaximize, gcClose, gcUndo, gcFreeze, gcSnap, gcSlide}) {
        auto* button = AddButton(sheet, {x, top + 28, 21, 21}, GlyphText(glyph), glyph == gcClose || glyph == gcSnap);
        button->NeedQuickFont().SetName(GlyphFontPreset);
        button->SetStyle(FS_SoberOutlineTransparent);
        button->SetAllCorners(BC_Bean);
        button->SetColor(Accent);
        x += 24;
    }
}

TEST(ButtonGallery, StylesArrowsAndLamps) {
    for (const int ppi : {96, 144, 192}) {
        TSheet sheet(500, 310, ppi);
        AddStyles(sheet);
        AddArrowsAndCaptions(sheet, 200);
        std::vector<std::pair<TControl*, TControl*>> lamps;
        for (int i = VCS_RoundLed; i <= VCS_RoundLed3; ++i) {
            const auto add = [&](bool on) {
                auto* box = AddButton<TVectorCheckBox>(sheet, {4 + i * 61, on ? 284 : 260, 60, 18}, u"Loop", on);
                box->SetCheckStyle(static_cast<TVectorCheckBoxCheckStyle>(i));
                return box;
            };
            // The two calls may run in either order, but place and state come from the argument,
            // so the unlit box is first in the pair either way.
            lamps.emplace_back(add(false), add(true));
        }
        sheet.Load();
        sheet.Save(u"Buttons" + IntToStr(ppi));

        const auto picture = sheet.Render();
        const auto lampOf = [&](const TControl* box) {
            // The part is 4 pixels wider than the box is high, which keeps the comparison to the
            // lamp's end of the box.
            auto part = TDIB::CreateSized(box->Height() + 4, box->Height(), 32, true);
            picture->CopyRectTo(*part, 0, 0, box->BoundsRect());
            return part;
        };
        for (const auto& [off, on] : lamps) EXPECT_GT(Difference(*lampOf(off), *lampOf(on)).Width(), 5) << off->Left();
    }
}

} // namespace
} // namespace kestrin
