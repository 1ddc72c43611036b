#pragma once

#include "editor/core/Settings.h"

namespace kestrin {

/// How a part of the curve stands out.
enum TEmphasis { emphasisNone, emphasisDragged, emphasisHeldStage };

/// An editor's colours. The owner chooses the first few; all others follow from them and from the settings.
struct TEditorColors {
    TColor BaseColor{0xB29C9A};
    /// The segments and their light tone, then the points and theirs.
    std::array<TARGB, 4> CurveColors{TARGB(0xFFC82828), ColorAddValue(TARGB(0xFFC82828), 32), TARGB(0xFFFF983D),
                                     ColorAddValue(TARGB(0xFFFF983D), 32)};
    /// The fill under a curve is this many 256ths of its colour.
    int FillStrength = 19;

    /// Tints move each channel by its distance from that of `NeutralTint`.
    static constexpr TARGB NeutralTint{0x808080};
    static constexpr TARGB SelectionTint{0xB07070};
    static constexpr TARGB LoopTint{0x808A80};
    static constexpr TARGB NoiseTint{0x7C947C};
    static constexpr TARGB BlackKeyTint{0x7C7C7C};
    TARGB MarkerColor{0x80A898};

    /// The curve in shades of one colour.
    void SetCurveColor(TARGB color);
    /// The scheme of editors inside tool dialogs.
    void UseToolColors();

    /// The display's background.
    TARGB GridColor(const TEditorSettings& settings) const;
    /// Flags, and an LFO's wave.
    TARGB BackColor() const { return ToARGB(ColorAddValue(BaseColor, -16)); }
    TARGB AccentColor() const { return ToARGB(BaseColor); }
    TARGB SegmentColor(TEmphasis emphasis, bool enabled) const;
    TARGB PointColor(TEmphasis emphasis, bool enabled) const;

    /// The panels and scrollers, and what is written on them.
    TColor Dark() const { return ColorAddValue(BaseColor, -112); }
    TColor Light() const { return ColorAddValue(BaseColor, 8); }
    TColor MenuTint() const { return ToColor(CurveColors[2]); }

private:
    TARGB Shade(TARGB plain, TARGB dragged, TARGB held, TEmphasis emphasis, bool enabled) const;
};

} // namespace kestrin
