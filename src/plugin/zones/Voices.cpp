/*
 * Splits each voice of the host into one output voice per sounding zone and keeps both sides in
 * step. `Start` derives the parameters of the output voices from the host's, later calls are
 * passed on to those still listed, and the end of the last one hands the source voice back. The
 * host may call back in the middle of a call, so lists and slots are settled before it is called.
 * Finished voices are parked for reuse.
 */
#include "plugin/zones/Voices.h"

#include "dsp/Constants.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kestrin {

namespace {

constexpr float CentsPerSemitone = 100;
/// The velocity of a note at level 1.
constexpr float UnityVelocity = 100.0f / 128;

/// The inverse of `ShapeMapValue`, on the host's scale.
float VelocityFromLevel(float level) {
    // Level 0 gives 0, and level 1 gives ln 11 / ln 11 * 0.78125 = 0.78125.
    return float(std::log(double(10 * level + 1))) * InvLn11 * UnityVelocity;
}

/// From the last to the first, over those that sound when the walk begins. The host may end any of them meanwhile, or
/// all of them and so the voice: an ended one gets no call, and none gets two.
template <class TAction>
void ForEachOutVoice(TSourceVoice& voice, TAction action) {
    const int count = voice.OutCount;
    // Walks a copy, because `Remove` moves the last entry into the gap. A changed `Generation`
    // means that the voice was parked, and perhaps reused, during the walk.
    const std::array<TOutVoice*, ZoneCount> sounding = voice.OutVoices;
    const uint32_t generation = voice.Generation;
    for (int i = count - 1; i >= 0 && voice.Generation == generation; --i)
        if (sounding[i]->Slot >= 0) action(*sounding[i]);
}

} // namespace

void TOutVoice::UpdateFromSource() {
    // Starts from the host's values each time, so repeated refreshes do not add the offset twice.
    Params = *Source->Params;
    for (TVoiceLevels& set : Params.Sets) {
        // The sign bit selects the mode: -0.5 sets the level to 0.5 whatever the host sent, while
        // 0.5 turns a host level of 0.8 into 0.4.
        set.Level = std::signbit(Level) ? -Level : set.Level * Level;
        set.Pitch += PitchOffset;
    }
}

void TSourceVoice::Add(TOutVoice& outVoice) {
    outVoice.Slot = OutCount;
    OutVoices[OutCount++] = &outVoice;
}

bool TSourceVoice::Remove(TOutVoice& outVoice) {
    // Slot -1 means not listed, so a second removal answers false and changes nothing.
    const int slot = std::exchange(outVoice.Slot, -1);
    if (slot < 0) return false;
    TOutVoice& last = *OutVoices[--OutCount];
    // The last entry fills the gap: removing slot 0 of three moves the voice from slot 2 to slot
    // 0.
    OutVoices[slot] = &last;
    if (&last != &outVoice) last.Slot = slot;
    return true;
}

TSourceVoice& TVoiceRouter::TakeVoice() {
    if (!FFirstParked) return FVoicePool.emplace_back();
    return *std::exchange(FFirstParked, FFirstParked->NextParked);
}

void TVoiceRouter::Park(TSourceVoice& voice) {
    // Null `Params` marks a parked voice. Parking it twice would link it to itself in the list of
    // free voices.
    if (!std::exchange(voice.Params, nullptr)) return;
    ++voice.Generation;
    voice.NextParked = std::exchange(FFirstParked, &voice);
}

void TVoiceRouter::HandBack(TSourceVoice& voice) {
    // While `Start` is still adding zones, an emptied list does not mean the end; `Start` settles
    // that case itself.
    if (!voice.Params || voice.Starting) return;
    // Parked first, because the host may answer by ending the voice.
    Park(voice);
    FHost.HostVoiceDone(voice.HostTag, 0);
}

TSourceVoice* TVoiceRouter::Start(const TVoiceParams& params, int64_t hostTag, const TZoneSet& zones,
                                  const TZoneSet::TLevels& levels) {
    TSourceVoice& voice = TakeVoice();
    voice.Params = &params;
    voice.HostTag = hostTag;

    voice.Starting = true;
    for (const int index : zones.ActiveZones()) {
        if (levels[index] == 0) continue;
        const TPlayedZone& zone = zones.Played(index);
        TOutVoice& outVoice = voice.ZoneVoices[index];
        outVoice.HostTag = NoVoice;
        outVoice.Source = &voice;
        outVoice.Level = zone.AbsoluteVelocity ? -levels[index] : levels[index];
        outVoice.PitchOffset = float(zone.KeyOffset) * CentsPerSemitone;
        outVoice.UpdateFromSource();

        // Listed before the host hears of it, because the host may end the voice within the call.
        // The removal below then finds slot -1 and does nothing.
        voice.Add(outVoice);
        outVoice.HostTag = FHost.HostStartOutVoice(&outVoice.Params, index, ToHandle(&outVoice));
        if (outVoice.HostTag == NoVoice) voice.Remove(outVoice);
    }
    voice.Starting = false;

    if (voice.OutCount > 0) return &voice;
    // Nothing sounds, so the null answer tells the caller, and `HostVoiceDone` is not sent.
    Park(voice);
    return nullptr;
}

void TVoiceRouter::Release(TSourceVoice& voice) {
    if (voice.OutCount == 0) return HandBack(voice);
    ForEachOutVoice(voice, [this](TOutVoice& outVoice) { FHost.HostReleaseOutVoice(outVoice.HostTag); });
}

void TVoiceRouter::End(TSourceVoice& voice) {
    // Off the list first, so that a host that reports each end does not get the voice handed back as well.
    const int count = std::exchange(voice.OutCount, 0);
    for (int i = 0; i < count; ++i) voice.OutVoices[i]->Slot = -1;
    for (int i = count - 1; i >= 0; --i) FHost.HostEndOutVoice(voice.OutVoices[i]->HostTag);
    // Parked only after the loop, so that a voice started meanwhile cannot take this one and
    // overwrite the entries being read.
    Park(voice);
}

int64_t TVoiceRouter::ForwardToOutVoices(TSourceVoice& voice, int64_t id, int64_t value, int64_t flags) {
    int64_t answer = 0;
    ForEachOutVoice(
        voice, [&](TOutVoice& outVoice) { answer = FHost.HostOutVoiceMessage(outVoice.HostTag, id, value, flags); });
    // The answer of the voice asked last, the one lowest in the list, or 0 when none sounds.
    return answer;
}

uint32_t TVoiceRouter::ForwardToSource(const TOutVoice& outVoice, int32_t id, int64_t value, int64_t flags) {
    const TSourceVoice& source = *outVoice.Source;
    const auto answer = uint32_t(FHost.HostVoiceQuery(source.HostTag, id, value, flags));
    if (id == vmGetNoteInfo && value != 0 && source.Params) {
        const float level = outVoice.Params.Sets[0].Level;
        // Equal bits mean that the zone left the level alone, and the velocity from the host
        // stands. Otherwise it is replaced, after the query, which could overwrite it.
        if (std::bit_cast<uint32_t>(level) != std::bit_cast<uint32_t>(source.Params->Sets[0].Level))
            FromHandle<TNoteInfo>(value)->Velocity = VelocityFromLevel(level);
    }
    return answer;
}

void TVoiceRouter::OutVoiceEnded(TOutVoice& outVoice) {
    TSourceVoice& source = *outVoice.Source;
    if (source.Remove(outVoice) && source.OutCount == 0) HandBack(source);
}

void TVoiceRouter::Refresh() {
    // Parked voices are in the pool too, but their lists are empty, so their null `Params` is not
    // read.
    for (TSourceVoice& voice : FVoicePool)
        ForEachOutVoice(voice, [](TOutVoice& outVoice) { outVoice.UpdateFromSource(); });
}

} // namespace kestrin
