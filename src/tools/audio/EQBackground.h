// What stands behind the equalizer's curve: the spectrum of the selection laid along the curve's frequency axis, so
// that a peak in the audio stands under the frequency that the curve shapes, with the notes named along the top and
// the frequencies along the bottom.
#pragma once

#include "base/Text.h"
#include "graphics/bitmap/DIB.h"

#include <functional>
#include <memory>
#include <vector>

namespace kestrin {

class THQWAVScope;
class TMEQMap;
class TQuickFont;
class TWAVSample;

/// The axis position of each column of the display: `First` at column 0, `Step` more for each further one.
struct TAxisColumns {
    double First = 0;
    double Step = 0;
    double PositionAt(int x) const { return First + Step * x; }
    /// The column of a position, or a column far outside for one that is not on the axis.
    int ColumnOf(double position) const;
};

/// A label of a strip: its text and the frequency it stands at.
struct TEQLabel {
    TString Text;
    double Hz = 0;
};

/// The top strip: the notes C1 to C11.
std::vector<TEQLabel> EQNoteLabels();
/// The bottom strip: round frequencies from 20 Hz to 40 kHz, whole thousands written as "1 k".
std::vector<TEQLabel> EQFrequencyLabels();

/// A label placed on a strip.
struct TPlacedLabel {
    const TEQLabel* Label = nullptr;
    int Left = 0;
};

/// Each label goes at the column of its frequency, left-aligned, when it lies inside the `width` columns and at least
/// `gap` columns right of the end of the one placed before it; the others are left out.
std::vector<TPlacedLabel> PlaceEQLabels(const std::vector<TEQLabel>& labels, const TMEQMap& map, TAxisColumns columns,
                                        int width, int gap, const std::function<int(const TString&)>& textWidth);

/// How the background looks, at a display scale.
struct TEQBackgroundLook {
    float Scale = 1;
    /// The strips' fill, which is the editor's own colour; their inner edges and the centre line take it too.
    TARGB Strip{0xFF25292E};
    TARGB Label{0xFF899297};
    /// The labels' colour while the frequency axis is being changed.
    TARGB HeldLabel{0xFFFF8040};
    bool Held = false;

    /// The height of each strip.
    int StripHeight() const;
};

/// A scope for the spectrum behind a frequency curve: of `sample`, on the shared worker threads, in the equalizer's
/// colours (which lie in "Artwork\EQ.bmp" beside the editors' data folder), weighted and refined as the editor's own.
TOwned<THQWAVScope> MakeCurveScope(const TWAVSample& sample, bool naturalWeighting, bool reassigned);

/// Paints the whole of `dest`: the spectrum of frames `start`..`end` of the scope's sample, time running downwards and
/// frequency along the curve's axis, between the two strips of labels. The map must be set up for the sample's rate;
/// `font` is the labels' font, whose height this sets.
void PaintEQBackground(TDIB& dest, THQWAVScope& scope, const TMEQMap& map, int start, int end, TAxisColumns columns,
                       TQuickFont& font, const TEQBackgroundLook& look);

} // namespace kestrin
