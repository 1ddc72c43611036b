/*
 * Runs conversions through the Windows audio compression manager. A stream owns its handle, its
 * header and both buffers, and `OpenCodecStream` hands it out only once the handle is open, the
 * output is sized and the header is prepared. From then on `Convert` reuses the same buffers for
 * each piece. Two values outlive the calls, the MP3 driver's id and the last format chosen in the
 * dialog; `ShutDownCodecManager` drops both, and later calls start afresh.
 */
#include "audio/formats/codecs/CodecManager.h"

#include "audio/Hooks.h"
#include "base/windows/Win32.h"

// In the order in which they depend on each other.
#include <mmsystem.h>

#include <mmreg.h>

#include <msacm.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace kestrin {

namespace {

// Null until a search succeeds. It is an id and not an open driver, so there is nothing to close
// when it is dropped.
constinit std::atomic<HACMDRIVERID> MP3Codec = nullptr;
constinit TWaveFormat* LastChosenFormat = nullptr;

/// Ogg Vorbis at 128 kbit/s, until the user chooses something else.
TWaveFormat DefaultCompressedFormat() {
    if (LastChosenFormat) return *LastChosenFormat;
    return {0x674F, 2, 44100, 16000, 1, 16, {0x08, 0x07, 0x09, 0x20, 0x31, 0x12, 0x01, 0x20}};
}

/// A format as the manager takes it. Codecs read the extra bytes that their tag implies without asking whether they
/// are there, so there is room for the largest record that any of them knows.
class TFormatRecord {
public:
    explicit TFormatRecord(const TWaveFormat& format = {}) : FBytes(format.ToBytes()) {
        // Zero counts as no answer: if the query fails, the record still has room for the format
        // itself and for a WAVEFORMATEXTENSIBLE.
        DWORD largest = 0;
        acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest);
        FBytes.resize(std::max<size_t>({FBytes.size(), largest, sizeof(WAVEFORMATEXTENSIBLE)}));
    }

    WAVEFORMATEX* Get() { return reinterpret_cast<WAVEFORMATEX*>(FBytes.data()); }
    DWORD Size() const { return DWORD(FBytes.size()); }

    TWaveFormat Format() {
        // The manager leaves this field undefined for PCM.
        if (Get()->wFormatTag == WAVE_FORMAT_PCM) Get()->cbSize = 0;
        return TWaveFormat::FromBytes(FBytes);
    }

private:
    TBytes FBytes;
};

class TACMStream final : public TCodecStream {
public:
    // Also cleans up after an `Open` that stopped halfway: the status flag and the handle tell how
    // far it got. The header goes first, since unpreparing it needs the open stream.
    ~TACMStream() override {
        FHeader.cbSrcLength = PieceSize; // It must be given back as it was prepared.
        if (FHeader.fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED) acmStreamUnprepareHeader(FStream, &FHeader, 0);
        if (FStream) acmStreamClose(FStream, 0);
    }

    // Runs once per object. The driver is not kept, so the caller holds on to it for as long as
    // the stream lives.
    TConversionResult Open(const TWaveFormat& from, const TWaveFormat& to, const TCodecDriver& driver) {
        constexpr DWORD LargestSaneOutput = 1 << 27;
        if (acmStreamOpen(&FStream, HACMDRIVER(driver.get()), TFormatRecord(from).Get(), TFormatRecord(to).Get(),
                          nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != MMSYSERR_NOERROR) {
            FStream = nullptr;
            return TConversionResult::CannotOpen;
        }
        DWORD outputSize = 0;
        // The estimate is for a full piece, the most that `Convert` is offered, so one output
        // buffer serves every step. The limit of 134217728 bytes allows 2048 bytes of output for
        // each byte of input.
        if (acmStreamSize(FStream, PieceSize, &outputSize, ACM_STREAMSIZEF_SOURCE) != MMSYSERR_NOERROR ||
            outputSize == 0 || outputSize > LargestSaneOutput)
            return TConversionResult::CannotEstimate;

        // Encoders of blocks leave out what is left after the last whole one, so the caller fills that up.
        DWORD inputBlock = 0;
        // Asks how much PCM yields one compressed block. No answer, or one above 32768 bytes, is
        // not an error: the block stays at 1. One that is accepted fits into a piece at least
        // twice.
        if (from.Tag == TWaveFormat::PCM && to.Tag != TWaveFormat::PCM && to.BlockAlign > 1 &&
            acmStreamSize(FStream, to.BlockAlign, &inputBlock, ACM_STREAMSIZEF_DESTINATION) == MMSYSERR_NOERROR &&
            inputBlock > 0 && inputBlock <= PieceSize / 2)
            FInputBlock = inputBlock;

        // Sized before the header takes its address, because resizing may move the bytes.
        FOutput.resize(outputSize);
        FHeader = {.cbStruct = sizeof FHeader,
                   .pbSrc = FInput.data(),
                   .cbSrcLength = PieceSize,
                   .pbDst = FOutput.data(),
                   .cbDstLength = outputSize};
        return acmStreamPrepareHeader(FStream, &FHeader, 0) == MMSYSERR_NOERROR ? TConversionResult::OK
                                                                                : TConversionResult::CannotPrepare;
    }

    void Announce(const TLoopPoint& point) override {
        constexpr UINT LoopPointMessage = 0x4001;
#pragma pack(push, 1)
        // Packed, the record is 4 bytes of size, 4 of handle and 16 of point, 28 together. An
        // 8-byte handle would make it 32, so the assertion holds in 32-bit builds only.
        struct {
            int32_t Size;
            HACMSTREAM Stream;
            TLoopPoint Point;
        } record{sizeof record, FStream, point};
#pragma pack(pop)
        static_assert(sizeof record == 28);
        acmStreamMessage(FStream, LoopPointMessage, LPARAM(&record), 0);
    }

    size_t InputBlock() const override {
        return FInputBlock;
    }

    std::optional<TStep> Convert(TByteView input, bool isFirst, bool isLast) override {
        DWORD flags = isFirst ? ACM_STREAMCONVERTF_START : 0;
        if (isLast) flags |= ACM_STREAMCONVERTF_END | (input.size() < PieceSize ? ACM_STREAMCONVERTF_BLOCKALIGN : 0);
        std::ranges::copy(input, FInput.begin());
        FHeader.cbSrcLength = DWORD(input.size());
        // Cleared so that the counts of the step before cannot pass for this one's.
        FHeader.cbSrcLengthUsed = FHeader.cbDstLengthUsed = 0;
        if (acmStreamConvert(FStream, &FHeader, flags) != MMSYSERR_NOERROR) return {};
        // The codec's own count is capped at the buffer's size, so the view cannot reach beyond
        // it.
        return TStep{FHeader.cbSrcLengthUsed,
                     {FOutput.data(), std::min<size_t>(FHeader.cbDstLengthUsed, FOutput.size())}};
    }

private:
    HACMSTREAM FStream = nullptr;
    ACMSTREAMHEADER FHeader{};
    TBytes FInput = TBytes(PieceSize), FOutput;
    size_t FInputBlock = 1;
};

// TRUE moves on to the next driver and FALSE ends the search, so the first match wins. A driver
// that gives no details is passed over.
BOOL CALLBACK OfferMP3Codec(HACMDRIVERID driver, DWORD_PTR, DWORD) {
    ACMDRIVERDETAILSA details{.cbStruct = sizeof details};
    if (acmDriverDetailsA(driver, &details, 0) != MMSYSERR_NOERROR) return TRUE;
    CharLowerBuffA(details.szLongName, sizeof details.szLongName);
    const std::string_view name = BoundedText(details.szLongName, sizeof details.szLongName);
    for (const std::string_view word : {"fraunhofer", "mpeg", "layer-3"})
        if (name.find(word) == name.npos) return TRUE;
    MP3Codec = driver;
    return FALSE;
}

} // namespace

std::unique_ptr<TCodecStream> OpenCodecStream(const TWaveFormat& from, const TWaveFormat& to,
                                              const TCodecDriver& driver, TConversionResult& failure) {
    auto stream = std::make_unique<TACMStream>();
    failure = stream->Open(from, to, driver);
    // A stream that failed is destroyed on return, which releases whatever `Open` had obtained.
    if (failure != TConversionResult::OK) return nullptr;
    return stream;
}

std::optional<TWaveFormat> SuggestPCMFormat(const TWaveFormat& format) {
    TFormatRecord suggested({.Tag = TWaveFormat::PCM});
    if (acmFormatSuggest(nullptr, TFormatRecord(format).Get(), suggested.Get(), suggested.Size(),
                         ACM_FORMATSUGGESTF_WFORMATTAG) != MMSYSERR_NOERROR)
        return {};
    return suggested.Format();
}

TCodecDriver FindMP3Codec(bool searchAgain, bool includeLocal) {
    // A search without a match leaves null, so the next call searches again. Once an id is known,
    // `includeLocal` has no effect unless `searchAgain` is set.
    if (!MP3Codec || searchAgain) {
        MP3Codec = nullptr;
        acmDriverEnum(OfferMP3Codec, 0, includeLocal ? 0 : ACM_DRIVERENUMF_NOLOCAL);
    }
    HACMDRIVER driver = nullptr;
    if (!MP3Codec || acmDriverOpen(&driver, MP3Codec, 0) != MMSYSERR_NOERROR) return {};
    // Each call opens the driver anew, and the last owner of the pointer closes it.
    return {driver, [](HACMDRIVER open) { acmDriverClose(open, 0); }};
}

std::optional<TWaveFormat> ChooseACMFormat(const TString& title, const TWaveFormat* hint) {
    TWaveFormat initial = DefaultCompressedFormat();
    // Only channels and rate come from the hint; the tag to start on is still that of the last
    // choice.
    if (hint) initial.Channels = hint->Channels, initial.SampleRate = hint->SampleRate;
    TFormatRecord chosen(initial), source(hint ? *hint : TWaveFormat());

    ACMFORMATCHOOSEW dialog{.cbStruct = sizeof dialog,
                            .fdwStyle = ACMFORMATCHOOSE_STYLEF_INITTOWFXSTRUCT,
                            .hwndOwner = HWND(AudioHooks.ApplicationWindow()),
                            .pwfx = chosen.Get(),
                            .cbwfx = chosen.Size(),
                            .pszTitle = Wide(title),
                            .fdwEnum = DWORD(hint ? ACM_FORMATENUMF_CONVERT : 0),
                            .pwfxEnum = hint ? source.Get() : nullptr};
    // Cancelling and failing look alike here, and both keep the earlier choice.
    if (acmFormatChooseW(&dialog) != MMSYSERR_NOERROR) return {};
    delete std::exchange(LastChosenFormat, new TWaveFormat(chosen.Format()));
    return *LastChosenFormat;
}

void ShutDownCodecManager() {
    MP3Codec = nullptr;
    delete std::exchange(LastChosenFormat, nullptr);
}

} // namespace kestrin
