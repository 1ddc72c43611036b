#pragma once

#include "base/Color.h"
#include "base/Stream.h"
#include "envelope/MEnvPlayState.h"
#include "envelope/MMap.h"

#include <array>
#include <vector>

namespace kestrin {

class TWAVSample;

/// An envelope over a sample, on the editor's time axis, whose resting level is the middle.
class TVolMap : public TMMap {
public:
    TVolMap();
    double GetDefaultValue() const override { return 0.5; }

protected:
    TOwned<TCustomMEnvelope> CreateNew() const override;
};

/// The four envelopes that lie over a sample. The first three change the sound once they are mixed into it; the
/// all-purpose one drives the processes that read an envelope.
enum TAmpEnvelope { aePanning, aeVolume, aeSeparation, aeAllPurpose, AmpEnvelopeCount };

/// Masks of the maps, bit n for map n.
inline constexpr int MixedAmpEnvelopes = 7, AllPurposeAmpEnvelope = 8, AllAmpEnvelopes = 15;

struct TAmpEnvelopeStyle {
    bool Bipolar;
    TARGB Color;
    const char16_t* Hint;
};
extern const std::array<TAmpEnvelopeStyle, AmpEnvelopeCount> AmpEnvelopeStyles;

/// The holder of the four maps. Main thread only.
class TEditVol {
public:
    std::vector<TOwned<TVolMap>> Maps; ///< Empty until `Init`.

    /// Creates the maps over `length`, unless they exist.
    void Init(double length);
    void Clear() { Maps.clear(); }
    bool HasMaps() const { return !Maps.empty(); }
    /// Each map of the mask becomes a level line at its default over `length`.
    void ResetMaps(double length, int mask);
    /// 0 when a map of the mask is shaped, 1 when all are at their default level but some have extra points, 2 when
    /// all are plain default lines or there are no maps.
    int GetDefaultState(int mask) const;
    /// Plain scans of panning, volume and separation from their start.
    void StartScans(std::span<TMEnvPlayState, 3> states) const;

    /// All four maps, for an undo step.
    TBytes Save() const;
    /// False, with the maps as they were, when the bytes hold no four maps.
    bool Load(const TBytes& bytes);
};

/// Mixes panning, volume and separation into the sample, which becomes 32-bit float, and stereo when it is panned.
/// Nothing when the three maps are at their defaults.
void ApplyAmpEnvelopes(const TEditVol& editVol, TWAVSample& sample);

} // namespace kestrin
