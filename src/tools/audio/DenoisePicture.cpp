#include "tools/audio/DenoisePicture.h"

#include "editor/core/Viewport.h"
#include "graphics/text/QuickFont.h"
#include "tools/audio/EQMap.h"

#include <algorithm>
#include <cmath>

namespace kestrin {
namespace {

constexpr TARGB ProfileColor{0xFF40E840};
constexpr double ProfileRangeDb = 120;

/// The value of the profile at a fractional bin, between its neighbours.
float ProfileAt(std::span<const float> profile, double bin) {
    const double at = std::clamp(bin, 0.0, double(profile.size() - 1));
    const size_t low = size_t(at), high = std::min(low + 1, profile.size() - 1);
    const double share = at - double(low);
    return float(profile[low] * (1 - share) + profile[high] * share);
}

void PaintProfile(TDIB& picture, const TRect& area, const TDenoiseScene& scene, TAxisColumns columns) {
    const std::span<const float> profile = scene.Profile;
    const double nyquist = scene.Map->Rate() * 0.5, bins = double(profile.size());
    const auto rowOf = [&](float db) {
        return float(area.Top + std::clamp(-db / ProfileRangeDb, 0.0, 1.0) * area.Height());
    };
    const auto binAt = [&](int x) { return scene.Map->PositionToHz(columns.PositionAt(x)) / nyquist * bins; };
    for (int x = area.Left; x < area.Right; ++x) {
        const double from = binAt(x), to = binAt(x + 1);
        if (to < 0 || from >= bins) continue;
        float low = std::min(ProfileAt(profile, from), ProfileAt(profile, to));
        float high = std::max(ProfileAt(profile, from), ProfileAt(profile, to));
        for (double bin = std::ceil(from); bin < to; ++bin) {
            low = std::min(low, ProfileAt(profile, bin));
            high = std::max(high, ProfileAt(profile, bin));
        }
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

TAxisColumns ColumnsOf(const TViewport& viewport) {
    return {viewport.PixelToTime(0), viewport.TimePerPixel()};
}

void PaintDenoisePicture(TDIB& picture, const TDenoiseScene& scene, THQWAVScope& scope) {
    if (!scene.Map || !scene.Viewport || picture.Width() < 1) return;
    const TAxisColumns columns = ColumnsOf(*scene.Viewport);
    const TEQBackgroundLook look{.Scale = scene.DisplayScale, .Strip = scene.BandColor, .Held = scene.ScaleHeld};
    TQuickFont font;
    font.SetName(u"P_DigitWheel");
    PaintEQBackground(picture, scope, *scene.Map, scene.Start, scene.End, columns, font, look);
    const int strip = std::min(look.StripHeight(), picture.Height() / 2);
    const TRect area{0, strip, picture.Width(), picture.Height() - strip};
    if (!scene.Profile.empty() && scene.Map->Rate() > 0) PaintProfile(picture, area, scene, columns);
    if (!scene.Notice.empty()) PaintNotice(picture, area, scene);
}

} // namespace kestrin
