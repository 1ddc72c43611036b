// The picture behind the denoise tool's curve: the spectrum of the selection with frequency across, the notes above
// and the frequencies below it, and the learnt profile as a band of its lowest and highest level in each column.
#pragma once

#include "base/Text.h"
#include "graphics/bitmap/DIB.h"

#include <span>
#include <vector>

namespace kestrin {

class THQWAVScope;
class TMEQMap;
class TQuickFont;
class TViewport;
class TWAVSample;

/// What the picture shows. The map's scale places frequencies on the viewport's time axis.
struct TDenoiseScene {
    const TMEQMap* Map = nullptr;
    const TViewport* Viewport = nullptr;
    float DisplayScale = 1;
    TARGB BandColor{0xFF000000};
    /// While the frequency scale's wheel is held, the labels light up.
    bool ScaleHeld = false;
    /// The corrected profile in dB a bin, from 0 Hz to below the Nyquist frequency; empty for none.
    std::span<const float> Profile;
    /// What the picture says above everything: why nothing can run yet, or empty.
    TStringView Notice;
    /// The selection whose spectrum lies behind everything; no sample leaves the picture plain.
    const TWAVSample* Sample = nullptr;
    int Start = 0, End = -1;
};

/// Paints the picture over the whole of `picture`, with `scope` set up for the spectrum.
void PaintDenoisePicture(TDIB& picture, const TDenoiseScene& scene, THQWAVScope& scope);

} // namespace kestrin
