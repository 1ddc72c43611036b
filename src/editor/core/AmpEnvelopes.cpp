/*
 * Keeps the amp envelopes of a sample as a row of maps, stores them as bytes, and mixes the first
 * three into the audio. Init has to make the maps first: without them Load refuses and Save gives
 * no bytes. In the masks, bit i stands for map i. Applying them runs three scans side by side, one
 * step a frame, and turns their values into stereo gains.
 */
#include "editor/core/AmpEnvelopes.h"

#include "audio/WAVSample.h"
#include "base/Progress.h"
#include "base/Stream.h"
#include "dsp/Mixing.h"

namespace kestrin {

// Init makes one map per entry in this order, so an entry's place is also its map's index and its
// mask bit: the second entry is Maps[1], picked by mask 2.
const std::array<TAmpEnvelopeStyle, AmpEnvelopeCount> AmpEnvelopeStyles{{
    {true, TARGB(0xFFFF70C5), u"^dEdit panning envelope"},
    {false, TARGB(0xFFFFB870), u"^dEdit volume envelope"},
    {true, TARGB(0xFFA8FF70), u"^dEdit stereo separation envelope"},
    {false, TARGB(0xFF7EBEFF), u"^dEdit all-purpose envelope"},
}};

TVolMap::TVolMap() {
    FKind = ekVolMap;
}

TOwned<TCustomMEnvelope> TVolMap::CreateNew() const {
    return Make<TVolMap>();
}

void TEditVol::Init(double length) {
    // A repeated call leaves existing maps and their points alone.
    if (HasMaps()) return;
    for (const TAmpEnvelopeStyle& style : AmpEnvelopeStyles) {
        TOwned<TVolMap> map = Make<TVolMap>();
        map->SetBipolar(style.Bipolar);
        Maps.push_back(std::move(map));
    }
    ResetMaps(length, AllAmpEnvelopes);
}

void TEditVol::ResetMaps(double length, int mask) {
    for (size_t i = 0; i < Maps.size(); ++i) {
        if (!(mask & (1 << i))) continue;
        // An empty sample's length of 0 becomes 1e-9, since Load accepts only lengths above zero.
        Maps[i]->SetMaxLength(std::max(length, 1e-9));
        Maps[i]->Reset();
        Maps[i]->Changed();
    }
}

// Answers 0 as soon as a masked map is not default, 1 when all are default but one has other than
// two points, and 2 otherwise, also without maps. Three default maps with 2, 3 and 2 points give
// 1. Anything above 0 means that there is nothing to apply.
int TEditVol::GetDefaultState(int mask) const {
    if (!HasMaps()) return 2;
    int state = 2;
    for (size_t i = 0; i < Maps.size(); ++i) {
        if (!(mask & (1 << i))) continue;
        if (!Maps[i]->IsDefault()) return 0;
        if (Maps[i]->PointCount() != 2) state = 1;
    }
    return state;
}

// Reads Maps[0] to Maps[2] unchecked, so Init must have run.
void TEditVol::StartScans(std::span<TMEnvPlayState, 3> states) const {
    for (int i = 0; i < 3; ++i) Maps[i]->StartScanState(states[i]);
}

// The points as they stand, since an envelope stream fits them to its length and would move them a little.
TBytes TEditVol::Save() const {
    TMemoryStream stream;
    for (const auto& map : Maps) {
        // Load reads the same fields in the same order and widths, so the two must change
        // together.
        stream.WriteValue<double>(map->MaxLength());
        stream.WriteValue<int32_t>(map->PointCount());
        for (const TMEnvPoint& point : map->Points()) {
            stream.WriteValue<float>(point.Delta);
            stream.WriteValue<float>(point.Value);
            stream.WriteValue<float>(point.Tension);
            stream.WriteValue<uint8_t>(uint8_t(point.Kind));
            stream.WriteValue<uint8_t>(uint8_t(point.ArpBreak));
            stream.WriteValue<uint8_t>(point.Flags);
        }
    }
    return std::move(stream.Bytes());
}

bool TEditVol::Load(const TBytes& bytes) {
    if (!HasMaps()) return false;
    // Everything is gathered here first, so bytes that end early or hold a bad header leave all
    // the maps as they were.
    std::vector<std::pair<double, TMEnvPoints>> loaded;
    TMemoryStream stream{TBytes(bytes)};
    try {
        for (size_t i = 0; i < Maps.size(); ++i) {
            const auto length = stream.ReadValue<double>();
            const auto count = stream.ReadValue<int32_t>();
            // Written as a negation so that a NaN length is refused too. The count is checked
            // before it sizes the vector.
            if (!(length > 0) || count < 2 || count > 1 << 24) return false;
            TMEnvPoints points(static_cast<size_t>(count));
            for (TMEnvPoint& point : points) {
                point.Delta = stream.ReadValue<float>();
                point.Value = stream.ReadValue<float>();
                point.Tension = stream.ReadValue<float>();
                point.Kind = TCurveKind(stream.ReadValue<uint8_t>());
                point.ArpBreak = TArpBreak(stream.ReadValue<uint8_t>());
                point.Flags = stream.ReadValue<uint8_t>();
            }
            loaded.emplace_back(length, std::move(points));
        }
    } catch (const EStreamError&) {
        return false;
    }
    // In place, since the editor may show one of them.
    for (size_t i = 0; i < Maps.size(); ++i) {
        Maps[i]->SetMaxLength(loaded[i].first);
        Maps[i]->Points() = std::move(loaded[i].second);
        Maps[i]->Changed();
    }
    return true;
}

void ApplyAmpEnvelopes(const TEditVol& editVol, TWAVSample& sample) {
    // This also returns when there are no maps, so the scans below find all three.
    if (editVol.GetDefaultState(MixedAmpEnvelopes) > 0) return;
    ReportProgressText(nullptr, u"Processing amp envelopes...", 0, 1);
    std::array<TMEnvPlayState, 3> scans;
    editVol.StartScans(scans);
    const int length = sample.Length();
    // The panning map's length is spread over the frames and serves all three scans: a length of 2
    // over 1000 frames gives steps of 0.002. The max keeps an empty sample from dividing by zero.
    const double step = editVol.Maps[aePanning]->MaxLength() / std::max(1, length);
    // Panning needs two sides, so a mono sample becomes stereo when that envelope is in use;
    // otherwise the channel count stays.
    const int channels = editVol.Maps[aePanning]->IsDefault() ? sample.Channels() : 2;
    sample.LoadIntoMemory();
    sample.ConvertFormat(channels, TSampleFormat::Float32);
    // Taken after the conversion, because the loop treats the frames as floats.
    float* data = length > 0 ? reinterpret_cast<float*>(sample.GetFramePtr(0)) : nullptr;
    TStereoGains gains;
    for (int i = 0; i < length; ++i) {
        for (int map = 0; map < 3; ++map) editVol.Maps[map]->AdvanceScan(scans[map], step);
        // Scan values are doubled, so 0.5 on the volume map is passed on as 1.
        const float pan = 2 * scans[aePanning].Value, volume = 2 * scans[aeVolume].Value;
        ComputeStereoGains(gains, pan, volume, 2 * scans[aeSeparation].Value, false);
        if (channels == 2) {
            float& left = data[2 * i];
            float& right = data[2 * i + 1];
            // Each side mixes both inputs, so the old pair is copied before left is overwritten.
            const float l = left, r = right;
            left = l * gains.LeftToLeft + r * gains.RightToLeft;
            right = r * gains.RightToRight + l * gains.LeftToRight;
        } else {
            data[i] *= gains.LeftToLeft;
        }
        // Reports only now and then: 200000 frames give four reports, at 0, 65536, 131072 and
        // 196608.
        if (i % 65536 == 0) ReportProgress(nullptr, i, length - 1);
    }
    // The loop wrote straight through the pointer, so the sample is told once, when all frames are
    // done.
    sample.DataChanged();
    ThreadProgress().SetStatusText(u"");
}

} // namespace kestrin
