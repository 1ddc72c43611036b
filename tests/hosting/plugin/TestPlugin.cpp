// A VST3 module of our own, for the paths of the host that the framework-built peers never take: a separate
// controller with units and program lists, program data, MIDI mapping, presentation latency, a view with a content
// scale, and modules that crash, lie or lack parts. TEST_VARIANT chooses which.

#include "Probe.h"
#include "tembrel/VST3Interfaces.h"

#include <thread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>

#if defined(_WIN32)
#define TEST_EXPORT extern "C" __declspec(dllexport)
#else
#define TEST_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// TEST_VARIANT is tested by #if in some places and by an ordinary if in others, so it must be
// defined as one of these numbers when the module is built.
#define VARIANT_FULL 0
#define VARIANT_CRASH 1
#define VARIANT_LIAR 2
#define VARIANT_SHELL 3
#define VARIANT_NO_CONTROLLER 4
#define VARIANT_THREAD_CRASH 5

using namespace kestrin::vst3;

namespace {

// One probe for the whole module, shared by the instances it makes. The methods below write to it
// and KestrinTestProbe hands it out.
TTestProbe Probe;

constexpr TUID ComponentId = TUID::FromWords(0x4B455354, 0x636F6D70, 0x11111111, 0x22222222);
// A class id of its own for the controller, which the component names in getControllerClassId and
// the factory then creates.
constexpr TUID ControllerId = TUID::FromWords(0x4B455354, 0x6374726C, 0x11111111, 0x22222222);
// ShellIds and ShellNames run in parallel: getClassInfo2 takes both at one index, so they must
// keep the same length and order.
constexpr TUID ShellIds[] = {TUID::FromWords(0x4B455354, 1, 2, 3), TUID::FromWords(0x4B455354, 4, 5, 6),
                             TUID::FromWords(0x4B455354, 7, 8, 9)};
constexpr const char* ShellNames[] = {"Gamma", "Alpha", "Beta"};

// The third parameter has two roles: the processor writes its meter value to this id, and the
// controller shows it as "Cutoff" and saves it in its state.
enum : ParamID { VolumeId = 100, ProgramId = 200, MeterId = 300 };
// Differs from the list's index, 0, so that a host mixing up index and id is found out.
constexpr ProgramListID ListId = 77;
constexpr UnitID ProgramUnit = 1;
constexpr const char16_t* ProgramNames[] = {u"Warm", u"Bright", u"Dark"};

void Copy(char* field, size_t size, const char* text) {
    // strncpy fills the rest with zeros but adds no terminator to a text that is too long, so the
    // last byte is set by hand. A field of 8 keeps at most 7 characters.
    std::strncpy(field, text, size - 1);
    field[size - 1] = 0;
}

template <size_t Size>
void Copy(char16_t (&field)[Size], const char16_t* text) {
    // Size comes from the array itself, so this takes real arrays and no pointers. The loop stops
    // one short of the end, which leaves at least one place for the zeros.
    size_t i = 0;
    for (; i + 1 < Size && text[i] != 0; ++i) field[i] = text[i];
    std::fill(field + i, field + Size, u'\0');
}

bool Is(const uint8_t* iid, const TUID& id) {
    return SameId(iid, id);
}

// Clears the caller's pointer as well, so that a refused query leaves nothing that could be used
// by mistake.
tresult Refuse(void** obj) {
    *obj = nullptr;
    return kNoInterface;
}

/// One interface that an object offers: the object seen as that interface, and the ids a query finds it by.
struct TOffer {
    // Must already be cast to the interface it is offered as. With several base classes each
    // interface has its own address in the object, and a void pointer can no longer be adjusted.
    void* Self;
    // Refers to a temporary array that lives until the end of the full expression with the braces.
    // An offer can be used during the call to Answer but not kept.
    std::initializer_list<TUID> Ids;
};

/// Reference counting shared by every object here, for all the interfaces it has, and the answer to a query from what
/// an object offers.
template <class... TInterfaces>
class TCounted : public TInterfaces... {
public:
    // One override serves the interfaces of the object together, so they share a single count.
    uint32_t addRef() override { return ++FRefs; }
    uint32_t release() override {
        // The count is taken into a local, as FRefs no longer exists after the delete.
        const uint32_t left = --FRefs;
        if (left == 0) delete this;
        return left;
    }

protected:
    // Protected, so that outside code cannot delete an object and has to go through release.
    virtual ~TCounted() = default;
    tresult Give(void* self, void** obj) {
        // The reference belongs to the caller, who must release it.
        addRef();
        *obj = self;
        return kResultOk;
    }
    /// Gives the first offer that answers to `iid`, counted, or refuses.
    tresult Answer(const uint8_t* iid, void** obj, std::initializer_list<TOffer> offers) {
        // The first match wins. FUnknown_iid stands in one offer of each object, so a query for it
        // gives the same pointer each time, which is how two interfaces are known to be of one
        // object.
        for (const TOffer& offer : offers)
            for (const TUID& id : offer.Ids)
                if (Is(iid, id)) return Give(offer.Self, obj);
        return Refuse(obj);
    }

private:
    // Starts at 1, which is the reference of whoever called new.
    std::atomic<uint32_t> FRefs{1};
};

/// Null, out of the optimiser's sight.
void* Nowhere() {
    // The pointer itself is volatile, so it is read anew at each call and the compiler cannot
    // conclude that it is null.
    static void* volatile nowhere = nullptr;
    return nowhere;
}

// ---- The view ----

class TView final : public TCounted<IPlugView, IPlugViewContentScaleSupport> {
public:
    tresult queryInterface(const uint8_t* iid, void** obj) override {
        return Answer(iid, obj,
                      {{static_cast<IPlugView*>(this), {FUnknown_iid, IPlugView_iid}},
                       {static_cast<IPlugViewContentScaleSupport*>(this), {IPlugViewContentScaleSupport_iid}}});
    }

    tresult setContentScaleFactor(float factor) override {
        Probe.ContentScale = factor;
        return kResultOk;
    }
    // Takes a window handle of Windows and no other kind of parent.
    tresult isPlatformTypeSupported(const char* type) override {
        return std::strcmp(type, kPlatformTypeHWND) == 0 ? kResultOk : kNotImplemented;
    }
    tresult attached(void*, const char*) override {
        ++Probe.Attached;
        // Asks for its size from inside attached, so the host must cope with resizeView before
        // attached has returned. This needs setFrame to have come first; without a frame no
        // request is made.
        if (FFrame != nullptr) {
            ViewRect wanted{0, 0, FSize.right, FSize.bottom};
            FFrame->resizeView(this, &wanted);
        }
        return kResultOk;
    }
    tresult removed() override {
        // Takes back the count from attached, so a view opened and closed leaves Attached at zero.
        --Probe.Attached;
        return kResultOk;
    }
    tresult onWheel(float distance) override {
        Probe.Wheel = distance;
        return kResultTrue;
    }
    tresult onKeyDown(char16 key, int16_t keyCode, int16_t modifiers) override {
        Probe.Key = key;
        Probe.KeyCode = keyCode;
        Probe.Modifiers = modifiers;
        // True tells the host that the key was used. onKeyUp answers false, so both answers can be
        // tested.
        return kResultTrue;
    }
    tresult onKeyUp(char16, int16_t, int16_t) override { return kResultFalse; }
    tresult getSize(ViewRect* size) override {
        *size = FSize;
        return kResultOk;
    }
    tresult onSize(ViewRect* size) override {
        // Keeps the size and drops the position: {10, 20, 210, 120} becomes {0, 0, 200, 100}.
        FSize = {0, 0, size->Width(), size->Height()};
        return kResultOk;
    }
    tresult onFocus(TBool) override { return kResultOk; }
    tresult setFrame(IPlugFrame* frame) override {
        // Kept without a reference, so the host must keep the frame alive or set another while the
        // view may use it.
        FFrame = frame;
        return kResultOk;
    }
    tresult canResize() override { return kResultTrue; }
    tresult checkSizeConstraint(ViewRect* rect) override {
        // The left and top edges stay where they are and the others move. A rectangle of 1000 by
        // 20 becomes 400 by 50.
        rect->right = rect->left + std::clamp(rect->Width(), 100, 400);
        rect->bottom = rect->top + std::clamp(rect->Height(), 50, 300);
        return kResultOk;
    }

private:
    ViewRect FSize{0, 0, 200, 100};
    IPlugFrame* FFrame = nullptr;
};

// ---- The controller ----

class TController final : public TCounted<IEditController, IUnitInfo, IMidiMapping, IConnectionPoint> {
public:
    tresult queryInterface(const uint8_t* iid, void** obj) override {
        return Answer(iid, obj,
                      {{static_cast<IEditController*>(this), {FUnknown_iid, IPluginBase_iid, IEditController_iid}},
                       {static_cast<IUnitInfo*>(this), {IUnitInfo_iid}},
                       {static_cast<IMidiMapping*>(this), {IMidiMapping_iid}},
                       {static_cast<IConnectionPoint*>(this), {IConnectionPoint_iid}}});
    }

    tresult initialize(FUnknown*) override { return kResultOk; }
    tresult terminate() override {
        // Gives back the reference from setComponentHandler. Setting the pointer to null makes a
        // second terminate harmless.
        if (FHandler != nullptr) FHandler->release();
        FHandler = nullptr;
        return kResultOk;
    }
    tresult setComponentState(IBStream* stream) override {
        // Counted before the read, so a state that is too short still counts as a call.
        ++Probe.ControllerComponentStates;
        double volume = 0;
        int32_t read = 0;
        stream->read(&volume, sizeof volume, &read);
        // Reads the 8-byte double that TComponent::getState writes. A shorter state leaves the
        // volume as it was.
        if (read == sizeof volume) FValues[0] = volume;
        return kResultOk;
    }
    tresult setState(IBStream* stream) override {
        ++Probe.ControllerStates;
        int32_t read = 0;
        stream->read(&FCutoff, sizeof FCutoff, &read);
        // The state holds a float and the parameter values are doubles, so the value is kept in
        // both forms.
        FValues[2] = FCutoff;
        return read == sizeof FCutoff ? kResultOk : kResultFalse;
    }
    tresult getState(IBStream* stream) override {
        int32_t written = 0;
        // Fetched from the parameter first, so that edits made through setParamNormalized are
        // saved and not the value of the last load.
        FCutoff = FValues[2];
        return stream->write(&FCutoff, sizeof FCutoff, &written);
    }
    int32_t getParameterCount() override { return 3; }
    tresult getParameterInfo(int32_t index, ParameterInfo* info) override {
        static constexpr const char16_t* Titles[] = {u"Volume", u"Program", u"Cutoff"};
        // The order here gives the indexes that the host uses, and it must agree with Slot, which
        // turns an id back into the same position.
        static constexpr ParamID Ids[] = {VolumeId, ProgramId, MeterId};
        if (index < 0 || index > 2) return kInvalidArgument;
        *info = {};
        info->id = Ids[index];
        Copy(info->title, Titles[index]);
        Copy(info->units, index == 0 ? u"dB" : u"");
        info->flags = index == 1 ? kIsProgramChange | kIsList : kCanAutomate;
        info->unitId = index == 1 ? ProgramUnit : kRootUnitId;
        // Two steps mean three values, 0 to 2, one for each program. Zero marks a continuous
        // parameter.
        info->stepCount = index == 1 ? 2 : 0;
        return kResultOk;
    }
    tresult getParamStringByValue(ParamID id, ParamValue value, char16* out) override {
        // Gives a text for the volume alone. For the others the host has to manage without one.
        if (id != VolumeId) return kResultFalse;
        // Rounds to a whole percent and writes three digits: 0.5 gives "050%" and 1 gives "100%".
        const int percent = static_cast<int>(value * 100 + 0.5);
        char16_t text[8] = {char16_t(u'0' + percent / 100 % 10), char16_t(u'0' + percent / 10 % 10),
                            char16_t(u'0' + percent % 10), u'%', 0};
        // Five characters: three digits, the percent sign and the terminator.
        std::copy_n(text, 5, out);
        return kResultOk;
    }
    tresult getParamValueByString(ParamID, char16*, ParamValue*) override { return kNotImplemented; }
    ParamValue normalizedParamToPlain(ParamID id, ParamValue value) override {
        // The program parameter runs over 0 to 2 in plain values, so program 1 is 0.5 normalised.
        // For the others both forms are equal.
        return id == ProgramId ? value * 2 : value;
    }
    ParamValue plainParamToNormalized(ParamID id, ParamValue plain) override {
        return id == ProgramId ? plain / 2 : plain;
    }
    ParamValue getParamNormalized(ParamID id) override { return FValues[Slot(id)]; }
    tresult setParamNormalized(ParamID id, ParamValue value) override {
        FValues[Slot(id)] = value;
        // The probe keeps its own copy, so a test can tell what the host has set from what the
        // controller held at the start.
        Probe.ParamSet[Slot(id)] = value;
        return kResultOk;
    }
    tresult setComponentHandler(IComponentHandler* handler) override {
        // The new handler is counted before the old one is released. In the other order, setting
        // the same handler again could destroy it in between.
        if (handler != nullptr) handler->addRef();
        if (FHandler != nullptr) FHandler->release();
        FHandler = handler;
        return kResultOk;
    }
    IPlugView* createView(const char* name) override {
        // The new view's first reference passes to the caller. Names other than the editor's give
        // null.
        return std::strcmp(name, kEditorViewName) == 0 ? new TView : nullptr;
    }

    // Units: the root, and a unit of its own for the program list, which stands second.
    int32_t getUnitCount() override { return 2; }
    tresult getUnitInfo(int32_t index, UnitInfo* info) override {
        if (index < 0 || index > 1) return kInvalidArgument;
        *info = {};
        // The program unit has index 1 while its list has index 0, so the host must match them by
        // programListId and not by position.
        info->id = index == 0 ? kRootUnitId : ProgramUnit;
        info->parentUnitId = index == 0 ? kNoParentUnitId : kRootUnitId;
        info->programListId = index == 0 ? kNoProgramListId : ListId;
        Copy(info->name, index == 0 ? u"Root" : u"Programs");
        return kResultOk;
    }
    int32_t getProgramListCount() override { return 1; }
    tresult getProgramListInfo(int32_t index, ProgramListInfo* info) override {
        if (index != 0) return kInvalidArgument;
        *info = {};
        info->id = ListId;
        info->programCount = 3;
        Copy(info->name, u"Factory");
        return kResultOk;
    }
    tresult getProgramName(ProgramListID list, int32_t program, char16* out) override {
        // The index is checked before it is used on ProgramNames, which has three entries.
        if (list != ListId || program < 0 || program > 2) return kInvalidArgument;
        // Clears the 128 characters of the field, so the copy below needs no terminator of its
        // own.
        for (int i = 0; i < 128; ++i) out[i] = 0;
        for (int i = 0; ProgramNames[program][i] != 0; ++i) out[i] = ProgramNames[program][i];
        return kResultOk;
    }
    tresult getProgramInfo(ProgramListID, int32_t, const char*, char16*) override { return kNotImplemented; }
    tresult hasProgramPitchNames(ProgramListID, int32_t) override { return kResultFalse; }
    tresult getProgramPitchName(ProgramListID, int32_t, int16_t, char16*) override { return kResultFalse; }
    UnitID getSelectedUnit() override { return kRootUnitId; }
    tresult selectUnit(UnitID) override { return kResultOk; }
    tresult getUnitByBus(int32_t, int32_t, int32_t, int32_t, UnitID*) override { return kResultFalse; }
    tresult setUnitProgramData(int32_t, int32_t program, IBStream*) override {
        // Keeps the number alone and leaves the data unread.
        Probe.UnitProgramData = program;
        return kResultOk;
    }

    tresult getMidiControllerAssignment(int32_t bus, int16_t, int16_t controller, ParamID* id) override {
        // Maps the volume controller and the pitch bend on the first bus, for any channel. The
        // rest is answered with false, which means no mapping.
        if (bus != 0 || (controller != kCtrlVolume && controller != kPitchBend)) return kResultFalse;
        *id = controller == kCtrlVolume ? ParamID{VolumeId} : ParamID{MeterId};
        return kResultOk;
    }

    tresult connect(IConnectionPoint*) override {
        // The component counts in the same field, so a fully connected pair gives 2.
        ++Probe.Connected;
        return kResultOk;
    }
    tresult disconnect(IConnectionPoint*) override {
        --Probe.Connected;
        return kResultOk;
    }
    tresult notify(IMessage*) override { return kResultOk; }

    IComponentHandler* Handler() const { return FHandler; }

private:
    // An id that is neither the volume nor the program falls into slot 2, so the result is a valid
    // index whatever is asked.
    static int Slot(ParamID id) { return id == VolumeId ? 0 : id == ProgramId ? 1 : 2; }

    double FValues[3] = {0.5, 0, 0.25};
    float FCutoff = 0.25f;
    IComponentHandler* FHandler = nullptr;
};

// ---- The component ----

class TComponent final
    : public TCounted<IComponent, IAudioProcessor, IConnectionPoint, IProgramListData, IAudioPresentationLatency> {
public:
    tresult queryInterface(const uint8_t* iid, void** obj) override {
        return Answer(iid, obj,
                      {{static_cast<IComponent*>(this), {FUnknown_iid, IPluginBase_iid, IComponent_iid}},
                       {static_cast<IAudioProcessor*>(this), {IAudioProcessor_iid}},
                       {static_cast<IConnectionPoint*>(this), {IConnectionPoint_iid}},
                       {static_cast<IProgramListData*>(this), {IProgramListData_iid}},
                       {static_cast<IAudioPresentationLatency*>(this), {IAudioPresentationLatency_iid}}});
    }

    tresult initialize(FUnknown* context) override {
#if TEST_VARIANT == VARIANT_CRASH
        volatile int* nowhere = nullptr;
        *nowhere = context != nullptr;
#endif
        // Kept without a reference, for RestartFromInside and for the tests, so it is good only
        // while the host's object lives.
        Probe.Host = context;
        ++Probe.Initialized;
        return kResultOk;
    }
    tresult terminate() override {
        ++Probe.Terminated;
        return kResultOk;
    }
    tresult getControllerClassId(uint8_t* cid) override {
        // An ordinary if, so the code after it is compiled in each variant.
        if (TEST_VARIANT == VARIANT_NO_CONTROLLER) return kNotImplemented;
        std::memcpy(cid, ControllerId.Bytes, 16);
        return kResultOk;
    }
    tresult setIoMode(int32_t) override {
        return kNotImplemented;
    }
    int32_t getBusCount(int32_t type, int32_t dir) override {
        if (type == kEvent) return dir == kInput ? 1 : 0;
        // One audio input and three outputs are claimed, of which getBusInfo describes two.
        return dir == kInput ? 1 : 3;
    }
    tresult getBusInfo(int32_t type, int32_t dir, int32_t index, BusInfo* bus) override {
        // The second output bus cannot be described, so the third takes its place.
        if (type == kAudio && dir == kOutput && index == 1) return kInternalError;
        *bus = {};
        bus->mediaType = type;
        bus->direction = dir;
        // The mono aux bus is output 2; the other audio buses are stereo.
        bus->channelCount = type == kEvent ? 1 : dir == kOutput && index == 2 ? 1 : 2;
        bus->busType = index == 0 ? kMain : kAux;
        // Only the first bus starts active, and the host has to switch the others on itself.
        bus->flags = index == 0 ? uint32_t{kDefaultActive} : 0u;
        Copy(bus->name, type == kEvent ? u"Notes" : index == 0 ? u"Main" : u"Aux Mono");
        return kResultOk;
    }
    tresult getRoutingInfo(RoutingInfo*, RoutingInfo*) override {
        return kNotImplemented;
    }
    tresult activateBus(int32_t, int32_t, int32_t, TBool) override {
        return kResultOk;
    }
    tresult setActive(TBool state) override {
        // Counts switching on and off alike, so an off and on around a change of set-up adds 2.
        ++Probe.ActiveChanges;
#if TEST_VARIANT == VARIANT_THREAD_CRASH
        // A fault on a thread of its own, where no call of the host's can catch it.
        if (state) std::thread([] { *static_cast<volatile int*>(nullptr) = 1; }).detach();
#else
        (void)state;
#endif
        return kResultOk;
    }
    tresult setState(IBStream* stream) override {
        // Counted before the read, so the tests see that the state was handed over even when it is
        // too short.
        ++Probe.ComponentStates;
        double volume = 0;
        int32_t read = 0;
        stream->read(&volume, sizeof volume, &read);
        // FVolume changes only after a full read, so a refused state leaves the old volume in
        // force.
        if (read != sizeof volume) return kResultFalse;
        FVolume = volume;
        return kResultOk;
    }
    tresult getState(IBStream* stream) override {
        int32_t written = 0;
        // Eight bytes, which the controller's setComponentState reads as well. The two must change
        // together.
        return stream->write(&FVolume, sizeof FVolume, &written);
    }

    tresult setBusArrangements(SpeakerArrangement*, int32_t, SpeakerArrangement*, int32_t) override {
        return kResultOk;
    }
    tresult getBusArrangement(int32_t, int32_t, SpeakerArrangement* arrangement) override {
        *arrangement = kStereo;
        return kResultOk;
    }
    tresult canProcessSampleSize(int32_t size) override {
        // Offers 32-bit samples alone, and Process relies on this when it uses channelBuffers32.
        return size == kSample32 ? kResultOk : kResultFalse;
    }
    uint32_t getLatencySamples() override {
        return 32;
    }
    tresult setupProcessing(ProcessSetup* setup) override {
        ++Probe.ProcessSetups;
        // Copied before the answer, so the probe also shows a set-up that was refused.
        Probe.LastSetup = *setup;
        // Written as greater than zero, so that zero, a negative rate and a NaN are refused alike.
        return setup->sampleRate > 0 ? kResultOk : kInvalidArgument;
    }
    tresult setProcessing(TBool) override {
        return kResultOk;
    }
    tresult process(ProcessData* data) override {
        Probe.InProcess = 1;
        // The work sits in a method of its own so that its return leads back here and the flag is
        // cleared. If the block crashes, the flag stays at 1.
        const tresult answer = Process(data);
        Probe.InProcess = 0;
        return answer;
    }

    tresult Process(ProcessData* data) {
        ++Probe.Blocks;
        Probe.LastFrames = data->numSamples;
        // Copied by value, as the host's context need not outlive the call. Without one, the probe
        // keeps that of an earlier block.
        if (data->processContext != nullptr) Probe.Context = *data->processContext;
        Probe.InputSilence = data->numInputs > 0 ? data->inputs[0].silenceFlags : 0;
        // Comes before the audio, so a new volume applies to the whole block and not from its
        // offset on.
        ReadChanges(data->inputParameterChanges);
        ReadEvents(data);
        if (data->outputParameterChanges != nullptr) {
            int32_t index = 0;
            // A named constant, because addParameterData takes the id by pointer and an enumerator
            // has no address.
            const ParamID meter = MeterId;
            if (IParamValueQueue* queue = data->outputParameterChanges->addParameterData(&meter, &index))
                queue->addPoint(data->numSamples - 1, (Probe.Blocks % 100) / 100.0, &index);
        }
        // Fills the main output alone and leaves the aux bus untouched. Output channel c takes
        // input channel c, so the main input needs at least as many channels as the main output.
        if (data->numOutputs > 0 && data->numInputs > 0)
            for (int32_t c = 0; c < data->outputs[0].numChannels; ++c)
                for (int32_t i = 0; i < data->numSamples; ++i)
                    data->outputs[0].channelBuffers32[c][i] =
                        data->inputs[0].channelBuffers32[c][i] * static_cast<float>(FVolume);
        return kResultOk;
    }
    uint32_t getTailSamples() override {
        return 0;
    }

    tresult connect(IConnectionPoint*) override {
        ++Probe.Connected;
        return kResultOk;
    }
    tresult disconnect(IConnectionPoint*) override {
        --Probe.Connected;
        return kResultOk;
    }
    tresult notify(IMessage*) override {
        return kResultOk;
    }

    tresult programDataSupported(ProgramListID list) override {
        return list == ListId ? kResultOk : kResultFalse;
    }
    tresult getProgramData(ProgramListID, int32_t program, IBStream* stream) override {
        // The data of a program is just its number in 4 bytes, enough to see that the right one
        // was asked for.
        int32_t written = 0;
        return stream->write(&program, sizeof program, &written);
    }
    tresult setProgramData(ProgramListID, int32_t, IBStream*) override {
        return kResultOk;
    }

    // The bus index is ignored, so the last call for a direction is the one the probe keeps.
    tresult setAudioPresentationLatencySamples(int32_t dir, int32_t, uint32_t latency) override {
        (dir == kInput ? Probe.LatencyIn : Probe.LatencyOut) = latency;
        return kResultOk;
    }

private:
    void ReadChanges(IParameterChanges* changes) {
        // No list counts as no changes. The loop is then skipped, and the probe keeps the id and
        // value of an earlier block.
        Probe.InputChanges = changes != nullptr ? changes->getParameterCount() : 0;
        for (int32_t i = 0; i < Probe.InputChanges; ++i) {
            IParamValueQueue* queue = changes->getParameterData(i);
            // The last point of a queue is its final value in the block. With several queues the
            // probe ends up with the last one, while the volume is taken from its own queue.
            const int32_t last = queue->getPointCount() - 1;
            queue->getPoint(last, &Probe.ChangedOffset, &Probe.ChangedValue);
            Probe.ChangedId = queue->getParameterId();
            if (Probe.ChangedId == VolumeId) FVolume = Probe.ChangedValue;
            // A volume of exactly 1/8 is the test's way of making the block crash.
            if (Probe.ChangedId == VolumeId && Probe.ChangedValue == 0.125) *static_cast<volatile int*>(Nowhere()) = 1;
            // A full meter asks the host, from inside the block, to read the buses again.
            if (Probe.ChangedId == MeterId && Probe.ChangedValue == 1.0) RestartFromInside(kIoChanged);
        }
    }
    static void RestartFromInside(int32_t flags) {
        // Asks the host object given to initialize for the handler, as setComponentHandler goes to
        // the controller and not to the component.
        IComponentHandler* handler = nullptr;
        if (Probe.Host == nullptr ||
            Probe.Host->queryInterface(IComponentHandler_iid.Bytes, reinterpret_cast<void**>(&handler)) != kResultOk)
            return;
        handler->restartComponent(flags);
        // The query counted a reference, which ends here.
        handler->release();
    }
    void ReadEvents(ProcessData* data) {
        Probe.Events = data->inputEvents != nullptr ? data->inputEvents->getEventCount() : 0;
        for (int32_t i = 0; i < Probe.Events; ++i) {
            Event e{};
            data->inputEvents->getEvent(i, &e);
            // With no events FirstEvent keeps the note of an earlier block, so a test must look at
            // Events first.
            if (i == 0) Probe.FirstEvent = e;
            // Echoes the event unchanged, so the host can be tested on output events without a
            // second plug-in.
            if (data->outputEvents != nullptr) data->outputEvents->addEvent(&e);
        }
    }

    double FVolume = 0.5;
};

// ---- The factory ----

class TFactory final : public TCounted<IPluginFactory2> {
public:
    tresult queryInterface(const uint8_t* iid, void** obj) override {
        return Answer(iid, obj,
                      {{static_cast<IPluginFactory2*>(this), {FUnknown_iid, IPluginFactory_iid, IPluginFactory2_iid}}});
    }
    tresult getFactoryInfo(PFactoryInfo* info) override {
        *info = {};
        Copy(info->vendor, sizeof info->vendor, "Kestrin/Tests");
        Copy(info->url, sizeof info->url, "urn:kestrin:tests");
        Copy(info->email, sizeof info->email, "tests@kestrin.invalid");
        info->flags = 16;
        return kResultOk;
    }
    int32_t countClasses() override {
        if (TEST_VARIANT == VARIANT_SHELL) return 3;
        if (TEST_VARIANT == VARIANT_LIAR) return 3; // It has one.
        return 2;
    }
    tresult getClassInfo(int32_t index, PClassInfo* info) override {
        // The older form is cut from the newer one, so the class table stands in one place.
        PClassInfo2 full{};
        const tresult answer = getClassInfo2(index, &full);
        if (answer != kResultOk) return answer;
        *info = {};
        // PClassInfo has the same fields as the start of PClassInfo2, so copying its size takes
        // exactly the shared part.
        std::memcpy(info, &full, sizeof *info);
        return kResultOk;
    }
    tresult getClassInfo2(int32_t index, PClassInfo2* info) override {
        *info = {};
        info->cardinality = 0x7FFFFFFF;
        Copy(info->sdkVersion, sizeof info->sdkVersion, "VST 3.7.14");
        Copy(info->version, sizeof info->version, "1.0.0");
#if TEST_VARIANT == VARIANT_SHELL
        if (index < 0 || index > 2) return kInvalidArgument;
        std::memcpy(info->cid, ShellIds[index].Bytes, 16);
        Copy(info->category, sizeof info->category, kAudioModuleClass);
        Copy(info->name, sizeof info->name, ShellNames[index]);
        Copy(info->subCategories, sizeof info->subCategories, "Fx|Instrument");
        return kResultOk;
#else
        // The liar's table has one class, and it believes its own count.
        static const char* const Names[] = {"Test Synth", nullptr};
        if (TEST_VARIANT == VARIANT_LIAR) {
            // This variant makes no check of the index: 0 finds the name and 1 the null entry that
            // ends the table.
            Copy(info->name, sizeof info->name, Names[index]);
            std::memcpy(info->cid, ComponentId.Bytes, 16);
            Copy(info->category, sizeof info->category, kAudioModuleClass);
            return kResultOk;
        }
        if (index == 0) {
            std::memcpy(info->cid, ComponentId.Bytes, 16);
            Copy(info->category, sizeof info->category, kAudioModuleClass);
            Copy(info->name, sizeof info->name, "Test Synth");
            Copy(info->subCategories, sizeof info->subCategories, "Instrument|Synth");
            return kResultOk;
        }
        // Both halves are listed, but the controller has a category of its own, so a host looking
        // for plug-ins finds one.
        if (index == 1) {
            std::memcpy(info->cid, ControllerId.Bytes, 16);
            Copy(info->category, sizeof info->category, kComponentControllerClass);
            Copy(info->name, sizeof info->name, "Test Synth Controller");
            return kResultOk;
        }
        return kInvalidArgument;
#endif
    }
    tresult createInstance(const uint8_t* cid, const uint8_t* iid, void** obj) override {
        *obj = nullptr;
        FUnknown* made = nullptr;
        bool component = Is(cid, ComponentId);
        // The shell's classes share one implementation and differ in id and name. The ids count
        // only in the shell variant.
        for (const TUID& id : ShellIds) component = component || (TEST_VARIANT == VARIANT_SHELL && Is(cid, id));
        if (component)
            made = static_cast<IComponent*>(new TComponent);
        else if (Is(cid, ControllerId) && TEST_VARIANT != VARIANT_NO_CONTROLLER)
            made = static_cast<IEditController*>(new TController);
        if (made == nullptr) return kResultFalse;
        // The query adds the caller's reference and the release drops the one from new. If the
        // interface is refused, that release destroys the object and the caller's pointer stays
        // null.
        const tresult answer = made->queryInterface(iid, obj);
        made->release();
        return answer;
    }
};

} // namespace

TEST_EXPORT IPluginFactory* GetPluginFactory() {
    // Each call makes a factory with one reference, which the caller must release.
    return new TFactory;
}

TEST_EXPORT bool InitDll() {
    return true;
}

TEST_EXPORT bool ExitDll() {
    return true;
}

TEST_EXPORT TTestProbe* KestrinTestProbe() {
    // Points into the module's own data, so it is good only while the module stays loaded. The C
    // linkage keeps the name plain for a lookup by name.
    return &Probe;
}
