// The picture behind the denoise tool's curve: the equalizer's background (the selection's spectrum along the
// curve's frequency axis, with the notes and the frequencies along its edges), and over it the learnt profile as a
// band of its lowest and highest level in each column, or the reason why nothing can run yet.
#pragma once

#include "tools/audio/EQBackground.h"

#include <span>

namespace kestrin {

class TViewport;
class TWAVSample;

/// What the picture shows. The map's scale places frequencies on the viewport's time axis.
struct TDenoiseScene {
    const TMEQMap* Map = nullptr;
    const TViewport* Viewport = nullptr;
    float DisplayScale = 1;
    TARGB BandColor{0xFF25292E};
    /// While the frequency scale's wheel is held, the labels light up.
    bool ScaleHeld = false;
    /// The corrected profile in dB a bin, from 0 Hz to below the Nyquist frequency; empty for none.
    std::span<const float> Profile;
    /// What the picture says above everything: why nothing can run yet, or empty.
    TStringView Notice;
    /// The frames whose spectrum lies behind everything, of the scope's sample.
    int Start = 0, End = -1;
};

/// The columns of the viewport's display on the curve's axis.
TAxisColumns ColumnsOf(const TViewport& viewport);

/// Paints the picture over the whole of `picture`, with the spectrum of the scope's sample; the profile runs from
/// 0 dB at the top of the spectrum to -120 dB at its bottom.
void PaintDenoisePicture(TDIB& picture, const TDenoiseScene& scene, THQWAVScope& scope);

} // namespace kestrin
