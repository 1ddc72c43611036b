/*
 * Turns the protocol's numbers into working rules: which end sends which message with which flags,
 * how pipes and mappings are named, and how texts, arrays and blocks lie in shared bytes. The
 * checking functions copy a count or position out of the share, test the copy against the span's
 * size and return that copy, so a caller need not read the share again. A resize passes through a
 * chain: AnswerResizeRequest prepares the reply with MakeReply, has CheckResizeRequest judge the
 * request, and only then runs the caller's function. Apart from the bridge counter, nothing is
 * kept between calls.
 */
#include "hosting/bridge/BridgeProtocol.h"

#include "base/Files.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace kestrin::bridge {
namespace {

// Atomic, so that two threads naming bridges at once still draw different numbers.
std::atomic<int32_t> BridgeCounter = 0;

struct TMessageRule {
    int32_t Id;
    int32_t Flags;
    TEnd Sender;
};

constexpr int32_t Async = 0, Sync = mfSynchronous, MainAsync = mfMainThread, MainSync = mfSynchronous | mfMainThread;

// Both MessageFlags and IsMessageFrom draw on this table, so a new message id needs a row here:
// without one its flags are -1 and it is accepted from neither end.
constexpr TMessageRule MessageRules[] = {
    // Control: 0x100 and 0x101 come from whichever end, the others as the table says.
    {miConnectRequest, MainAsync, TEnd::Client},
    {miConnected, MainSync, TEnd::Host},
    {miDisconnect, MainAsync, TEnd::Host},
    {miPing, Async, TEnd::Client},
    {miResizeShare, Sync, TEnd::Host},
    {miLoadPlugin, MainSync, TEnd::Host},
    {miClosePlugin, MainSync, TEnd::Host},
    {miOpenEditor, MainSync, TEnd::Host},
    {miCloseEditor, MainSync, TEnd::Host},
    {miShowEditor, MainSync, TEnd::Host},
    {miSaveState, MainSync, TEnd::Host},
    {miLoadState, MainSync, TEnd::Host},
    {miProcess, Async, TEnd::Host},
    {miSetActive, Sync, TEnd::Host},
    {miEditorHook9, Async, TEnd::Host},
    {miHook83, Sync, TEnd::Host},
    {miRefreshInfo, Sync, TEnd::Host},
    {miReset, Sync, TEnd::Host},
    {miSetProgram, MainSync, TEnd::Host},
    {miProgramName, MainSync, TEnd::Host},
    {miParamValue, Sync, TEnd::Host},
    {miMouseWheel, MainSync, TEnd::Host},
    {miFlushParamChanges, MainSync, TEnd::Host},
    {miDispatcherCall, MainSync, TEnd::Host},
    {miHostHook9, Sync, TEnd::Client},
    {miHostHook5, Sync, TEnd::Client},
    {miMessageBox, MainSync, TEnd::Client},
    {miHostMenuItem, MainSync, TEnd::Client},
    {miExecuteMenuItem, MainAsync, TEnd::Client},
    {miPositionToSamples, Sync, TEnd::Client},
    {miSamplesToPosition, Sync, TEnd::Client},
    {miPluginChanged, MainAsync, TEnd::Client},
    {miHostText, MainAsync, TEnd::Client},
    {miParamChanged, MainAsync, TEnd::Client},
    {miEditorSizeChanged, Async, TEnd::Client},
    {miProcessFailed, Async, TEnd::Client},
    {miHostHook30, Sync, TEnd::Client},
    {miLogLine, Async, TEnd::Client},
};

// Null for an id without a row, which includes miReply; callers deal with that id before they look
// here.
const TMessageRule* RuleOf(int32_t id) {
    for (const TMessageRule& rule : MessageRules)
        if (rule.Id == id) return &rule;
    return nullptr;
}

// Unlike ReadValue this checks no bounds, so the caller must have compared the size first. The
// copy through memcpy allows positions that are not aligned for T.
template <class T>
T ReadAt(std::span<const std::byte> bytes, int64_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

} // namespace

TString ReadTextAt(std::span<const std::byte> bytes, int64_t at, int64_t chars) {
    TString text;
    for (int64_t i = 0; i < chars; ++i) {
        const int64_t position = at + 2 * i;
        // A character of which only one byte is left inside the span ends the text as well.
        if (position < 0 || position + 2 > int64_t(bytes.size())) break;
        const auto unit = ReadValue<char16_t>(bytes, position);
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

// A field that does not lie wholly inside the bytes is left untouched. Otherwise the whole field
// is written: 70 characters into a field of 64 store 63 and one zero, and a short text zeroes the
// rest, so nothing of a longer earlier text remains.
void WriteTextAt(std::span<std::byte> bytes, int64_t at, int64_t chars, TStringView text) {
    if (chars <= 0 || at < 0 || at + 2 * chars > int64_t(bytes.size())) return;
    const auto count = std::min<int64_t>(int64_t(text.size()), chars - 1);
    std::memcpy(bytes.data() + at, text.data(), static_cast<size_t>(2 * count));
    std::memset(bytes.data() + at + 2 * count, 0, static_cast<size_t>(2 * (chars - count)));
}

TString NewBridgeName() {
    return NewGUIDString() + IntToStr(++BridgeCounter);
}

TString PipeName(TStringView bridge, int32_t share, TEnd end, bool reading) {
    // The host reads the "reader" pipe; the client reads what the host writes.
    const bool readerPipe = reading == (end == TEnd::Host);
    // Host reading (true == true) and client writing (false == false) both give "_reader", so the
    // two ends of one pipe arrive at the same name.
    return TString(bridge) + u"_" + IntToStr(share) + (readerPipe ? u"_reader" : u"_writer");
}

TString DataShareName(TStringView bridge, int32_t share) {
    return TString(bridge) + u"_" + IntToStr(share) + u"_data";
}

int32_t MessageFlags(int32_t id) {
    if (id == miReply) return 0;
    const TMessageRule* rule = RuleOf(id);
    return rule ? rule->Flags : -1;
}

bool IsMessageFrom(TEnd sender, int32_t id) {
    // Tested before the table, since a row names just one sender: miResizeShare is listed under
    // the host, yet the client may send it too.
    if (id == miReply || id == miConnectRequest || id == miConnected || id == miDisconnect || id == miResizeShare)
        return true;
    // The loader reports a failed block like the host's own processing thread does, with the same number.
    if (id == miProcessFailed) return true;
    const TMessageRule* rule = RuleOf(id);
    return rule && rule->Sender == sender && id != miPing && id != miProcess;
}

std::optional<TMessageHeader> ReadHeader(std::span<const std::byte> message) {
    if (message.size() < sizeof(TMessageHeader)) return std::nullopt;
    return ReadAt<TMessageHeader>(message, 0);
}

// Widening the signed 32-bit pattern repeats its top bit: -1.0 is 0xBF800000 and becomes
// 0xFFFFFFFFBF800000. ArgToSingle looks at the low half alone, so the upper bits do not affect the
// value.
int64_t SingleToArg(float value) {
    return std::bit_cast<int32_t>(value);
}

float ArgToSingle(int64_t field) {
    return std::bit_cast<float>(Int32Arg(field));
}

void SetText(std::span<std::byte> payload, TStringView text) {
    const size_t room = payload.size() / sizeof(char16_t);
    if (room == 0) return;
    // One place is kept for the zero. A payload of 1996 bytes has room for 998 characters, so at
    // most 997 are stored and the zero takes the last two bytes. Bytes after the zero keep their
    // old contents.
    const size_t count = std::min({text.size(), MaxTextWritten, room - 1});
    if (count > 0) std::memcpy(payload.data(), text.data(), count * sizeof(char16_t));
    const char16_t zero = 0;
    std::memcpy(payload.data() + count * sizeof(char16_t), &zero, sizeof zero);
}

TString GetText(std::span<const std::byte> payload) {
    const size_t limit = std::min(payload.size() / sizeof(char16_t), MaxTextRead);
    TString text;
    for (size_t i = 0; i < limit; ++i) {
        const auto unit = ReadAt<char16_t>(payload, static_cast<int64_t>(i * sizeof(char16_t)));
        if (unit == 0) break;
        text += unit;
    }
    return text;
}

std::optional<TResizeRequest> CheckResizeRequest(const TMessageHeader& header, std::span<const TShareEntry> shares) {
    // Arg1 is compared as a 64-bit value before it serves as an index, so a large number cannot be
    // cut down to a valid id. The index is also taken for the id, so the table must be in id
    // order.
    if (header.Id != miResizeShare || header.Arg1 < 0 || header.Arg1 >= static_cast<int64_t>(shares.size()))
        return std::nullopt;
    const TShareEntry& share = shares[static_cast<size_t>(header.Arg1)];
    // The call-id share stays as it is: the resize request itself draws its call id from it.
    if (share.Kind != TShareKind::Data || share.Id == shCallIds || header.Arg2 <= 0 || header.Arg2 > MaxShareSize)
        return std::nullopt;
    return TResizeRequest{share.Id, header.Arg2};
}

TMessageHeader MakeReply(const TMessageHeader& request) {
    TMessageHeader reply = request;
    reply.Id = miReply;
    // Only the synchronous bit goes: flags 3 become 2. The arguments still hold the request's
    // values until the answering side overwrites them.
    reply.Flags = request.Flags & ~mfSynchronous;
    return reply;
}

TMessageHeader AnswerResizeRequest(const TMessageHeader& request, std::span<const TShareEntry> shares,
                                   const std::function<bool(const TResizeRequest&)>& resize) {
    TMessageHeader reply = MakeReply(request);
    const std::optional<TResizeRequest> checked = CheckResizeRequest(request, shares);
    // A refused request and a resize that returns false give the same answer, so the requester
    // cannot tell them apart.
    reply.Arg1 = checked && resize(*checked) ? ResizeDone : ResizeRefused;
    return reply;
}

// The arrays follow each other without gaps, so each offset depends on all earlier counts. With 10
// parameters and 2 programs, the parameters start at 9968, the programs at 9968 + 1960 = 11928 and
// the audio inputs at 11928 + 256 = 12184. One count that leads too far rejects all six.
std::optional<std::array<TInfoArray, 6>> LocateInfoArrays(std::span<const std::byte> share) {
    if (static_cast<int64_t>(share.size()) < InfoArraysAt) return std::nullopt;
    std::array<TInfoArray, 6> arrays{};
    int64_t at = InfoArraysAt;
    for (size_t k = 0; k < arrays.size(); ++k) {
        const auto count = ReadAt<uint32_t>(share, InfoCountsAt + 4 * static_cast<int64_t>(k));
        // A count fits in 32 bits and a size in 8, so their product cannot overflow 64.
        const int64_t bytes = int64_t(count) * InfoElementSizes[k];
        // Here `at` never exceeds the share's size, so the difference is not negative; an array
        // that ends exactly at the share's end is accepted.
        if (bytes > static_cast<int64_t>(share.size()) - at) return std::nullopt;
        if (count != 0) arrays[k] = {at, count};
        at += bytes;
    }
    return arrays;
}

std::span<const std::byte> InfoElement(std::span<const std::byte> info, const TInfoArray& array, int32_t index,
                                       int64_t size) {
    if (index < 0 || uint32_t(index) >= array.Count || size <= 0) return {};
    // The position is tested against the span given now, which need not be the one that the array
    // was located in.
    const int64_t at = array.Offset + size * index;
    if (at < 0 || at + size > int64_t(info.size())) return {};
    return info.subspan(static_cast<size_t>(at), static_cast<size_t>(size));
}

std::optional<TBlockLayout> BlockLayout(int64_t frames, int64_t channels, int64_t events) {
    constexpr int64_t Limit = int64_t(1) << 24;
    // These limits also keep the products below far inside 64 bits.
    if (frames < 0 || channels < 0 || events < 0 || frames > Limit || channels > 1024 || events > Limit)
        return std::nullopt;
    // For 512 frames, 2 channels and 3 events the stride is 640, so the events begin at 640 * 4 *
    // 2 + 181 = 5301. Three records end at 5433, which the next line rounds up to a multiple of
    // 32, 5440. Event positions are therefore not aligned, and records need copying rather than a
    // cast.
    const int64_t eventsAt = ChannelStride(frames + BlockReserveFrames) * 4 * channels + BlockKeptSize;
    const int64_t size = (eventsAt + EventRecordSize * events + 31) & ~int64_t(31);
    if (size > MaxShareSize) return std::nullopt;
    return TBlockLayout{eventsAt, size};
}

std::optional<TBlockView> CheckBlock(std::span<const std::byte> share, int64_t channels) {
    const auto size = static_cast<int64_t>(share.size());
    if (size < BlockKeptSize || channels < 0) return std::nullopt;
    TBlockView block;
    block.Frames = ReadAt<int32_t>(share, BlockFramesAt);
    block.EventsAt = ReadAt<int32_t>(share, BlockEventsOffsetAt);
    block.EventCount = ReadAt<int32_t>(share, BlockEventCountAt);
    // Any value other than 1 counts as not adding.
    block.Adding = ReadAt<int32_t>(share, BlockAddingAt) == 1;
    if (block.Frames < 0 || block.EventCount < 0 || block.EventsAt < BlockHeaderSize) return std::nullopt;
    // The stride is computed in 64 bits, so even the largest frame count does not overflow when it
    // is rounded up.
    const int64_t audioEnd = BlockHeaderSize + ChannelStride(block.Frames) * 4 * channels;
    if (audioEnd > size || block.EventsAt > size) return std::nullopt;
    // The test above ensures that the difference is not negative. Division drops a partial record:
    // with 5440 bytes and events at 5301, 139 / 44 allows 3 events and refuses a fourth.
    if (block.EventCount > (size - block.EventsAt) / EventRecordSize) return std::nullopt;
    return block;
}

std::optional<int32_t> CheckShellCount(std::span<const std::byte> share) {
    if (static_cast<int64_t>(share.size()) < static_cast<int64_t>(sizeof(TLoadRequest))) return std::nullopt;
    const auto count = ReadAt<int32_t>(share, offsetof(TLoadRequest, ShellCount));
    // Only whole entries count: a share of 65536 bytes leaves 64080 after the request, room for
    // 116 entries of 552 bytes. A share that holds just the request allows a count of 0.
    const int64_t room =
        (static_cast<int64_t>(share.size()) - int64_t(sizeof(TLoadRequest))) / int64_t(sizeof(TShellEntry));
    if (count < 0 || count > room) return std::nullopt;
    return count;
}

TString FieldText(std::span<const char16_t> field) {
    // A field without a zero gives its full length, as the search then stops at the field's end.
    const auto end = std::find(field.begin(), field.end(), u'\0');
    return TString(field.begin(), end);
}

void SetFieldText(std::span<char16_t> field, TStringView text) {
    if (field.empty()) return;
    const size_t count = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), count, field.begin());
    // Clears the whole remainder, not just one character, so that no earlier text stays behind in
    // the record.
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(count), field.end(), u'\0');
}

} // namespace kestrin::bridge
