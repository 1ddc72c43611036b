#pragma once

#include "editor/display/PaintContext.h"
#include "editor/display/WAVScope.h"

#include <functional>

namespace kestrin {

/// Where a region's brackets were painted, for the mouse to find. `EndRect` is empty for a marker.
struct TWAVVisRegion {
    int Index = 0; ///< `LoopRegionIndex` for the loop.
    TRect StartRect;
    TRect EndRect;
};
using TWAVVisRegions = std::vector<TWAVVisRegion>;

/// What the sample layers are painted from, besides the editor.
struct TSampleScene {
    const TWAVSample& Sample;
    THQWAVScope& Scope;
    double FramesPerPixel = 1;
    /// The region whose edge is dragged or under the pointer, or `NoRegion`.
    int HotRegion = NoRegion;
    bool ViewPoints = true;
    /// While the tempo is tuned by dragging, the waveform gives way a little.
    bool Tuning = false;
    /// The noise threshold whose band is shown over the waveform, or negative without one.
    float NoiseThreshold = -1;
    /// The frame takes no input.
    bool Disabled = false;
};

/// The tints of the left and the right channel of a stereo waveform.
inline constexpr std::array<TARGB, 2> ChannelTints{TARGB{0xFF907070}, TARGB{0xFF858C8C}};

/// Paints the sample's spectrum and waveform and its regions into the bitmap's clip, and lays the regions out.
class TSamplePainter {
public:
    TSamplePainter(const TEditorState& editor, const TSampleScene& scene, TEditorFonts& fonts)
        : FEditor(editor), FScene(scene), FFonts(fonts) {}

    /// Answers the regions as they were painted.
    /// `background` comes between the spectrum and the waveform, unless the spectrum covers all.
    TWAVVisRegions Paint(TDIB& buffer, const std::function<void()>& background = {});

    /// Whether `Paint` paints the regions, or `PaintRegionsOnTop` does, over the selection and the markers.
    bool RegionsUnderCurves() const;
    /// Answers the regions as they were painted, if they were.
    TWAVVisRegions PaintRegionsOnTop(TDIB& buffer);

    /// Over the waveform, the band of levels that the noise gate takes for noise; nothing without a threshold in the
    /// scene or over the spectrum.
    void PaintNoiseThreshold(TDIB& buffer) const;

    /// How long the spectrum took to paint, when this paint had one to paint.
    std::optional<double> SpectrumSeconds() const { return FSpectrumSeconds; }

    /// The opacities of the waveform and of the spectrum, 0..256, as the view mode and the zoom give them.
    static std::pair<int, int> LayerWeights(const TEditorSettings& settings, double framesPerPixel, bool tuning);

private:
    void PaintWaveform(TDIB& buffer, int weight);
    void PaintSpectrum(TDIB& buffer);
    void PaintRegions(TDIB& buffer);
    void DrawRegion(TDIB& buffer, int index, const TWAVRegion& region);
    void DrawRegionBracket(TDIB& buffer, const TRect& r, int direction, TARGB color) const;
    TARGB KindColor(int kind) const;
    TARGB RegionColor(TARGB color, int index) const;
    int RegionPixel(int64_t frame) const;

    const TEditorState& FEditor;
    const TSampleScene& FScene;
    TEditorFonts& FFonts;
    TWAVVisRegions FVisRegions;
    int FLimit = 0;
    int FRightLimit = 0;
    std::optional<double> FSpectrumSeconds;
};

/// The paint time of the spectrum, smoothed over the last paints; one paint counts at most a second.
float SmoothRenderTime(float smoothed, double seconds);
/// Above this smoothed paint time a zoom jumps instead of gliding through many slow paints.
inline constexpr float SlowSpectrumSeconds = 0.02f;

} // namespace kestrin
