/*
 * Paints the backdrop of a frequency curve: a spectrum with frequency across and time downwards,
 * between a strip of note names and a strip of frequencies. `PaintEQBackground` lays the layers
 * down from back to front, and the strips are labelled through `PlaceEQLabels`. Spectrum and
 * labels both find their columns through the same map and `TAxisColumns`, which keeps them lined
 * up at every zoom and scale.
 */
#include "tools/audio/EQBackground.h"

#include "base/FileNames.h"
#include "editor/core/Settings.h"
#include "editor/display/WAVScope.h"
#include "graphics/text/QuickFont.h"
#include "tools/audio/EQMap.h"

#include <algorithm>
#include <cmath>

namespace kestrin {
namespace {

constexpr int LineOpacity = 144;
constexpr TStringView NarrowSpace = u"\uE5A0";

/// Down to whole pixels, with a hair of tolerance so that whole sizes stay whole.
int Scaled(float size, float scale) {
    return Round(double(size) * scale - 0.49999997);
}

/// The spectrum across `area`. The scope paints time across and the bands down, highest on top, spaced evenly over
/// the whole of the curve's axis; each column of the area takes the band at its position, and time runs downwards.
void PaintSpectrum(TDIB& dest, THQWAVScope& scope, const TMEQMap& map, int start, int end, TAxisColumns columns,
                   const TRect& area) {
    constexpr int MostBands = 8192;
    const int rows = area.Height();
    // The negated comparisons also turn away NaN, which a plain `<= 0` would let through.
    if (area.Width() <= 0 || rows <= 0 || end < start || !scope.FSample || !(map.Rate() > 0) || !(columns.Step > 0))
        return;
    // About one band for each column that the whole axis would take at this zoom: a step of 1/512
    // gives 513 bands. The cap bounds the size of the work bitmap when zoomed far in.
    const int bands = int(Clamp(std::ceil(1 / columns.Step) + 1, 2.0, double(MostBands)));
    scope.SetFreqScale(bands, &map.Scale());

    // The work bitmap lies on its side: its width is time, one pixel for each row of the area, and
    // its height is the bands.
    TDIB work(rows, bands);
    // Stretches the range over all rows. For frames 10000..109999 on 500 rows this is 200 frames a
    // pixel, and the offset of -50 pixels brings frame 10000 to the first. The length is taken in
    // 64 bits so that it cannot overflow.
    const double framesPerPixel = double(int64_t{end} - start + 1) / rows;
    scope.PaintSpectrum(work, -Round64(start / framesPerPixel), framesPerPixel, 0, bands);
    for (int x = area.Left; x < area.Right; ++x) {
        const double position = columns.PositionAt(x);
        // Columns beyond either end of the axis keep the background they already have.
        if (!(position >= 0 && position <= 1)) continue;
        // Flipped because the highest band is on top: of 513 bands, position 0 reads row 512 and
        // position 1 reads row 0.
        const int band = bands - 1 - Round(position * (bands - 1));
        for (int row = 0; row < rows; ++row) dest.SetPixel(x, area.Top + row, work.GetPixel(row, band));
    }
}

void PaintStrip(TDIB& dest, const TRect& strip, int edgeRow, const std::vector<TEQLabel>& labels, const TMEQMap& map,
                TAxisColumns columns, TQuickFont& font, const TEQBackgroundLook& look) {
    dest.FillRect(strip, look.Strip);
    dest.FillRect({strip.Left, edgeRow, strip.Right, edgeRow + 1}, look.Strip, LineOpacity);
    const TARGB color = look.Held ? look.HeldLabel : look.Label;
    // Measures with the font as it is set now, so its height must be set before the strip is
    // painted.
    const auto width = [&font](const TString& text) { return font.MeasureText(text).Width; };
    for (const TPlacedLabel& placed : PlaceEQLabels(labels, map, columns, strip.Width(), Scaled(4, look.Scale), width))
        dest.DrawText(font, placed.Label->Text, {placed.Left, strip.Top, strip.Right, strip.Bottom},
                      TTextFlags(tfLeft | tfVCenterCapitals | tfLiteral), color);
}

} // namespace

// With `First` 0.25 and a step of 1/512, position 0.5 is column 128. The quotient is clamped
// before the cast, as a far-off position at a tiny step would not fit an int. Without a valid step
// the answer lies far to the left, where `PlaceEQLabels` drops the label.
int TAxisColumns::ColumnOf(double position) const {
    constexpr double Outside = 1 << 29;
    if (!(Step > 0)) return -int(Outside);
    return int(std::floor(Clamp((position - First) / Step, -Outside, Outside)));
}

std::vector<TEQLabel> EQNoteLabels() {
    std::vector<TEQLabel> labels;
    // One label an octave, in equal temperament with note 57 at 440 Hz: note 12 lies at about 32.7
    // Hz and note 132 at about 33488 Hz.
    for (int note = 12; note <= 132; note += 12) labels.push_back({KeyName(note), 440 * std::exp2((note - 57) / 12.0)});
    return labels;
}

std::vector<TEQLabel> EQFrequencyLabels() {
    // Must stay in rising order, because `PlaceEQLabels` stops at the first label above the
    // Nyquist frequency.
    static constexpr int Frequencies[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 15000, 20000, 30000, 40000};
    std::vector<TEQLabel> labels;
    for (const int hz : Frequencies)
        labels.push_back(
            {hz % 1000 == 0 ? IntToStr(hz / 1000) + TString(NarrowSpace) + u"k" : IntToStr(hz), double(hz)});
    return labels;
}

// Earlier labels win: one that would start before `free` is dropped. With a gap of 4, a 30-pixel
// text at column 100 blocks everything up to 133. The result points into `labels`, which must
// outlive it.
std::vector<TPlacedLabel> PlaceEQLabels(const std::vector<TEQLabel>& labels, const TMEQMap& map, TAxisColumns columns,
                                        int width, int gap, const std::function<int(const TString&)>& textWidth) {
    std::vector<TPlacedLabel> placed;
    const double nyquist = map.Rate() * 0.5;
    int free = 0;
    for (const TEQLabel& label : labels) {
        if (label.Hz > nyquist) break;
        const int column = columns.ColumnOf(map.HzToPosition(label.Hz));
        if (column < 0 || column >= width) continue;
        // A label at the right edge ends there rather than being cut off.
        const int text = textWidth(label.Text);
        // In a strip of 200 pixels, a 30-pixel text at column 190 moves to 170; a text wider than
        // the strip starts at 0.
        const int x = std::max(0, std::min(column, width - text));
        if (x < free) continue;
        placed.push_back({&label, x});
        free = x + text + gap;
    }
    return placed;
}

TOwned<THQWAVScope> MakeCurveScope(const TWAVSample& sample, bool naturalWeighting, bool reassigned) {
    auto scope = Make<THQWAVScope>(nullptr);
    // The scope holds only a pointer, so the sample must outlive it.
    scope->FSample = &sample;
    scope->FVisMode = 1;
    scope->FNatWeight = naturalWeighting;
    scope->FReassigned = reassigned;
    scope->SetOptions(soThreadBank);
    // Dropping the last character, the closing separator, makes `ExtractFilePath` answer the
    // folder above the data folder. Without a data path no gradient is loaded.
    if (const TString& data = EnvEditorDataPath(); !data.empty())
        scope->LoadGradient(ExtractFilePath(data.substr(0, data.size() - 1)) + u"Artwork\\EQ.bmp");
    return scope;
}

// Rounded down: 15 pixels at scale 1, 22 at 1.5.
int TEQBackgroundLook::StripHeight() const {
    return Scaled(15, Scale);
}

void PaintEQBackground(TDIB& dest, THQWAVScope& scope, const TMEQMap& map, int start, int end, TAxisColumns columns,
                       TQuickFont& font, const TEQBackgroundLook& look) {
    const int width = dest.Width(), height = dest.Height();
    // At most half the height, so the two strips never overlap. In a very low picture they leave
    // the spectrum no rows, and `PaintSpectrum` returns at once.
    const int strip = std::min(look.StripHeight(), height / 2);
    dest.FillRect({0, 0, width, height}, TARGB{0xFF000000});
    const TRect spectrum{0, strip, width, height - strip};
    PaintSpectrum(dest, scope, map, start, end, columns, spectrum);
    const int centre = spectrum.Top + spectrum.Height() / 2;
    dest.FillRect({0, centre, width, centre + 1}, look.Strip, LineOpacity);

    font.SetHeight(float(Clamp(Scaled(12, look.Scale), 1, 1000)));
    // Each strip's line lies on the side facing the spectrum: the last row of the upper strip, the
    // first of the lower one.
    PaintStrip(dest, {0, 0, width, strip}, strip - 1, EQNoteLabels(), map, columns, font, look);
    PaintStrip(dest, {0, height - strip, width, height}, height - strip, EQFrequencyLabels(), map, columns, font, look);
}

} // namespace kestrin
