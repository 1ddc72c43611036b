/*
 * Declares what a host and a VST3 module say to each other in memory, with little code beyond id
 * helpers and a rectangle's arithmetic. Control starts at a factory: the `cid` of a listed class
 * goes to `createInstance`, and `queryInterface` leads from one interface of the resulting object
 * to the next. Audio, parameter changes and events reach the processor together in one
 * `ProcessData` for a block, while the controller reports the user's edits through
 * `IComponentHandler`. Both sides read the same bytes and count the same method slots, so
 * reordering a member, a virtual method or a base class breaks modules that were built separately.
 */
#pragma once

// The binary interface between a host and a VST3 module on 64-bit Windows: interface ids, method slots, records and
// constants. Every interface is an abstract class of pure virtual methods in slot order, with no virtual destructor and
// no overloaded names, which gives the same table of slots as the plug-ins' compilers do. Records have their natural
// layout; the asserts pin it.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestrin::vst3 {

using tresult = int32_t;
using TBool = uint8_t;
using char16 = char16_t;
using ParamID = uint32_t;
using ParamValue = double;
using UnitID = int32_t;
using ProgramListID = int32_t;
using SpeakerArrangement = uint64_t;
using String128 = char16[128];

// Result codes, with their Windows values.
inline constexpr tresult kResultOk = 0;
// Shares 0 with `kResultOk`, so a method that answers a question says yes with 0. Compare with the
// name: used directly as a C++ condition, a yes would read as false.
inline constexpr tresult kResultTrue = 0;
// A no rather than an error. It is positive while the error codes below are negative, so a test
// for `>= 0` lets it through as success.
inline constexpr tresult kResultFalse = 1;
// The literal is too large for a positive `int32_t`; the cast keeps its bits, which makes this
// -2147467262.
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002);
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFF);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000E);

/// A class or interface id: 16 bytes in the order of a COM GUID.
struct TUID {
    // Held in memory order, so `Bytes` can be passed as it stands wherever a method takes a `const
    // uint8_t*` id. A default-made id is all zeros.
    uint8_t Bytes[16] = {};

    /// From the four 32-bit words in which ids are written out.
    static constexpr TUID FromWords(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
        TUID id;
        // A GUID begins with one 32-bit and two 16-bit numbers, so the second word is split:
        // 0xF2D54301 becomes 0xF2D5 and 0x4301, each of which is then stored by itself.
        const uint32_t low[] = {w1, (w2 >> 16) & 0xFFFF, w2 & 0xFFFF};
        // Numbers go lowest byte first: 0xE831FF31 is stored as 31 FF 31 E8, and the halves 0xF2D5
        // and 0x4301 as D5 F2 and 01 43.
        for (int i = 0; i < 4; ++i) id.Bytes[i] = static_cast<uint8_t>(low[0] >> (8 * i));
        for (int i = 0; i < 2; ++i) id.Bytes[4 + i] = static_cast<uint8_t>(low[1] >> (8 * i));
        for (int i = 0; i < 2; ++i) id.Bytes[6 + i] = static_cast<uint8_t>(low[2] >> (8 * i));
        // The last eight bytes of a GUID are plain bytes, not numbers, so these words go highest
        // byte first: 0x928EBBEE is stored as 92 8E BB EE.
        for (int i = 0; i < 4; ++i) id.Bytes[8 + i] = static_cast<uint8_t>(w3 >> (24 - 8 * i));
        for (int i = 0; i < 4; ++i) id.Bytes[12 + i] = static_cast<uint8_t>(w4 >> (24 - 8 * i));
        return id;
    }

    static TUID From(const uint8_t* bytes) {
        TUID id;
        // Copies the id, so the result does not depend on the caller's memory. The pointer must
        // lead to 16 readable bytes; null is not accepted here, while `SameId` answers false for
        // it.
        std::memcpy(id.Bytes, bytes, 16);
        return id;
    }

    bool IsZero() const { return *this == TUID{}; }
    friend constexpr bool operator==(const TUID&, const TUID&) = default;
};
// The copies and comparisons above work on exactly 16 bytes, so the struct must have neither
// padding nor further members.
static_assert(sizeof(TUID) == 16);

// Compares an id received through an interface with one of the constants below. A null id matches
// nothing.
inline bool SameId(const uint8_t* a, const TUID& b) {
    return a != nullptr && std::memcmp(a, b.Bytes, 16) == 0;
}

// ---- Records ----

struct PFactoryInfo {
    // Texts lie inside the record as fixed arrays, so nothing has to be freed. Whoever fills it
    // has room for 63 characters here and the closing zero.
    char vendor[64];
    char url[256];
    char email[128];
    int32_t flags;
};

struct PClassInfo {
    // The id to hand to `IPluginFactory::createInstance` for an object of this class.
    uint8_t cid[16];
    int32_t cardinality;
    char category[32];
    char name[64];
};

// Starts with the members of `PClassInfo` at the same offsets; what is new begins at 116, where
// the shorter record ends.
struct PClassInfo2 {
    uint8_t cid[16];
    int32_t cardinality;
    char category[32];
    char name[64];
    uint32_t classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

struct PClassInfoW {
    uint8_t cid[16];
    int32_t cardinality;
    char category[32];
    // From here the layout departs from `PClassInfo2`: 64 characters now take 128 bytes, which
    // moves `classFlags` from 116 to 180. `category` and `subCategories` stay 8-bit text.
    char16 name[64];
    uint32_t classFlags;
    char subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

struct BusInfo {
    int32_t mediaType;
    int32_t direction;
    int32_t channelCount;
    String128 name;
    int32_t busType;
    uint32_t flags;
};

struct RoutingInfo {
    int32_t mediaType;
    int32_t busIndex;
    int32_t channel;
};

struct ProcessSetup {
    int32_t processMode;
    int32_t symbolicSampleSize;
    // The upper limit for `ProcessData::numSamples` until the next setup, and so the size to
    // prepare buffers for.
    int32_t maxSamplesPerBlock;
    double sampleRate;
};

struct AudioBusBuffers {
    int32_t numChannels;
    // One bit for each channel, the first channel in the lowest: 3 marks both channels of a stereo
    // bus as silent.
    uint64_t silenceFlags;
    // `ProcessData::symbolicSampleSize` tells which member holds: `kSample32` the first,
    // `kSample64` the second. Either way it is an array of `numChannels` pointers, one for each
    // channel.
    union {
        float** channelBuffers32;
        double** channelBuffers64;
    };
};

struct Chord {
    uint8_t keyNote;
    uint8_t rootNote;
    int16_t chordMask;
};

struct FrameRate {
    // A whole number. Rates such as 29.97 are given as 30, with a bit in `flags` for the
    // difference.
    uint32_t framesPerSecond;
    uint32_t flags;
};

struct ProcessContext {
    // Bits of `ProcessContextStates`. Most of the fields below mean something only while their bit
    // is set, so test `kTempoValid` before reading `tempo`, for instance.
    uint32_t state;
    double sampleRate;
    int64_t projectTimeSamples;
    int64_t systemTime;
    int64_t continousTimeSamples;
    double projectTimeMusic;
    double barPositionMusic;
    double cycleStartMusic;
    double cycleEndMusic;
    double tempo;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    Chord chord;
    int32_t smpteOffsetSubframes;
    FrameRate frameRate;
    int32_t samplesToNextClock;
};

class IParameterChanges;
class IEventList;

// Lent to the processor for one `process` call. The buffers, lists and context stay the host's, so
// no pointer from here may be kept after the call.
struct ProcessData {
    int32_t processMode;
    int32_t symbolicSampleSize;
    // May be 0, when the host only wants to deliver parameter changes; then there are no samples
    // to touch.
    int32_t numSamples;
    int32_t numInputs;
    int32_t numOutputs;
    // An array of `numInputs` entries, one for each bus and not for each channel; `outputs` has
    // `numOutputs` entries in the same way.
    AudioBusBuffers* inputs;
    AudioBusBuffers* outputs;
    IParameterChanges* inputParameterChanges;
    IParameterChanges* outputParameterChanges;
    IEventList* inputEvents;
    IEventList* outputEvents;
    ProcessContext* processContext;
};

struct NoteOnEvent {
    int16_t channel;
    int16_t pitch;
    // Tuning comes before velocity here but last in `NoteOffEvent`, so the two records cannot be
    // read through one another, even though channel and pitch agree.
    float tuning;
    float velocity;
    int32_t length;
    int32_t noteId;
};

struct NoteOffEvent {
    int16_t channel;
    int16_t pitch;
    float velocity;
    int32_t noteId;
    float tuning;
};

struct DataEvent {
    uint32_t size;
    uint32_t type;
    // Points outside the event. Copying an `Event` copies the pointer but not the bytes, so an
    // event that is kept for later needs its own copy of them.
    const uint8_t* bytes;
};

struct PolyPressureEvent {
    int16_t channel;
    int16_t pitch;
    float pressure;
    int32_t noteId;
};

struct NoteExpressionValueEvent {
    uint32_t typeId;
    int32_t noteId;
    double value;
};

struct NoteExpressionTextEvent {
    uint32_t typeId;
    int32_t noteId;
    uint32_t textLen;
    const char16* text;
};

struct ChordEvent {
    int16_t root;
    int16_t bassNote;
    int16_t mask;
    uint16_t textLen;
    const char16* text;
};

struct ScaleEvent {
    int16_t root;
    int16_t mask;
    uint16_t textLen;
    const char16* text;
};

struct LegacyMIDICCOutEvent {
    // Unsigned, unlike its neighbours, so that numbers above the MIDI controllers fit, such as
    // `kPitchBend` with 129.
    uint8_t controlNumber;
    int8_t channel;
    int8_t value;
    int8_t value2;
};

struct Event {
    int32_t busIndex;
    int32_t sampleOffset;
    double ppqPosition;
    uint16_t flags;
    uint16_t type;
    // `type` names the member that holds. Check it before reading, and pass over types that you do
    // not handle. The pointers inside align the union to 8, which puts it at offset 24 although
    // `type` ends at 20.
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        NoteExpressionValueEvent noteExpressionValue;
        NoteExpressionTextEvent noteExpressionText;
        ChordEvent chord;
        ScaleEvent scale;
        LegacyMIDICCOutEvent midiCCOut;
    };
};

struct ParameterInfo {
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // 0 stands for a continuous parameter; otherwise there is one more state than steps. With 3
    // steps there are four states, and a normalized 0.5 falls on min(3, 0.5 * 4) = state 2.
    int32_t stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32_t flags;
};

struct UnitInfo {
    UnitID id;
    // Links the units into a tree. The root has the id `kRootUnitId` and names `kNoParentUnitId`
    // as its parent.
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo {
    ProgramListID id;
    String128 name;
    int32_t programCount;
};

struct ViewRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    // The right and bottom edges lie just outside, so 10 to 110 is 100 wide. Nothing is put in
    // order: swapped edges give a negative size.
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// A plain record in spite of its name: it has no method table and no reference count. `tag` is
// what `IContextMenuTarget::executeMenuItem` later receives.
struct IContextMenuItem {
    String128 name;
    int32_t tag;
    int32_t flags;
};

struct CommandInfo {
    String128 title;
    int32_t flags;
};

static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, email) == 320 &&
              offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, category) == 20 && offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, subCategories) == 120 && offsetof(PClassInfo2, vendor) == 248 &&
              offsetof(PClassInfo2, version) == 312 && offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, subCategories) == 184 && offsetof(PClassInfoW, sdkVersion) == 568);
static_assert(sizeof(BusInfo) == 276 && offsetof(BusInfo, name) == 12 && offsetof(BusInfo, busType) == 268 &&
              offsetof(BusInfo, flags) == 272);
static_assert(sizeof(RoutingInfo) == 12);
static_assert(sizeof(ProcessSetup) == 24 && offsetof(ProcessSetup, sampleRate) == 16);
// The four bytes after `numChannels` are padding, because the 64-bit flags need an offset
// divisible by 8. Packing the record would move them to 4.
static_assert(sizeof(AudioBusBuffers) == 24 && offsetof(AudioBusBuffers, silenceFlags) == 8 &&
              offsetof(AudioBusBuffers, channelBuffers32) == 16);
// Five 32-bit numbers end at 20 and the first pointer sits at 24; eight pointers of 8 bytes then
// make 80.
static_assert(sizeof(ProcessData) == 80 && offsetof(ProcessData, inputs) == 24 &&
              offsetof(ProcessData, inputParameterChanges) == 40 && offsetof(ProcessData, inputEvents) == 56 &&
              offsetof(ProcessData, processContext) == 72);
// Padding stands in two places: after `state`, so that `sampleRate` begins at 8, and after
// `samplesToNextClock`, which ends at 108 while the record is rounded up to 112.
static_assert(sizeof(ProcessContext) == 112 && offsetof(ProcessContext, sampleRate) == 8 &&
              offsetof(ProcessContext, continousTimeSamples) == 32 && offsetof(ProcessContext, tempo) == 72 &&
              offsetof(ProcessContext, timeSigNumerator) == 80 && offsetof(ProcessContext, chord) == 88 &&
              offsetof(ProcessContext, smpteOffsetSubframes) == 92 && offsetof(ProcessContext, frameRate) == 96 &&
              offsetof(ProcessContext, samplesToNextClock) == 104);
static_assert(sizeof(Chord) == 4 && sizeof(FrameRate) == 8);
// The largest member of the union, the note expression text, has 24 bytes; with the 24 before it
// that makes 48, the step from one event to the next in an array.
static_assert(sizeof(Event) == 48 && offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 &&
              offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24);
static_assert(sizeof(NoteOnEvent) == 20 && offsetof(NoteOnEvent, tuning) == 4 && offsetof(NoteOnEvent, noteId) == 16);
static_assert(sizeof(NoteOffEvent) == 16 && offsetof(NoteOffEvent, noteId) == 8 &&
              offsetof(NoteOffEvent, tuning) == 12);
static_assert(sizeof(DataEvent) == 16 && sizeof(PolyPressureEvent) == 12 && sizeof(NoteExpressionValueEvent) == 16);
static_assert(sizeof(NoteExpressionTextEvent) == 24 && offsetof(NoteExpressionTextEvent, text) == 16);
static_assert(sizeof(ChordEvent) == 16 && sizeof(ScaleEvent) == 16 && sizeof(LegacyMIDICCOutEvent) == 4);
// Each text takes 256 bytes, so the three end at 772. With `stepCount` the offset becomes 776,
// which already suits a double, and no padding is needed.
static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, shortTitle) == 260 &&
              offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
              offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, unitId) == 784 &&
              offsetof(ParameterInfo, flags) == 788);
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);
static_assert(sizeof(ViewRect) == 16);
static_assert(sizeof(IContextMenuItem) == 264 && offsetof(IContextMenuItem, tag) == 256);
static_assert(sizeof(CommandInfo) == 260 && offsetof(CommandInfo, flags) == 256);

// ---- Interfaces ----

class FUnknown {
public:
    // On success `obj` receives a pointer with a reference that the caller must release. An object
    // that implements several interfaces has a method table for each, so it must return the
    // pointer that belongs to `iid`, not simply its own address.
    virtual tresult queryInterface(const uint8_t* iid, void** obj) = 0;
    virtual uint32_t addRef() = 0;
    // Returns the count that is left; at zero the object destroys itself. Since the interfaces
    // have no virtual destructor, this is the way to let go of an object, not `delete`.
    virtual uint32_t release() = 0;
};

class IPluginBase : public FUnknown {
public:
    // Comes before other use of the object, and `terminate` before the last `release`. In the
    // method table these are slots 3 and 4, after the three of `FUnknown`.
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;
};

class IPluginFactory : public FUnknown {
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32_t countClasses() = 0;
    // Indexes run from 0 to `countClasses()` - 1.
    virtual tresult getClassInfo(int32_t index, PClassInfo* info) = 0;
    // Both ids are raw 16-byte arrays: the class to make and the interface wanted of it. The
    // reference in `obj` belongs to the caller.
    virtual tresult createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) = 0;
};

// Extends the older factory by adding a slot at the end, so a pointer to it also serves as an
// `IPluginFactory`. Ask for it with `queryInterface`, as a module may have just the older one.
class IPluginFactory2 : public IPluginFactory {
public:
    virtual tresult getClassInfo2(int32_t index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    virtual tresult getClassInfoUnicode(int32_t index, PClassInfoW* info) = 0;
    virtual tresult setHostContext(FUnknown* context) = 0;
};

class IBStream : public FUnknown {
public:
    // May deliver fewer bytes than were asked for, as at the end of the stream, so go by `numRead`
    // and not by the result code alone.
    virtual tresult read(void* buffer, int32_t numBytes, int32_t* numRead) = 0;
    virtual tresult write(void* buffer, int32_t numBytes, int32_t* numWritten) = 0;
    virtual tresult seek(int64_t pos, int32_t mode, int64_t* result) = 0;
    virtual tresult tell(int64_t* pos) = 0;
};

// Derives from `FUnknown` and not from `IBStream`; a stream that can also do this is found by
// `queryInterface`, not by a cast.
class ISizeableStream : public FUnknown {
public:
    virtual tresult getStreamSize(int64_t* size) = 0;
    virtual tresult setStreamSize(int64_t size) = 0;
};

class IComponent : public IPluginBase {
public:
    // Writes 16 bytes: the class id with which the factory makes the matching controller, when
    // that is an object of its own.
    virtual tresult getControllerClassId(uint8_t* cid) = 0;
    virtual tresult setIoMode(int32_t mode) = 0;
    virtual int32_t getBusCount(int32_t type, int32_t dir) = 0;
    virtual tresult getBusInfo(int32_t type, int32_t dir, int32_t index, BusInfo* bus) = 0;
    virtual tresult getRoutingInfo(RoutingInfo* in, RoutingInfo* out) = 0;
    virtual tresult activateBus(int32_t type, int32_t dir, int32_t index, TBool state) = 0;
    // Comes after `setupProcessing` when switched on. A new sample rate or block size needs the
    // component switched off first, as buffers are made for the active time.
    virtual tresult setActive(TBool state) = 0;
    virtual tresult setState(IBStream* stream) = 0;
    virtual tresult getState(IBStream* stream) = 0;
};

class IAudioProcessor : public FUnknown {
public:
    // A proposal: `ins` and `outs` hold one mask for each bus, `numIns` and `numOuts` of them.
    // When it is refused, `getBusArrangement` tells what the processor uses instead.
    virtual tresult setBusArrangements(SpeakerArrangement* ins, int32_t numIns, SpeakerArrangement* outs,
                                       int32_t numOuts) = 0;
    virtual tresult getBusArrangement(int32_t dir, int32_t index, SpeakerArrangement* arr) = 0;
    virtual tresult canProcessSampleSize(int32_t size) = 0;
    virtual uint32_t getLatencySamples() = 0;
    virtual tresult setupProcessing(ProcessSetup* setup) = 0;
    virtual tresult setProcessing(TBool state) = 0;
    // Called on the audio thread, block after block, so it must not wait or allocate memory.
    virtual tresult process(ProcessData* data) = 0;
    virtual uint32_t getTailSamples() = 0;
};

class IAudioPresentationLatency : public FUnknown {
public:
    virtual tresult setAudioPresentationLatencySamples(int32_t dir, int32_t busIndex, uint32_t latency) = 0;
};

class IProcessContextRequirements : public FUnknown {
public:
    // The answer has a numbering of its own; do not test it with the bits of
    // `ProcessContextStates`.
    virtual uint32_t getProcessContextRequirements() = 0;
};

class IComponentHandler;
class IPlugView;

class IEditController : public IPluginBase {
public:
    // Receives what `IComponent::getState` wrote, so that the controller can show the processor's
    // values. `setState` below is for the controller's own data.
    virtual tresult setComponentState(IBStream* stream) = 0;
    // Has the same name and parameters as the method in `IComponent`. One class that derives from
    // both would have a single function in both slots and could not tell the two states apart.
    virtual tresult setState(IBStream* stream) = 0;
    virtual tresult getState(IBStream* stream) = 0;
    virtual int32_t getParameterCount() = 0;
    virtual tresult getParameterInfo(int32_t index, ParameterInfo* info) = 0;
    // No size is passed, so `out` must have room for a whole `String128`, 128 units with the
    // closing zero.
    virtual tresult getParamStringByValue(ParamID id, ParamValue value, char16* out) = 0;
    virtual tresult getParamValueByString(ParamID id, char16* text, ParamValue* value) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue value) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plain) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    // Changes what the controller shows. The processor learns of a change by another way, through
    // `ProcessData::inputParameterChanges`.
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    // The view comes with a reference for the caller, or is null when there is none of that name.
    virtual IPlugView* createView(const char* name) = 0;
};

class IEditController2 : public FUnknown {
public:
    virtual tresult setKnobMode(int32_t mode) = 0;
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;
};

class IMidiMapping : public FUnknown {
public:
    // `ctrl` goes beyond the MIDI controllers 0 to 127: `kAfterTouch` and `kPitchBend` are asked
    // for in the same way.
    virtual tresult getMidiControllerAssignment(int32_t busIndex, int16_t channel, int16_t ctrl, ParamID* id) = 0;
};

class IMessage;

class IConnectionPoint : public FUnknown {
public:
    // Links one direction only. For messages both ways, each side is given the other, and
    // `disconnect` likewise.
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;
};

class IAttributeList : public FUnknown {
public:
    virtual tresult setInt(const char* id, int64_t value) = 0;
    virtual tresult getInt(const char* id, int64_t* value) = 0;
    virtual tresult setFloat(const char* id, double value) = 0;
    virtual tresult getFloat(const char* id, double* value) = 0;
    virtual tresult setString(const char* id, const char16* text) = 0;
    // The size counts bytes, not characters: a `String128` is passed as 256.
    virtual tresult getString(const char* id, char16* text, uint32_t sizeInBytes) = 0;
    virtual tresult setBinary(const char* id, const void* data, uint32_t size) = 0;
    // Hands out a pointer into the list instead of filling a buffer, so copy the data if it must
    // outlast the list.
    virtual tresult getBinary(const char* id, const void** data, uint32_t* size) = 0;
};

class IMessage : public FUnknown {
public:
    virtual const char* getMessageID() = 0;
    virtual void setMessageID(const char* id) = 0;
    // The list belongs to the message; the caller gets no reference to release.
    virtual IAttributeList* getAttributes() = 0;
};

class IUnitInfo : public FUnknown {
public:
    virtual int32_t getUnitCount() = 0;
    virtual tresult getUnitInfo(int32_t unitIndex, UnitInfo* info) = 0;
    virtual int32_t getProgramListCount() = 0;
    virtual tresult getProgramListInfo(int32_t listIndex, ProgramListInfo* info) = 0;
    virtual tresult getProgramName(ProgramListID listId, int32_t programIndex, char16* out) = 0;
    virtual tresult getProgramInfo(ProgramListID listId, int32_t programIndex, const char* attr, char16* out) = 0;
    virtual tresult hasProgramPitchNames(ProgramListID listId, int32_t programIndex) = 0;
    virtual tresult getProgramPitchName(ProgramListID listId, int32_t programIndex, int16_t pitch, char16* out) = 0;
    virtual UnitID getSelectedUnit() = 0;
    virtual tresult selectUnit(UnitID unitId) = 0;
    virtual tresult getUnitByBus(int32_t type, int32_t dir, int32_t busIndex, int32_t channel, UnitID* unitId) = 0;
    virtual tresult setUnitProgramData(int32_t listOrUnitId, int32_t programIndex, IBStream* stream) = 0;
};

class IProgramListData : public FUnknown {
public:
    virtual tresult programDataSupported(ProgramListID listId) = 0;
    virtual tresult getProgramData(ProgramListID listId, int32_t programIndex, IBStream* stream) = 0;
    virtual tresult setProgramData(ProgramListID listId, int32_t programIndex, IBStream* stream) = 0;
};

class IHostApplication : public FUnknown {
public:
    virtual tresult getName(char16* out) = 0;
    virtual tresult createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) = 0;
};

class IComponentHandler : public FUnknown {
public:
    // Opens a gesture, such as a mouse press on a knob. Then come calls of `performEdit`, and
    // `endEdit` closes it; automation is recorded by this bracket, so each beginning needs its
    // end.
    virtual tresult beginEdit(ParamID id) = 0;
    virtual tresult performEdit(ParamID id, ParamValue value) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32_t flags) = 0;
};

class IComponentHandler2 : public FUnknown {
public:
    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(const char* name) = 0;
    // Brackets edits of several parameters that the host should treat as one; `finishGroupEdit`
    // must follow.
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;
};

class IContextMenuTarget : public FUnknown {
public:
    virtual tresult executeMenuItem(int32_t tag) = 0;
};

class IContextMenu : public FUnknown {
public:
    virtual int32_t getItemCount() = 0;
    virtual tresult getItem(int32_t index, IContextMenuItem* item, IContextMenuTarget** target) = 0;
    // `target` is called back with the item's `tag` when the user picks it, so it must live as
    // long as the menu may be open.
    virtual tresult addItem(const IContextMenuItem* item, IContextMenuTarget* target) = 0;
    virtual tresult removeItem(const IContextMenuItem* item, IContextMenuTarget* target) = 0;
    virtual tresult popup(int32_t x, int32_t y) = 0;
};

class IComponentHandler3 : public FUnknown {
public:
    // The parameter is given by pointer so that null can ask for a general menu. The caller
    // releases the menu.
    virtual IContextMenu* createContextMenu(IPlugView* plugView, const ParamID* paramId) = 0;
};

class IUnitHandler : public FUnknown {
public:
    virtual tresult notifyUnitSelection(UnitID unitId) = 0;
    virtual tresult notifyProgramListChange(ProgramListID listId, int32_t programIndex) = 0;
};

class IPlugFrame;

class IPlugView : public FUnknown {
public:
    virtual tresult isPlatformTypeSupported(const char* type) = 0;
    // With the type `kPlatformTypeHWND`, `parent` is the window handle in which the view makes its
    // own window. `removed` must come before that parent is destroyed.
    virtual tresult attached(void* parent, const char* type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16_t keyCode, int16_t modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16_t keyCode, int16_t modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    // Yes is `kResultTrue`, which is 0, so compare the result instead of using it as a condition.
    virtual tresult canResize() = 0;
    // Reads the proposed rectangle and may overwrite it with the nearest one that the view
    // accepts.
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;
};

class IPlugFrame : public FUnknown {
public:
    // The plug-in asks here for a new size; the host resizes its window and then calls the view's
    // `onSize`.
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;
};

class IPlugViewContentScaleSupport : public FUnknown {
public:
    virtual tresult setContentScaleFactor(float factor) = 0;
};

class IParamValueQueue : public FUnknown {
public:
    virtual ParamID getParameterId() = 0;
    virtual int32_t getPointCount() = 0;
    // Points lie in order of their sample offsets, counted from the start of the block.
    virtual tresult getPoint(int32_t index, int32_t* sampleOffset, ParamValue* value) = 0;
    virtual tresult addPoint(int32_t sampleOffset, ParamValue value, int32_t* index) = 0;
};

class IParameterChanges : public FUnknown {
public:
    virtual int32_t getParameterCount() = 0;
    virtual IParamValueQueue* getParameterData(int32_t index) = 0;
    // Gives the queue of that parameter, making one if need be, and writes its place in the list
    // to `index`. The queue stays the property of the list.
    virtual IParamValueQueue* addParameterData(const ParamID* id, int32_t* index) = 0;
};

class IEventList : public FUnknown {
public:
    virtual int32_t getEventCount() = 0;
    virtual tresult getEvent(int32_t index, Event* e) = 0;
    virtual tresult addEvent(Event* e) = 0;
};

/// The host-command extension: a parameter's commands as a list that the plug-in shows in a menu of its own.
class ICommandList : public FUnknown {
public:
    virtual int32_t getCommandCount() = 0;
    virtual tresult getCommandInfo(int32_t index, CommandInfo* info) = 0;
    // Takes the position in the list, as `CommandInfo` carries no tag of its own.
    virtual tresult executeCommand(int32_t index) = 0;
};

class IHostCommandHandler : public FUnknown {
public:
    virtual ICommandList* createParamCommands(ParamID paramId) = 0;
    virtual tresult popupCommandMenu(ICommandList* commandList, int32_t x, int32_t y, IPlugView* view) = 0;
};

// The slot of a method in the table: the number of pointers before it.
static_assert(sizeof(void*) == 8);

// ---- Interface ids ----

inline constexpr TUID FUnknown_iid = TUID::FromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
// These values are fixed by the standard. A wrong digit still compiles, and shows itself only when
// `queryInterface` answers `kNoInterface`.
inline constexpr TUID IPluginBase_iid = TUID::FromWords(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
inline constexpr TUID IPluginFactory_iid = TUID::FromWords(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
inline constexpr TUID IPluginFactory2_iid = TUID::FromWords(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
inline constexpr TUID IPluginFactory3_iid = TUID::FromWords(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
inline constexpr TUID IComponent_iid = TUID::FromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
inline constexpr TUID IAudioProcessor_iid = TUID::FromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
inline constexpr TUID IAudioPresentationLatency_iid = TUID::FromWords(0x309ECE78, 0xEB7D4FAE, 0x8B2225D9, 0x09FD08B6);
inline constexpr TUID IProcessContextRequirements_iid = TUID::FromWords(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
inline constexpr TUID IEditController_iid = TUID::FromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
inline constexpr TUID IEditController2_iid = TUID::FromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
inline constexpr TUID IMidiMapping_iid = TUID::FromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
inline constexpr TUID IConnectionPoint_iid = TUID::FromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
inline constexpr TUID IMessage_iid = TUID::FromWords(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
inline constexpr TUID IAttributeList_iid = TUID::FromWords(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
inline constexpr TUID IUnitInfo_iid = TUID::FromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
inline constexpr TUID IProgramListData_iid = TUID::FromWords(0x8683B01F, 0x7B354F70, 0xA2651DEC, 0x353AF4FF);
inline constexpr TUID IBStream_iid = TUID::FromWords(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
inline constexpr TUID ISizeableStream_iid = TUID::FromWords(0x04F9549E, 0xE02F4E6E, 0x87E86A87, 0x47F4E17F);
inline constexpr TUID IHostApplication_iid = TUID::FromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
inline constexpr TUID IComponentHandler_iid = TUID::FromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
inline constexpr TUID IComponentHandler2_iid = TUID::FromWords(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
inline constexpr TUID IComponentHandler3_iid = TUID::FromWords(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);
inline constexpr TUID IUnitHandler_iid = TUID::FromWords(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
inline constexpr TUID IContextMenuTarget_iid = TUID::FromWords(0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D);
inline constexpr TUID IContextMenu_iid = TUID::FromWords(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);
inline constexpr TUID IPlugView_iid = TUID::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
inline constexpr TUID IPlugFrame_iid = TUID::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
inline constexpr TUID IPlugViewContentScaleSupport_iid =
    TUID::FromWords(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
inline constexpr TUID IParamValueQueue_iid = TUID::FromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
inline constexpr TUID IParameterChanges_iid = TUID::FromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
inline constexpr TUID IEventList_iid = TUID::FromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
inline constexpr TUID IHostCommandHandler_iid = TUID::FromWords(0xF92032CD, 0x7A84407C, 0xABE6F863, 0x058EA6C2);
inline constexpr TUID ICommandList_iid = TUID::FromWords(0xC5A687DB, 0x82F344E9, 0xB378254A, 0x47C4D712);

// Checks the byte order in `FromWords` at compile time with one byte from each reversed group and
// both ends of the plain half.
static_assert(IComponent_iid.Bytes[0] == 0x31 && IComponent_iid.Bytes[4] == 0xD5 && IComponent_iid.Bytes[6] == 0x01 &&
              IComponent_iid.Bytes[8] == 0x92 && IComponent_iid.Bytes[15] == 0x02);

// ---- Constants ----

enum MediaTypes : int32_t { kAudio = 0, kEvent = 1 };
// The records and methods take these values as plain `int32_t`; with the same underlying type the
// constants convert without a cast.
enum BusDirections : int32_t { kInput = 0, kOutput = 1 };
enum BusTypes : int32_t { kMain = 0, kAux = 1 };
enum BusFlags : uint32_t { kDefaultActive = 1, kIsControlVoltage = 2 };
enum ProcessModes : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes : int32_t { kSample32 = 0, kSample64 = 1 };

inline constexpr SpeakerArrangement kSpeakerL = 0x1, kSpeakerR = 0x2, kSpeakerM = 0x80000;
// One bit stands for one speaker, so the number of set bits is the number of channels. Mono is the
// speaker of its own with 0x80000, not the left one alone.
inline constexpr SpeakerArrangement kMono = kSpeakerM, kStereo = kSpeakerL | kSpeakerR;

enum ParameterFlags : int32_t {
    kCanAutomate = 0x1,
    kIsReadOnly = 0x2,
    kIsWrapAround = 0x4,
    kIsList = 0x8,
    kIsHidden = 0x10,
    kIsProgramChange = 0x8000,
    kIsBypass = 0x10000,
};
inline constexpr ParamID kNoParamId = 0xFFFFFFFF;
inline constexpr UnitID kRootUnitId = 0, kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// Bits that may be joined in one call of `IComponentHandler::restartComponent`.
enum RestartFlags : int32_t {
    kReloadComponent = 0x1,
    kIoChanged = 0x2,
    kParamValuesChanged = 0x4,
    kLatencyChanged = 0x8,
    kParamTitlesChanged = 0x10,
    kMidiCCAssignmentChanged = 0x20,
};

enum EventTypes : uint16_t {
    kNoteOnEvent = 0,
    kNoteOffEvent = 1,
    kDataEvent = 2,
    kPolyPressureEvent = 3,
    // The highest 16-bit value, far from the others; do not use the type as an index into a table.
    kLegacyMIDICCOutEvent = 65535,
};
enum EventFlags : uint16_t { kIsLive = 0x1 };

enum ControllerNumbers : int16_t { kCtrlVolume = 7, kAfterTouch = 128, kPitchBend = 129 };

enum ProcessContextStates : uint32_t {
    kPlaying = 0x2,
    kCycleActive = 0x4,
    kRecording = 0x8,
    kSystemTimeValid = 0x100,
    kProjectTimeMusicValid = 0x200,
    kTempoValid = 0x400,
    kBarPositionValid = 0x800,
    kCycleValid = 0x1000,
    kTimeSigValid = 0x2000,
    kSmpteValid = 0x4000,
    kClockValid = 0x8000,
    kContTimeValid = 0x20000,
    kChordValid = 0x40000,
};

enum SeekModes : int32_t { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

enum ContextMenuItemFlags : int32_t {
    kIsSeparator = 0x1,
    kIsDisabled = 0x2,
    kIsChecked = 0x4,
    kIsGroup = 0x8,
    // Made of two bits, 0xA, so it shares one with a disabled item. To recognise it, mask with the
    // constant and compare with the whole constant.
    kIsGroupStart = kIsGroup | kIsDisabled,
    // 0x11 shares its low bit with a plain separator, so test for the end of a group before
    // testing for a separator.
    kIsGroupEnd = 0x10 | kIsSeparator,
};

enum CommandFlags : int32_t { kCanExecute = 0x1, kCommandIsSeparator = 0x2, kCommandIsChecked = 0x4 };

// On Windows `kCommandKey` is the Ctrl key, and `kControlKey` is the Windows key.
enum KeyModifiers : int16_t { kShiftKey = 0x1, kAlternateKey = 0x2, kCommandKey = 0x4, kControlKey = 0x8 };

/// Virtual key codes of the view's key calls. Letters and digits are their character - 0x30 + VKEY_FIRST_ASCII.
enum VirtualKeyCodes : int16_t {
    KEY_BACK = 1,
    KEY_TAB,
    KEY_CLEAR,
    KEY_RETURN,
    KEY_PAUSE,
    KEY_ESCAPE,
    KEY_SPACE,
    KEY_NEXT,
    KEY_END,
    KEY_HOME,
    KEY_LEFT,
    KEY_UP,
    KEY_RIGHT,
    KEY_DOWN,
    KEY_PAGEUP,
    KEY_PAGEDOWN,
    KEY_SELECT,
    KEY_PRINT,
    KEY_ENTER,
    KEY_SNAPSHOT,
    KEY_INSERT,
    KEY_DELETE,
    KEY_HELP,
    KEY_NUMPAD0,
    // The explicit value leaves 24 to 33 for the ten digits of the number pad, counted up from
    // `KEY_NUMPAD0`.
    KEY_MULTIPLY = 34,
    KEY_ADD,
    KEY_SEPARATOR,
    KEY_SUBTRACT,
    KEY_DECIMAL,
    KEY_DIVIDE,
    KEY_F1,
    // F1 is 40, so F2 to F12 take 41 to 51 by adding to it. In the same way F13 is 65 and F24 is
    // 76, just before `KEY_SUPER`.
    KEY_NUMLOCK = 52,
    KEY_SCROLL,
    KEY_SHIFT,
    KEY_CONTROL,
    KEY_ALT,
    KEY_EQUALS,
    KEY_CONTEXTMENU,
    KEY_MEDIA_PLAY,
    KEY_MEDIA_STOP,
    KEY_MEDIA_PREV,
    KEY_MEDIA_NEXT,
    KEY_VOLUME_UP,
    KEY_VOLUME_DOWN,
    KEY_F13,
    KEY_SUPER = 77,
    // By the rule above, "0" (0x30) gives 128 and "A" (0x41) gives 17 + 128 = 145.
    VKEY_FIRST_ASCII = 128,
};

// Compared with `category` in the class records to tell processors from controllers. The longer of
// the two names has 26 characters and fits the 32 bytes there.
inline constexpr char kAudioModuleClass[] = "Audio Module Class";
inline constexpr char kComponentControllerClass[] = "Component Controller Class";
inline constexpr char kPlatformTypeHWND[] = "HWND";
// The name to pass to `IEditController::createView` for the plug-in's editor.
inline constexpr char kEditorViewName[] = "editor";

} // namespace kestrin::vst3
