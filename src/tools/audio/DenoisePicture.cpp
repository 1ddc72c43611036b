/*
 * Paints the denoiser's picture in layers: the equalizer's background, then the noise profile,
 * then a notice on top. The profile has a value for each bin from 0 Hz to half the sample rate,
 * and the map and the viewport together tell which bins fall into a pixel column.
 */
#include "tools/audio/DenoisePicture.h"

#include "audio/WAVSample.h"
#include "editor/core/Viewport.h"
#include "editor/display/WAVScope.h"
#include "graphics/text/QuickFont.h"
#include "tools/audio/EQBackground.h"
#include "tools/audio/EQMap.h"

#include <algorithm>
#include <cmath>

namespace kestrin {
namespace {

constexpr TARGB ProfileColor{0xFF40E840};
constexpr double ProfileRangeDb = 120;
constexpr int SpectrumFFTOrder = 11;

/// The value of the profile at a fractional bin, between its neighbours.
float ProfileAt(std::span<const float> profile, double bin) {
    // The profile must not be empty, or `size() - 1` would wrap around. Bin 2.25 takes three
    // quarters of value 2 and one quarter of value 3; bins past either end take the end's value.
    const double at = std::clamp(bin, 0.0, double(profile.size() - 1));
    const size_t low = size_t(at), high = std::min(low + 1, profile.size() - 1);
    const double share = at - double(low);
    return float(profile[low] * (1 - share) + profile[high] * share);
}

void PaintProfile(TDIB& picture, const TRect& area, const TDenoiseScene& scene) {
    const std::span<const float> profile = scene.Profile;
    const double nyquist = scene.Map->Rate() * 0.5, bins = double(profile.size());
    // 0 dB lies at the top and -120 dB at the bottom, so -30 dB in an area 400 pixels high is 100
    // below its top. Values outside the range stick to the edge.
    const auto rowOf = [&](float db) {
        return float(area.Top + std::clamp(-db / ProfileRangeDb, 0.0, 1.0) * area.Height());
    };
    for (int x = area.Left; x < area.Right; ++x) {
        // With a rate of 48000 and 1024 bins, 6000 Hz is 6000 / 24000 * 1024 = bin 256.
        const double from = scene.Map->PositionToHz(scene.Viewport->PixelToTime(x)) / nyquist * bins;
        const double to = scene.Map->PositionToHz(scene.Viewport->PixelToTime(x + 1)) / nyquist * bins;
        if (to < 0 || from >= bins) continue;
        float low = ProfileAt(profile, from), high = low;
        // Visits the whole bins inside the column, so that a narrow peak shows even where one
        // pixel covers many bins. Where a column is narrower than a bin this may find none, and
        // the two ends alone give the span.
        for (double bin = std::ceil(from); bin < to; ++bin) {
            const float value = ProfileAt(profile, bin);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        // The next column starts from this same value, so neighbouring spans meet and the line has
        // no gaps.
        const float end = ProfileAt(profile, to);
        low = std::min(low, end);
        high = std::max(high, end);
        // At least a pixel's line, so that a flat stretch shows.
        const float top = rowOf(high), bottom = std::max(rowOf(low), top + 1);
        picture.FillRectFrac({float(x), top, float(x + 1), bottom}, ProfileColor);
    }
}

void PaintNotice(TDIB& picture, const TRect& area, const TDenoiseScene& scene) {
    TQuickFont font;
    font.SetName(u"P_Normal");
    font.SetHeight(std::clamp(16 * scene.DisplayScale, 1.0f, 1000.0f));
    // In the upper half, clear of the correction curve's middle line.
    const TRect upper{area.Left, area.Top, area.Right, area.Top + area.Height() / 2};
    picture.DrawText(font, TString(scene.Notice), upper, tfCenter | tfVCenterCapitals | tfLiteral, ProfileColor);
}

} // namespace

void PaintDenoisePicture(TDIB& picture, const TDenoiseScene& scene, THQWAVScope& scope) {
    if (!scene.Map || !scene.Viewport || picture.Width() < 1) return;
    // The spectrum, the bands and their labels are the equalizer's.
    scope.FSample = scene.Sample;
    scope.SetFFTOrder(SpectrumFFTOrder);
    const TEQBackgroundLook look{.Scale = scene.DisplayScale, .Strip = scene.BandColor, .Held = scene.ScaleHeld};
    TQuickFont font;
    font.SetName(u"P_DigitWheel");
    const TAxisColumns columns{scene.Viewport->PixelToTime(0), scene.Viewport->TimePerPixel()};
    // Without a sample the range is 0 to -1, which is empty.
    PaintEQBackground(picture, scope, *scene.Map, scene.Sample ? scene.Start : 0, scene.Sample ? scene.End : -1,
                      columns, font, look);
    // At most half the height, so that the area cannot turn upside down: a strip of 40 in a
    // picture 50 high becomes 25, and the area is empty.
    const int band = std::min(look.StripHeight(), picture.Height() / 2);
    const TRect area{0, band, picture.Width(), std::max(band, picture.Height() - band)};
    // `PaintProfile` relies on both conditions: it reads the last bin and divides by half the
    // rate.
    if (!scene.Profile.empty() && scene.Map->Rate() > 0) PaintProfile(picture, area, scene);
    if (!scene.Notice.empty()) PaintNotice(picture, area, scene);
}

} // namespace kestrin
