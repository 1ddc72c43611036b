/*
 * Finds the WavPack functions at run time and lets the library read and write the program's
 * streams through callbacks. Calls of the decoder and encoder fetch the table of functions first,
 * which loads the library when needed and throws when that fails. In the other direction, the
 * callbacks turn exceptions into failure values, so that none passes through the library's C code.
 * The encoder also keeps its own record of failed writes and reports it when flushing.
 */
#include "audio/formats/wavpack/WavPackLibrary.h"

#include "audio/formats/FileAccess.h"

#include <array>

namespace kestrin {

namespace {

constexpr TStringView LibraryName = u"WavpackDLL_x64.dll";

// clang-format off
#define WAVPACK_ENTRIES(X) \
    X(OpenFileInputEx) X(CloseFile) X(GetMode) X(GetNumChannels) X(GetReducedChannels) X(GetSampleRate) X(GetBitsPerSample) \
    X(GetBytesPerSample) X(GetNumSamples) X(UnpackSamples) X(SeekTrailingWrapper) X(GetWrapperBytes) \
    X(GetWrapperData) X(FreeWrapper) X(OpenFileOutput) X(SetConfiguration) X(PackInit) X(AddWrapper) X(PackSamples) \
    X(FlushSamples)
// clang-format on

/// An entry that says so when it is called without being there.
template <class TFunction>
struct TCheckedEntry {
    const char* Name;
    TFunction* Function = nullptr;

    // Checked at the call, so a library that lacks one function still serves for the others.
    auto operator()(auto... arguments) const {
        if (!Function) throw EWavpackException(u"Function \"" + FromLatin1(Name) + u"\" not found in WavPack library!");
        return Function(arguments...);
    }
};

struct TWavPackEntries {
// From `GetMode` this makes a field of that name that looks up "WavpackGetMode". Only the type is
// taken from the library's header, so the program does not link against the library.
#define KESTRIN_DECLARE(name) TCheckedEntry<decltype(Wavpack##name)> name{"Wavpack" #name};
    WAVPACK_ENTRIES(KESTRIN_DECLARE)

    bool Bind(const TSharedLibrary& library) {
// A function that is not found does not refuse the library, since the result is true either way.
#define KESTRIN_BIND(name) library.Bind(name.Function, name.Name);
        WAVPACK_ENTRIES(KESTRIN_BIND)
        return true;
    }
};

constinit TLazyLibrary<TWavPackEntries> WavPackLibrary(LibraryName);

const TWavPackEntries& WavPack() {
    if (const TWavPackEntries* entries = WavPackLibrary.Load()) return *entries;
    throw EWavpackException(u"WavPack library \"" + TString(LibraryName) + u"\" not loaded!");
}

/// Works on the stream that the library hands back, and answers `failure` when there is none or it throws.
template <class T>
T WithStream(void* stream, T failure, auto work) {
    // The pointer must have been handed over as a `TStream*`, as the cast back from `void*`
    // adjusts nothing. The type of `failure` decides the result's type too.
    return stream ? GuardedOr(failure, [&] { return T(work(*static_cast<TStream*>(stream))); }) : failure;
}

int Seek(void* stream, int64_t offset, int origin) {
    return WithStream(stream, -1, [&](TStream& s) {
        // The library's SEEK_ values arrive as `origin` and must equal the stream's own constants.
        // From position 10, an offset of -1 from the current position gives 9; a target before the
        // start is refused.
        const int64_t target = offset + (origin == soBeginning ? 0 : origin == soCurrent ? s.Position() : s.Size());
        return target >= 0 && s.Seek(target, soBeginning) == target ? 0 : -1;
    });
}

// Pushing a byte back only steps the position back by one, which suits a byte that was just read.
// A stream that throws when asked for its size counts as one that cannot seek.
constinit WavpackStreamReader StreamReader{
    .read_bytes =
        [](void* id, void* data, int32_t count) {
            return WithStream(id, -1, [&](TStream& s) { return s.Read(data, std::max(count, 0)); });
        },
    .get_pos = [](void* id) { return WithStream(id, 0u, [](TStream& s) { return s.Position(); }); },
    .set_pos_abs = [](void* id, uint32_t position) { return Seek(id, position, soBeginning); },
    .set_pos_rel = [](void* id, int32_t delta, int origin) { return Seek(id, delta, origin); },
    .push_back_byte = [](void* id, int byte) { return Seek(id, -1, soCurrent), byte; },
    .get_length = [](void* id) { return WithStream(id, 0u, [](TStream& s) { return s.Size(); }); },
    .can_seek = [](void* id) { return WithStream(id, 0, [](TStream& s) { return s.Size() >= 0; }); },
    .write_bytes = [](void* id, void* data,
                      int32_t count) { return WithStream(id, -1, [&](TStream& s) { return s.Write(data, count); }); },
};

void Require(const TStream* stream) {
    if (!stream) throw EWavpackException(u"AStream is nil!");
}

} // namespace

bool LoadWavPackLibrary() {
    // Lets callers test for the library and answer an error code, where the other calls would
    // throw.
    return WavPackLibrary.Load() != nullptr;
}

void FreeWavPackLibrary() {
    // No decoder or encoder should be alive here, because its context belongs to the loaded
    // library.
    WavPackLibrary.Free();
}

TWavpackContext::~TWavpackContext() {
    // The context is null when a derived constructor threw before opening. The guard is needed
    // because fetching the table can throw, and an exception leaving a destructor ends the
    // program.
    if (FContext) Guarded([&] { WavPack().CloseFile(FContext); });
}

TWavpackDecoder::TWavpackDecoder(TStream* stream, TStream* correction, int flags, int normalizationOffset) {
    Require(stream);
    // Zeroed, so that a refusal without a message gives an empty text.
    std::array<char, 256> error{};
    FContext = WavPack().OpenFileInputEx(&StreamReader, stream, correction, error.data(), flags, normalizationOffset);
    if (!FContext)
        throw EWavpackException(u"Unable to open WavPack-stream! Error: \"" +
                                FromLatin1(BoundedText(error.data(), error.size())) + u"\"");
}

int TWavpackDecoder::GetMode() const {
    return WavPack().GetMode(FContext);
}
int TWavpackDecoder::GetNumChannels() const {
    return WavPack().GetNumChannels(FContext);
}
int TWavpackDecoder::GetReducedChannels() const {
    return WavPack().GetReducedChannels(FContext);
}
uint32_t TWavpackDecoder::GetSampleRate() const {
    return WavPack().GetSampleRate(FContext);
}
int TWavpackDecoder::GetBitsPerSample() const {
    return WavPack().GetBitsPerSample(FContext);
}
int TWavpackDecoder::GetBytesPerSample() const {
    return WavPack().GetBytesPerSample(FContext);
}
uint32_t TWavpackDecoder::GetNumSamples() const {
    return WavPack().GetNumSamples(FContext);
}

int TWavpackDecoder::UnpackSamples(int32_t* values, int frames) {
    return int(WavPack().UnpackSamples(FContext, values, frames));
}

TByteView TWavpackDecoder::GetWrapper(bool seekTrailing) {
    if (seekTrailing) WavPack().SeekTrailingWrapper(FContext);
    // The view points into the library's memory: it ends with `FreeWrapper`, and unpacking more
    // can move it.
    return {WavPack().GetWrapperData(FContext), WavPack().GetWrapperBytes(FContext)};
}

void TWavpackDecoder::FreeWrapper() {
    WavPack().FreeWrapper(FContext);
}

int TWavpackEncoder::TSink::WriteBlock(void* self, void* data, int32_t count) {
    TSink& sink = *static_cast<TSink*>(self);
    // A failure sticks: if 4000 of 4096 bytes are written, this block and all later ones report
    // failure. A stream that throws gives -1, which differs from the count as well.
    sink.Failed |= StreamReader.write_bytes(sink.Stream, data, count) != count;
    return !sink.Failed;
}

TWavpackEncoder::TWavpackEncoder(TStream* stream, TStream* correction) : FTarget{stream}, FCorrection{correction} {
    Require(stream);
    // The library keeps the addresses of the sinks, so the encoder must stay where it is. Without
    // a correction stream it gets null, and not a sink without a stream.
    FContext = WavPack().OpenFileOutput(TSink::WriteBlock, &FTarget, correction ? &FCorrection : nullptr);
    if (!FContext) throw EWavpackException(u"Unable to allocate enought memory for WavPack context!");
}

bool TWavpackEncoder::SetConfiguration(WavpackConfig config, int totalFrames) {
    // Packing is prepared only once the configuration is accepted, and both must precede any
    // samples.
    return WavPack().SetConfiguration(FContext, &config, totalFrames) && WavPack().PackInit(FContext);
}

// The library only reads these buffers.

bool TWavpackEncoder::AddWrapper(TByteView bytes) {
    return WavPack().AddWrapper(FContext, const_cast<uint8_t*>(bytes.data()), uint32_t(bytes.size()));
}

bool TWavpackEncoder::PackSamples(const int32_t* values, int frames) {
    return WavPack().PackSamples(FContext, const_cast<int32_t*>(values), frames);
}

bool TWavpackEncoder::FlushSamples() {
    // The flush comes first because it writes the blocks still held back, and the sinks are asked
    // afterwards so that those writes count.
    return WavPack().FlushSamples(FContext) && !FTarget.Failed && !FCorrection.Failed;
}

} // namespace kestrin
