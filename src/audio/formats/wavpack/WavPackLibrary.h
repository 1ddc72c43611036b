#pragma once

// The WavPack library, loaded at run time, working on our streams. No exception of a stream reaches the library.

#include "base/Stream.h"

#include <wavpack/wavpack.h>

namespace kestrin {

/// The library or one of its entries is missing, or it refuses a stream.
class EWavpackException : public EError {
    using EError::EError;
};

bool LoadWavPackLibrary();
void FreeWavPackLibrary();

/// What a decoder and an encoder share: the library's context.
class TWavpackContext {
public:
    TWavpackContext(const TWavpackContext&) = delete;
    TWavpackContext& operator=(const TWavpackContext&) = delete;

protected:
    TWavpackContext() = default;
    ~TWavpackContext();

    WavpackContext* FContext = nullptr;
};

class TWavpackDecoder : public TWavpackContext {
public:
    /// The streams must outlive the decoder. `flags` are the library's OPEN_ flags.
    TWavpackDecoder(TStream* stream, TStream* correction, int flags, int normalizationOffset = 0);

    int GetMode() const;
    /// The file's channels, and the fewer that unpacking gives when they were limited on opening.
    int GetNumChannels() const;
    int GetReducedChannels() const;
    uint32_t GetSampleRate() const;
    int GetBitsPerSample() const;
    int GetBytesPerSample() const;
    /// All bits set when the file does not say.
    uint32_t GetNumSamples() const;

    /// Interleaved values that fill whole bytes at the low end, or the bits of floats. Answers the frames written. The
    /// library clears room for all of the file's channels, also when it gives fewer: `values` must hold that many.
    int UnpackSamples(int32_t* values, int frames);

    /// What surrounded the audio in the file it was packed from, as far as it has been read or `seekTrailing` finds it.
    TByteView GetWrapper(bool seekTrailing);
    void FreeWrapper();
};

/// The operations are false when they fail.
class TWavpackEncoder : public TWavpackContext {
public:
    TWavpackEncoder(TStream* stream, TStream* correction);

    bool SetConfiguration(WavpackConfig config, int totalFrames);
    bool AddWrapper(TByteView bytes);
    bool PackSamples(const int32_t* values, int frames);
    bool FlushSamples();

private:
    /// Remembers a failed write, which the library overlooks in the block of a trailer.
    struct TSink {
        TStream* Stream;
        bool Failed = false;

        static int WriteBlock(void* self, void* data, int32_t count);
    };

    TSink FTarget, FCorrection;
};

} // namespace kestrin
