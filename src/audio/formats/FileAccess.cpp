/*
 * Common steps around loading and saving: reading a file whole for a parser, capping decoded
 * length, replacing a file only on success, and resetting floating-point state around foreign
 * code.
 */
#include "audio/formats/FileAccess.h"

#include "audio/WAVSample.h"
#include "base/Processor.h"

namespace kestrin {

int LoadFromFileBytes(TWAVSample& sample, TStringView fileName, int (*load)(TWAVSample&, TByteView)) {
    const TString name(fileName); // It may be the sample's own, which the reset clears.
    sample.Reset();
    TFileStream file(name, fmOpenRead);
    const TSampleBuffer bytes(file.Size());
    file.ReadBuffer(bytes.Data(), bytes.Size());
    const int result = load(sample, bytes.Bytes());
    if (result == FileOK) sample.SetFileName(name);
    return result;
}

int DecodeLimit(const TWAVSample& sample) {
    const int limit = sample.LoadLimit();
    if (MaxDecodeSeconds <= 0) return limit;
    // With a limit of 10 seconds at 44100 Hz, at most 441000 frames remain, or `LoadLimit` if that
    // is less.
    return int(std::min<int64_t>(limit, Round(sample.MsToFrames(MaxDecodeSeconds * 1000.0))));
}

int SaveFileOnSuccess(TStringView fileName, const std::function<int(TStream&)>& write) {
    try {
        SaveFileSafely(fileName, [&](TStream& file) {
            // Only an exception makes `SaveFileSafely` give up the new file, so the code travels
            // as one and is caught below.
            if (const int result = write(file); result != FileOK) throw TFileResult(result);
        });
        return FileOK;
    } catch (TFileResult failure) {
        return failure;
    }
}

TForeignCodeScope::TForeignCodeScope() {
    ResetFPU();
    ResetSSE();
}

TForeignCodeScope::~TForeignCodeScope() {
    ResetFPU();
    ResetSSE();
}

} // namespace kestrin
