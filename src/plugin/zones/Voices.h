#pragma once

#include "plugin/frame/HostInterface.h"
#include "plugin/zones/ZoneSet.h"

#include <deque>

namespace kestrin {

struct TSourceVoice;

/// A note that one zone sends to its output. Its address is its handle, and the host reads the parameters from there.
struct TOutVoice {
    TVoiceParams Params{};
    int64_t HostTag = NoVoice;
    TSourceVoice* Source = nullptr;
    float Level = 0;       ///< Scales the source's level; a negative one replaces it with its magnitude.
    float PitchOffset = 0; ///< In cents.
    int Slot = -1;         ///< Its index in the source's `OutVoices` while it sounds, else -1.

    void UpdateFromSource();
};
static_assert(offsetof(TOutVoice, Params) == 0);

/// A note of the host, with room for an output voice in every zone. Its address is its handle.
struct TSourceVoice {
    const TVoiceParams* Params = nullptr; ///< The host's own record; null while the voice is parked.
    int64_t HostTag = NoVoice;
    std::array<TOutVoice, ZoneCount> ZoneVoices;
    std::array<TOutVoice*, ZoneCount> OutVoices{}; ///< The first `OutCount` are sounding.
    int OutCount = 0;
    bool Starting = false; ///< The host does not have the handle yet, so the voice cannot be handed back.
    TSourceVoice* NextParked = nullptr;
    uint32_t Generation = 0; ///< Counts the parkings, so that a walk over the output voices sees the voice leave.

    /// Makes the output voice the last one sounding.
    void Add(TOutVoice& outVoice);
    /// False when the output voice was not sounding.
    bool Remove(TOutVoice& outVoice);
};

/// Splits the host's notes into output voices and keeps the two in step.
///
/// It takes no lock, and allocates only when more notes sound at once than ever before. The host may call back in from
/// any call that it gets: ending an output voice while it is being released, say.
class TVoiceRouter {
public:
    explicit TVoiceRouter(THostInterface& host) : FHost(host) {}

    /// Starts an output voice for each zone with a level. Null when there is none, or the host refuses them all.
    TSourceVoice* Start(const TVoiceParams& params, int64_t hostTag, const TZoneSet& zones,
                        const TZoneSet::TLevels& levels);
    /// The voice lives on until its last output voice has ended, and is then handed back to the host.
    void Release(TSourceVoice& voice);
    /// Ends the voice at once. The host asked for that, so the voice is not handed back.
    void End(TSourceVoice& voice);
    /// Passes a message to every output voice, and returns the answer for the first.
    int64_t ForwardToOutVoices(TSourceVoice& voice, int64_t id, int64_t value, int64_t flags);
    /// Passes a message to the host's voice, and corrects a velocity in the answer for the zone's level.
    uint32_t ForwardToSource(const TOutVoice& outVoice, int32_t id, int64_t value, int64_t flags);
    void OutVoiceEnded(TOutVoice& outVoice);
    /// Carries changes of the host's parameters over to the output voices.
    void Refresh();

private:
    TSourceVoice& TakeVoice();
    void Park(TSourceVoice& voice);
    void HandBack(TSourceVoice& voice);

    THostInterface& FHost;
    std::deque<TSourceVoice> FVoicePool; ///< Only grows, and never moves a voice.
    TSourceVoice* FFirstParked = nullptr;
};

} // namespace kestrin
