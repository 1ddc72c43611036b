#pragma once

#include "controls/buttons/CheckLed.h"
#include "controls/buttons/QuickBtn.h"

namespace kestrin {

/// A button whose glyph is its check, with the caption to the right.
class TQuickCheckBox : public TCustomQuickBtn {
public:
    explicit TQuickCheckBox(TComponent* owner);

    bool Checked() const { return Down(); }
    void SetChecked(bool checked) { SetDown(checked); }
    void SetDown(bool down) override;
};

/// A check box with a lamp. The lamp shows the effect's level, so it follows `Checked` only with `FX_Blend`.
/// An `ExtraColor` other than `clNone` colours its bezel.
class TVectorCheckBox : public TQuickCheckBox {
public:
    explicit TVectorCheckBox(TComponent* owner);

    TVectorCheckBoxCheckStyle CheckStyle() const { return FLed.Style; }
    void SetCheckStyle(TVectorCheckBoxCheckStyle style) { ChangeLook(FLed.Style, style); }
    /// In pixels; 0 goes by the font and the height.
    int CheckSize() const { return FCheckSize; }
    void SetCheckSize(int size) { ChangeLook(FCheckSize, size); }
    TColor CheckOffColor() const { return FLed.OffColor; }
    void SetCheckOffColor(TColor color) { ChangeLook(FLed.OffColor, color); }
    TColor CheckOnColor() const { return FLed.OnColor; }
    void SetCheckOnColor(TColor color) { ChangeLook(FLed.OnColor, color); }
    TColor CheckGlossColor() const { return FLed.GlossColor; }
    void SetCheckGlossColor(TColor color) { ChangeLook(FLed.GlossColor, color); }

    void ChangeScale(int m, int d) override;
    void Loaded() override;

protected:
    void PaintEffects(const TRect& rect) override;
    TSize GlyphSize() const override;

private:
    TCheckLed FLed;
    int FCheckSize = 0;
};

/// Gives `box` the look of the plug-in's and its tools' large check boxes: a lamp that blends, `well` behind it while
/// unchecked, and an upper-case caption in `text`, centred.
void UseLargeCheckLook(TVectorCheckBox& box, TColor well, TColor text);

} // namespace kestrin
