#include "tools/audio/DenoisePicture.h"

#include "audio/WAVSample.h"
#include "editor/core/Viewport.h"
#include "editor/display/WAVScope.h"
#include "graphics/text/QuickFont.h"
#include "tools/audio/EQMap.h"

#include <algorithm>
#include <cmath>

namespace kestrin {
namespace {

constexpr TARGB LabelColor{0xFF899297}, HeldLabelColor{0xFFFF8040}, ProfileColor{0xFF40E840};
constexpr int BandOpacity = 144;
constexpr double ProfileRangeDb = 120;
constexpr int SpectrumFFTOrder = 11;
constexpr int LabelGap = 4;

constexpr int NoteLabelCount = 11;
constexpr int FrequencyLabels[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 15000, 20000, 30000, 40000};

/// "5", or for 5000 "5" with a thin space and "k".
TString FrequencyText(int hz) {
    return hz >= 1000 ? IntToStr(hz / 1000) + u"\uE5A0k" : IntToStr(hz);
}

int ColumnOfHz(const TDenoiseScene& scene, double hz) {
    return scene.Viewport->TimeToPixel(scene.Map->HzToPosition(hz));
}

/// The spectrum of the selection, frequency across and time downwards: the scope draws time across, so it paints a
/// turned picture that is then laid into `area` column by column.
void PaintSpectrum(TDIB& picture, const TRect& area, const TDenoiseScene& scene, THQWAVScope& scope) {
    const int width = area.Width(), height = area.Height();
    if (!scene.Sample || scene.Sample->Length() < 1 || width < 1 || height < 1 || scene.End < scene.Start) return;
    TDIB turned(height, width);
    turned.FillRect({0, 0, height, width}, TARGB(0xFF000000));
    scope.FSample = scene.Sample;
    scope.SetFFTOrder(SpectrumFFTOrder);
    // Each column's band, as a share of the Nyquist frequency; the scope counts its rows from the lowest band up,
    // which is the picture's left edge.
    std::vector<float> positions(static_cast<size_t>(width));
    const double nyquist = scene.Map->Rate() * 0.5;
    for (int x = 0; x < width; ++x) {
        const double hz = scene.Map->PositionToHz(scene.Viewport->PixelToTime(area.Left + x));
        positions[size_t(x)] = float(std::clamp(hz / nyquist, 0.0, 1.0));
    }
    // A reassigned spectrum places each bin's frequency by the scale itself.
    scope.SetFreqScale(width, &scene.Map->Scale());
    scope.SetBandMap(width, positions);
    const double framesPerPixel = double(int64_t{scene.End} - scene.Start + 1) / height;
    scope.PaintSpectrum(turned, int64_t(std::llround(-scene.Start / framesPerPixel)), framesPerPixel, 0, width);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<TARGB*>(picture.PixelAddress(area.Left, area.Top + y));
        for (int x = 0; x < width; ++x) row[x] = *reinterpret_cast<const TARGB*>(turned.PixelAddress(y, width - 1 - x));
    }
}

void PaintBands(TDIB& picture, const TRect& area, int band, TARGB color) {
    const int width = picture.Width(), height = picture.Height();
    picture.FillRect({0, 0, width, band}, color);
    picture.FillRect({0, height - band, width, height}, color);
    picture.FillRect({0, band, width, band + 1}, color, BandOpacity);
    picture.FillRect({0, height - band - 1, width, height - band}, color, BandOpacity);
    const int middle = area.Top + area.Height() / 2;
    picture.FillRect({0, middle, width, middle + 1}, color, BandOpacity);
}

void PaintLabels(TDIB& picture, const TDenoiseScene& scene, int band) {
    TQuickFont font;
    font.SetName(u"P_DigitWheel");
    font.SetSize(std::clamp(12 * scene.DisplayScale, 1.0f, 1000.0f));
    const TARGB color = scene.ScaleHeld ? HeldLabelColor : LabelColor;
    for (const bool notes : {true, false}) {
        const int top = notes ? 0 : picture.Height() - band;
        for (const TAxisLabel& label : PlaceAxisLabels(scene, notes, font, picture.Width()))
            picture.DrawText(font, label.Text, {label.X, top, picture.Width(), top + band},
                             tfLeft | tfVCenterCapitals | tfLiteral, color);
    }
}

/// The value of the profile at a fractional bin, between its neighbours.
float ProfileAt(std::span<const float> profile, double bin) {
    const double at = std::clamp(bin, 0.0, double(profile.size() - 1));
    const size_t low = size_t(at), high = std::min(low + 1, profile.size() - 1);
    const double share = at - double(low);
    return float(profile[low] * (1 - share) + profile[high] * share);
}

void PaintProfile(TDIB& picture, const TRect& area, const TDenoiseScene& scene) {
    const std::span<const float> profile = scene.Profile;
    const double nyquist = scene.Map->Rate() * 0.5, bins = double(profile.size());
    const auto rowOf = [&](float db) {
        return float(area.Top + std::clamp(-db / ProfileRangeDb, 0.0, 1.0) * area.Height());
    };
    for (int x = area.Left; x < area.Right; ++x) {
        const double from = scene.Map->PositionToHz(scene.Viewport->PixelToTime(x)) / nyquist * bins;
        const double to = scene.Map->PositionToHz(scene.Viewport->PixelToTime(x + 1)) / nyquist * bins;
        if (to < 0 || from >= bins) continue;
        float low = ProfileAt(profile, from), high = low;
        for (double bin = std::ceil(from); bin < to; ++bin) {
            const float value = ProfileAt(profile, bin);
            low = std::min(low, value);
            high = std::max(high, value);
        }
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

int AxisBandHeight(float displayScale) {
    return Round(15 * double(displayScale) - 0.49999997);
}

std::vector<TAxisLabel> PlaceAxisLabels(const TDenoiseScene& scene, bool notes, const TQuickFont& font, int width) {
    std::vector<TAxisLabel> placed;
    const int gap = Round(LabelGap * double(scene.DisplayScale));
    int free = std::numeric_limits<int>::min() / 2;
    const auto place = [&](TString text, double hz) {
        const int x = ColumnOfHz(scene, hz);
        if (x <= free || x >= width) return;
        free = x + font.MeasureText(text).Width + gap;
        placed.push_back({std::move(text), x});
    };
    if (notes)
        for (int k = 0; k < NoteLabelCount; ++k)
            place(u"C" + IntToStr(k + 1), 440 * std::exp2((12.0 * k + 12 - 57) / 12));
    else
        for (const int hz : FrequencyLabels) place(FrequencyText(hz), hz);
    return placed;
}

void PaintDenoisePicture(TDIB& picture, const TDenoiseScene& scene, THQWAVScope& scope) {
    if (!scene.Map || !scene.Viewport || picture.Width() < 1) return;
    const int band = AxisBandHeight(scene.DisplayScale);
    const TRect area{0, band, picture.Width(), std::max(band, picture.Height() - band)};
    picture.FillRect({0, 0, picture.Width(), picture.Height()}, TARGB(0xFF000000));
    PaintSpectrum(picture, area, scene, scope);
    PaintBands(picture, area, band, scene.BandColor);
    PaintLabels(picture, scene, band);
    if (!scene.Profile.empty() && scene.Map->Rate() > 0) PaintProfile(picture, area, scene);
    if (!scene.Notice.empty()) PaintNotice(picture, area, scene);
}

} // namespace kestrin
