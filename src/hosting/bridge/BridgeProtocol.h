#pragma once

// What travels between the two ends of the bridge: this library (the host end) and the loader process, in which another
// plug-in runs (the client end). Both ends include this header, and it fixes every number of the conversation: the
// bridge's name, its numbered shares with their kernel object names and sizes, the 52-byte message header, the control
// and wrapper messages with their flags, the ping period, the state kinds, the event records in both directions, the
// layouts of the shared records, and how the loader drives an engine of kind 0. Integers are little-endian, texts
// UTF-16.
//
// The other end runs foreign plug-in code, so nothing it writes is believed: every header is copied out of shared
// memory once and then checked, and every count, size and position is checked against the real size of its share.

#include "Engine.h"
#include "base/Text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <span>

namespace kestrin::bridge {

// ---- Reading and writing shared memory

/// A value at a byte position; zero when it does not lie wholly inside the bytes.
template <class T>
T ReadValue(std::span<const std::byte> bytes, int64_t at) {
    T value{};
    if (at >= 0 && at <= int64_t(bytes.size()) - int64_t(sizeof value))
        std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}
/// Writes a value at a byte position, when it fits there.
template <class T>
void WriteValue(std::span<std::byte> bytes, int64_t at, T value) {
    if (at >= 0 && at <= int64_t(bytes.size()) - int64_t(sizeof value))
        std::memcpy(bytes.data() + at, &value, sizeof value);
}
/// A text field of `chars` characters at a byte position, up to its zero and never past the bytes.
TString ReadTextAt(std::span<const std::byte> bytes, int64_t at, int64_t chars);
/// Writes a text into such a field, cut to leave room for its zero.
void WriteTextAt(std::span<std::byte> bytes, int64_t at, int64_t chars, TStringView text);

// ---- Names and shares

/// A new GUID text followed by a number that counts the bridges of this process from 1.
TString NewBridgeName();

enum class TShareKind : int32_t { Message, Data, Ping, WrapperProcess };

struct TShareEntry {
    int32_t Id;
    int64_t Size;  ///< Bytes of a message, or of the data share when it opens.
    int32_t Count; ///< Slots of a message ring; unused by single-message and data shares.
    TShareKind Kind;
};

constexpr int64_t HeaderSize = 52;
constexpr int64_t WrapperPayloadSize = 1996;

enum TShareId : int32_t {
    shMessages = 0, ///< Every request and reply; a ring each way.
    shCallIds = 1,  ///< One Int32: the call-id counter that both ends increment.
    shPing = 2,     ///< Pings from the loader.
    shInfo = 3,     ///< The plug-in information block, written by the loader.
    shProcess = 4,  ///< The processing request; a hand-shake each way, answered once the block is processed.
    shBlock = 5,    ///< The processing block, resized for each block.
    shRequest = 6,  ///< The load request and state chunks, grown on demand.
    shValues = 7,   ///< Blocks of 32-bit values of pass-through calls, and data of the loader's 0x1301 and 0x130C.
    ShareCount = 8
};

/// The shares of a wrapper bridge; a plain bridge has the first three, its message size being its payload + 52.
constexpr std::array<TShareEntry, ShareCount> WrapperShares{{
    {shMessages, HeaderSize + WrapperPayloadSize, 16, TShareKind::Message},
    {shCallIds, 4, 0, TShareKind::Data},
    {shPing, HeaderSize, 4, TShareKind::Ping},
    {shInfo, 65536, 0, TShareKind::Data},
    {shProcess, HeaderSize, 16, TShareKind::WrapperProcess},
    {shBlock, 65536, 0, TShareKind::Data},
    {shRequest, 65536, 0, TShareKind::Data},
    {shValues, 1024, 0, TShareKind::Data},
}};

/// The largest size that a resize request may ask of a data share.
constexpr int64_t MaxShareSize = int64_t(1) << 30;

enum class TEnd { Host, Client };

/// The pipe of a message share that `end` reads (`reading`) or writes. The host reads "reader" and writes "writer";
/// the client the other way round.
TString PipeName(TStringView bridge, int32_t share, TEnd end, bool reading);
/// The mapping of a data share.
TString DataShareName(TStringView bridge, int32_t share);

// ---- Messages

#pragma pack(push, 4)
/// The first 52 bytes of every message of shares 0, 2 and 4; the payload follows.
struct TMessageHeader {
    int32_t Id = 0;
    int32_t WaitId = 0; ///< The call id of a synchronous request, copied into its reply; 0 otherwise.
    int32_t Flags = 0;
    int64_t Arg1 = 0; ///< In a reply, the result.
    int64_t Arg2 = 0;
    int64_t Arg3 = 0;
    int64_t Arg4 = 0;
    uint8_t Unused[8] = {};
};
#pragma pack(pop)
static_assert(sizeof(TMessageHeader) == HeaderSize && offsetof(TMessageHeader, Arg1) == 12 &&
              offsetof(TMessageHeader, Arg4) == 36 && offsetof(TMessageHeader, Unused) == 44);

enum TMessageFlag : int32_t {
    mfSynchronous = 1, ///< The sender waits for a reply.
    mfMainThread = 2,  ///< Delivered to the receiver's main thread, otherwise to its processing thread.
};

enum TMessageId : int32_t {
    // Control messages of every bridge.
    miConnectRequest = 0x100,
    miConnected = 0x101,
    miDisconnect = 0x102,
    miPing = 0x103,
    miResizeShare = 0x104,
    miReply = 0x200,
    // From the host end to the loader.
    miLoadPlugin = 0x1000,
    miClosePlugin = 0x1001,
    miOpenEditor = 0x1002,
    miCloseEditor = 0x1003,
    miShowEditor = 0x1004,
    miSaveState = 0x1005,
    miLoadState = 0x1006,
    miProcess = 0x1100,
    miSetActive = 0x1200,
    miEditorHook9 = 0x1201,
    miHook83 = 0x1202,
    miRefreshInfo = 0x1203,
    miReset = 0x1204,
    miSetProgram = 0x1205,
    miProgramName = 0x1206,
    miParamValue = 0x1208,
    miMouseWheel = 0x1209,
    miFlushParamChanges = 0x120A, ///< Pushes the parameter changes to the plug-in's editor side.
    miDispatcherCall = 0x1400,
    // From the loader to the host end.
    miHostHook9 = 0x1300,
    miHostHook5 = 0x1301,
    miMessageBox = 0x1302,
    miHostMenuItem = 0x1303,
    miExecuteMenuItem = 0x1304,
    miPositionToSamples = 0x1305,
    miSamplesToPosition = 0x1306,
    miPluginChanged = 0x1307,
    miHostText = 0x1308,
    miParamChanged = 0x1309,
    miEditorSizeChanged = 0x130A,
    miProcessFailed = 0x130B,
    miHostHook30 = 0x130C,
    miLogLine = 0x130D, ///< A line of the loader's log: payload text, Arg1 category, Arg2 nesting change, Arg3 detail.
};

/// The flags with which each message is sent; -1 for an id that no end sends. The loader's messages are synchronous
/// where the host writes an answer or reads share 7 (which must not change under it), and go to the main thread where
/// the host shows something or changes what its windows show.
int32_t MessageFlags(int32_t id);

/// Whether a message of that id travels on share 0 in the given direction (`fromHost`); the ping travels on share 2 and
/// the processing request on share 4, and anything else is not a message of that end.
bool IsMessageFrom(TEnd sender, int32_t id);

/// The header of a message read from the other end, copied out once; null when `message` is too short for one.
std::optional<TMessageHeader> ReadHeader(std::span<const std::byte> message);

/// An Int32 argument: the low 32 bits of its field.
constexpr int32_t Int32Arg(int64_t field) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(field)));
}
/// A Single argument: its bit pattern, sign-extended.
int64_t SingleToArg(float value);
float ArgToSingle(int64_t field);

/// Writers store at most this many characters and a zero; readers take at most one fewer.
constexpr size_t MaxTextWritten = 997, MaxTextRead = 996;
/// Writes the text into a message's payload (the bytes after the header), cut to fit.
void SetText(std::span<std::byte> payload, TStringView text);
/// The text of a payload up to its zero, at most `MaxTextRead` characters and never past the payload.
TString GetText(std::span<const std::byte> payload);

/// A resize request (0x104), checked: a share that exists, is a data share other than the call-id share, and asks for
/// a size that a share may have.
struct TResizeRequest {
    int32_t Share;
    int64_t Size;
};
std::optional<TResizeRequest> CheckResizeRequest(const TMessageHeader& header, std::span<const TShareEntry> shares);
/// The reply's Arg1: 1 when the share was resized. A request that fails its check is answered with 0, so that the
/// requester does not wait for a reply that never comes.
constexpr int64_t ResizeDone = 1, ResizeRefused = 0;

/// The reply to a request: the request itself with Id 0x200, the same WaitId and the synchronous flag cleared.
TMessageHeader MakeReply(const TMessageHeader& request);
/// The receiver's answer to 0x104: `resize` runs only for a request that passes its check, and the reply says whether
/// the share was resized. Every request gets its reply.
TMessageHeader AnswerResizeRequest(const TMessageHeader& request, std::span<const TShareEntry> shares,
                                   const std::function<bool(const TResizeRequest&)>& resize);

// ---- The loader's side of the conversation, fixed here for both ends

/// The loader writes a ping on share 2 this often; the host end reads with a time-out of twice as long.
constexpr int PingPeriodMs = 250;
constexpr int PingReadTimeoutMs = 500;

/// What a state request (0x1005, 0x1006) carries in Arg1.
enum TStateKind : int32_t {
    skWhole = 0,        ///< The whole state of the plug-in.
    skChunkFlagged = 1, ///< A chunk saved with the chunk operation's flag set.
    skChunk = 2,        ///< A chunk saved without it.
    skChunkToLoad = 3,  ///< A chunk to load.
    skPresetFile = 4,   ///< A preset file's contents.
};
constexpr bool IsStateKind(int64_t kind) {
    return kind >= skWhole && kind <= skPresetFile;
}

/// The kinds of the 44-byte event records of the processing block. The host writes 0, 1, 2, 4 and 5; the loader writes
/// 0, 1, 2 and 3 back.
enum TEventKind : int32_t {
    ekMidi = 0,
    ekNoteOn = 1,
    ekNoteOff = 2,
    ekParamChange = 3, ///< Loader to host: Int32 parameter index at 12, Single value at 16.
    ekPitchBend = 4,   ///< Host to loader: the bend itself.
    ekBendRange = 5,   ///< Host to loader: Int32 semitones at 12.
};

constexpr int64_t EventRecordSize = 44;

#pragma pack(push, 1)
/// One event record; which fields mean what depends on the kind (`Kind`).
struct TEventRecord {
    int32_t Kind = 0;
    int32_t Bus = 0;          ///< ekPitchBend: the first argument.
    int32_t SampleOffset = 0; ///< ekPitchBend: the fifth argument.
    int32_t Value = 0;        ///< MIDI message, note id, parameter index, semitones; ekPitchBend: the fourth argument.
    int32_t Word16 = 0; ///< A pitch or a value as Single, MIDI flag; ekPitchBend: its low byte the third argument.
    uint8_t Velocity = 0;
    uint8_t Channel = 0;
    int32_t Length = 0;
    int32_t Flags = 0;
    uint8_t Unused[14] = {};
};
#pragma pack(pop)
static_assert(sizeof(TEventRecord) == EventRecordSize && offsetof(TEventRecord, Velocity) == 20 &&
              offsetof(TEventRecord, Length) == 22 && offsetof(TEventRecord, Flags) == 26);

// ---- The information block (share 3)

constexpr int64_t InfoCountsAt = 9944, InfoArraysAt = 9968;

// The fields of the information block before its arrays. The host end writes the parent window, the editor's first
// place and the host flags; the loader everything else, and keeps the editor's place and size current.
constexpr int64_t InfoParentWindowAt = 0, InfoEditorLeftAt = 8, InfoEditorTopAt = 12, InfoHostFlagsAt = 16,
                  InfoNameAt = 20, InfoClassIdAt = 148, InfoHook76At = 164, InfoEditorWindowAt = 168,
                  InfoEditorWidthAt = 176, InfoEditorHeightAt = 180, InfoVendorAt = 184, InfoVendorUrlAt = 312,
                  InfoVendorEmailAt = 832, InfoVersionAt = 1352, InfoCategoryAt = 1416, InfoCapabilitiesAt = 1480,
                  InfoLatencyAt = 1484, InfoStateBitsAt = 1488, InfoProgramAt = 1492, InfoIndexedTextsAt = 1496;
/// Characters of each text field.
constexpr int64_t InfoNameChars = 64, InfoVendorChars = 64, InfoUrlChars = 260, InfoShortChars = 32;
constexpr int32_t IndexedTextCount = static_cast<int32_t>((InfoCountsAt - InfoIndexedTextsAt) / 64);
/// What the proxy takes when the loader gives no capabilities.
constexpr uint32_t BaseCapabilities = 0x840000;

enum TInfoStateBit : uint32_t { isHasEditor = 1, isInstrument = 2, isAcceptsNotes = 4, isShell = 8 };
/// What 0x1203 asks the loader to write again.
enum TRefreshPart : int32_t { rpParameters = 1, rpAudioBuses = 2, rpPrograms = 4, rpEventBuses = 8 };
/// What 0x1307 says has changed, in Arg1.
enum TChangeBit : int64_t {
    cbIOChanged = 1,
    cbParameters = 2,
    cbPrograms = 4,
    cbLoader = 8,
    cbLatency = 0x10,
    cbEditorSize = 0x20
};
/// How 0x1002 asks the loader to open the editor (Arg2), and what 0x1004 asks of a detached one (Arg1).
enum TEditorMode : int64_t { emEmbedded = 0, emDetached = 2 };
constexpr int64_t ShowDetachedWindow = 2;

// The records of the arrays: a parameter's texts and value, a program's name, a bus.
constexpr int64_t ParamNameAt = 0, ParamUnitsAt = 64, ParamDisplayAt = 128, ParamValueAt = 192;
constexpr int64_t BusNameBytes = 64, BusChannelsAt = 64, BusActiveAt = 68;
/// Parameters, programs, audio inputs, audio outputs, event inputs, event outputs.
constexpr std::array<int64_t, 6> InfoElementSizes{196, 128, 69, 69, 69, 69};

/// Where one of the six arrays lies in the information block.
struct TInfoArray {
    int64_t Offset = 0; ///< 0 when the array is empty.
    uint32_t Count = 0;
};

/// The six arrays of the information block, or nothing when their counts lead past the share's real size.
std::optional<std::array<TInfoArray, 6>> LocateInfoArrays(std::span<const std::byte> share);
/// The record of element `index` of an array, or nothing when there is none there.
std::span<const std::byte> InfoElement(std::span<const std::byte> info, const TInfoArray& array, int32_t index,
                                       int64_t size);

// ---- The processing block (share 5)

constexpr int64_t BlockHeaderSize = 180, BlockKeptSize = 181;
constexpr int64_t BlockEventsOffsetAt = 168, BlockEventCountAt = 172, BlockFramesAt = 176, BlockAddingAt = 164;
constexpr int64_t BlockReserveFrames = 128;

struct TBlockLayout {
    int64_t EventsAt = 0; ///< H: where the events begin.
    int64_t Size = 0;     ///< T: what the share must hold at least.
};
/// The layout of a block of `frames` frames over `channels` channels in all, with `events` events; nothing when the
/// numbers are negative or too large for a share.
std::optional<TBlockLayout> BlockLayout(int64_t frames, int64_t channels, int64_t events);

/// A channel area: (frames + 7) and not 7 Singles.
constexpr int64_t ChannelStride(int64_t frames) {
    return (frames + 7) & ~int64_t(7);
}

/// A processing block as the loader finds it, checked against the share's real size and the channels that it expects.
struct TBlockView {
    int32_t Frames = 0;
    int64_t EventsAt = 0;
    int32_t EventCount = 0;
    bool Adding = false;
};
std::optional<TBlockView> CheckBlock(std::span<const std::byte> share, int64_t channels);

// ---- Records

#pragma pack(push, 4)
/// The processing set-up: the start of every processing block and the payload of 0x1200.
struct TProcessSetup {
    int32_t SampleRate = 0;
    int32_t MaxBlockSize = 0;
    double Tempo = 0;
    int32_t StepsPerBar = 0, StepsPerBeat = 0, TicksPerBeat = 0;
    int32_t Unused = 0;
    int32_t InputLatency = 0, OutputLatency = 0;
    uint8_t ActiveInputs[32] = {}, ActiveOutputs[32] = {};
    uint32_t ProcessFlags = 0;
    int32_t SongPosition = 0;
    int32_t PlayFlags = 0; ///< Bit 0 playing, bit 31 the position jumped.
    int32_t Priority = 0;
};
#pragma pack(pop)
static_assert(sizeof(TProcessSetup) == 120 && offsetof(TProcessSetup, InputLatency) == 32 &&
              offsetof(TProcessSetup, ActiveOutputs) == 72 && offsetof(TProcessSetup, ProcessFlags) == 104 &&
              offsetof(TProcessSetup, Priority) == 116);

#pragma pack(push, 4)
struct TShellEntry {
    int32_t Kind = 0, Index = 0;
    char16_t Name[260] = {};
    uint8_t ClassId[16] = {};
    int32_t Value1 = 0, Value2 = 0;
};
/// The load request in share 6, followed by `ShellCount` shell entries.
struct TLoadRequest {
    int32_t Kind = 0;
    char16_t Name[260] = {};
    char16_t FileName[260] = {};
    uint8_t ClassId[16] = {};
    int32_t Flags = 0, Extra = 0;
    int32_t SampleRate = 0, MaxBlockSize = 0;
    double Tempo = 0;
    int32_t StepsPerBar = 0, StepsPerBeat = 0, TicksPerBeat = 0;
    uint8_t Unused[92] = {};
    char16_t Vendor[64] = {};
    char16_t Product[64] = {};
    int32_t PPI = 0, TruePPI = 0;
    int32_t ShellCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(TShellEntry) == 552 && offsetof(TShellEntry, ClassId) == 528 &&
              offsetof(TShellEntry, Value2) == 548);
static_assert(offsetof(TLoadRequest, FileName) == 524 && offsetof(TLoadRequest, ClassId) == 1044 &&
              offsetof(TLoadRequest, Flags) == 1060 && offsetof(TLoadRequest, Tempo) == 1076 &&
              offsetof(TLoadRequest, Vendor) == 1188 && offsetof(TLoadRequest, Product) == 1316 &&
              offsetof(TLoadRequest, PPI) == 1444 && offsetof(TLoadRequest, ShellCount) == 1452 &&
              sizeof(TLoadRequest) == 1456);
constexpr int64_t LoadRequestMinimumSize = 2008;

/// The shell entries that follow a load request, checked against the share's real size; nothing when they do not fit.
std::optional<int32_t> CheckShellCount(std::span<const std::byte> share);

/// A text field of a record: at most `field.size()` characters, up to its zero.
TString FieldText(std::span<const char16_t> field);
/// Writes the text into a field, cut to leave room for its zero.
void SetFieldText(std::span<char16_t> field, TStringView text);

// ---- Engines of kind 0

/// A plug-in of kind 0 is an engine library with the plain entries of Engine.h, which the loader looks up by these
/// names and calls one at a time. 0x1400 becomes `EngineDispatch` with its four arguments (the block copies through
/// share 7 staying as for any plug-in), 0x1208 `EngineSetParameter`, 0x1204 `EngineReset`, 0x1100 `EngineProcess` over
/// the block's first `eiInputs` input and `eiOutputs` output channel areas; the latency and the parameter count that
/// `EngineInfo` gives go into the information block.
constexpr std::array<const char*, 8> EngineEntries{"EngineCreate",       "EngineDestroy",      "EngineInfo",
                                                   "EngineSetParameter", "EngineGetParameter", "EngineReset",
                                                   "EngineDispatch",     "EngineProcess"};

} // namespace kestrin::bridge
