/*
 * Encodes the sample's frames into a second buffer, which is what gets written. A format must be
 * chosen or set first; a new one drops the encoded bytes, and `PrepareToWrite` makes them when
 * they are missing.
 */
#include "audio/formats/wav/CompressedWAVSample.h"

#include "audio/formats/codecs/AudioConversion.h"

namespace kestrin {

bool TCompressedWAVSample::ChooseFormat(bool useHint) {
    const auto hint = TWaveFormat::Linear(TWaveFormat::PCM, Channels(), Round(SampleRate()), 16);
    FCompressed.reset();
    FCompressedFormat = ChooseACMFormat(u"Select compressed format", useHint ? &hint : nullptr);
    return FCompressedFormat.has_value();
}

bool TCompressedWAVSample::Compress() {
    if (!FCompressedFormat || FCompressedFormat->SampleRate == 0) return false;
    // While this is empty, `GetWaveFormat` describes the sample's own frames, as the conversion
    // below needs.
    FCompressed.reset();
    if (!EnsureInMemory()) return false;
    ConvertFormat(Channels(), TSampleFormat::Int16);

    // Scales from the ratio in force, not from 1: going from 44100 to 22050 halves the positions,
    // and a later `moveTo(1)` doubles them again.
    const auto moveTo = [&](double ratio) {
        const double before = std::exchange(FRateRatio, ratio);
        if (ratio != before) ScalePositions(ratio / before);
    };
    moveTo(1); // Back from an earlier rendering.
    TSampleBuffer encoded;
    if (ConvertAudioFormat(Values<uint8_t>(), encoded, GetWaveFormat(), *FCompressedFormat, this) !=
        TConversionResult::OK)
        return false;
    FCompressed = std::move(encoded);
    moveTo(FCompressedFormat->SampleRate / SampleRate());
    return true;
}

TWaveFormat TCompressedWAVSample::GetWaveFormat() const {
    return FCompressed ? *FCompressedFormat : TWAVSample::GetWaveFormat();
}

void TCompressedWAVSample::PrepareToWrite() {
    if (!FCompressed && !Compress()) throw EStreamError(u"The sample cannot be compressed to that format.");
}

void TCompressedWAVSample::WriteData(TStream& stream, int, int) {
    PrepareToWrite();
    stream.WriteBytes(FCompressed->Bytes());
}

} // namespace kestrin
