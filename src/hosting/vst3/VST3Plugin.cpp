/*
 * Loads a VST3 module through the services library and drives the objects made from it: component,
 * controller, processor and optional interfaces. Construction makes the host's callback objects,
 * loads the plug-in, then reads its parameters, buses, latency and programs into members that the
 * lookups use. A module with several classes, opened without a class id, becomes a shell that only
 * lists them and keeps no module. Changes of rate, block size or flags pass through
 * SetupProcessing, which stops and restarts an active plug-in. Unload takes everything down with
 * the module last, and may be repeated, since released members are null.
 */
#include "hosting/vst3/VST3Plugin.h"

#include "base/ServicesLibrary.h"
#include "hosting/CrashGuard.h"
#include "hosting/formats/VST3Format.h"
#include "hosting/hooks/DllHooks.h"
#include "hosting/model/ShellPlugins.h"
#include "hosting/vst3/ContextMenus.h"
#include "hosting/vst3/Texts.h"
#include "hosting/vst3/VST3Editor.h"
#include "tembrel/TembrelVST3.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

using namespace vst3;

namespace {

template <class TInterface>
bool Query(FUnknown* object, const TUID& iid, TRef<TInterface>& result, const char* what) {
    // The old reference goes first, so a failed query leaves no earlier interface behind. Success
    // needs both kResultOk and a delivered pointer; a null object fails without a call.
    result.Reset();
    if (object == nullptr) return false;
    const tresult answer = PluginCall(what, [&] { return object->queryInterface(iid.Bytes, result.Out()); });
    if (answer != kResultOk) result.Reset();
    return static_cast<bool>(result);
}

/// Releases the module object, whose unloading runs the module's own code.
void ReleaseModule(IVST3Module*& module) {
    // The caller's pointer is cleared before Release runs, so even a crash in there cannot lead to
    // a second release. That lets LoadSteps, Unload and the destructor each call this on the same
    // member.
    if (IVST3Module* gone = std::exchange(module, nullptr)) CallGuarded([gone] { gone->Release(); });
}

} // namespace

TVST3Plugin::TVST3Plugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup)
    : TBaseAudioPlugin(host, info, setup) {
    Log(u"TVST3Plugin.Create", lcTrace, +1, false);
    // These objects must exist before LoadPlugin, which hands the application to the component and
    // the handler to the controller. One reference to each is held here until the destructor
    // releases it.
    FHostApplication = new TVST3HostInstance(*this);
    FComponentHandler = new TVST3ComponentHandler(*this);
    FComponentHandler3 = new TVST3ComponentHandler3(*this);
    FUnitHandler = new TVST3UnitHandler(*this);
    FHostCommandHandler = new TPresonusHostCommandHandler(*this);
    FLoaded = LoadPlugin(info, setup);
    // After a failed load this only clears the capabilities. For a shell it finds neither
    // component nor controller, so the parameter and bus lists come out empty.
    ReloadInfo();
    Log(u"Finished (TVST3Plugin.Create)", lcTrace, -1, false);
}

TVST3Plugin::~TVST3Plugin() {
    Log(u"TVST3Plugin.Destroy", lcTrace, +1, false);
    // Unloading precedes the detaching below, because a plug-in may still call the host's objects
    // while its views close and its parts terminate.
    Unload(true);
    // The hosted plug-in may keep the host's objects for longer; from now on they answer without the plug-in.
    FHostApplication->Detach();
    FComponentHandler->Detach();
    FUnitHandler->Detach();
    FComponentHandler3->Detach();
    FHostCommandHandler->Detach();
    FHostApplication->release();
    FComponentHandler->release();
    FComponentHandler3->release();
    FUnitHandler->release();
    FHostCommandHandler->release();
    // Unload has released the module by now, so this finds null and does nothing.
    ReleaseModule(FModule);
    // Unload let the editors' views go while the module was loaded, so destroying the editors
    // calls no view whose code is gone.
    FreeEditors();
    // Said while the host still lives: an owned stand-in host goes with the base.
    Log(u"Finished (TVST3Plugin.Destroy)", lcTrace, -1, false);
}

void* TVST3Plugin::CodeModule() const {
    // The factory's table of functions lies in the plug-in's own library.
    if (!FModule || !FModule->Factory) return nullptr;
    // The object begins with the pointer to that table, so one pointer read from its start gives
    // the address to look up. The object's own address would not do, as it may lie on the heap.
    return ModuleOfAddress(*reinterpret_cast<void* const*>(FModule->Factory));
}

bool TVST3Plugin::LoadPlugin(const TAudioPluginInfo* info, const TAudioPluginSetup& setup) {
    if (info == nullptr) return false;
    Log(u"TVST3Plugin.LoadPlugin", lcTrace, +1, false);
    // Stored before anything is opened, since later steps read the members: ReadClasses and
    // LoadSteps use FInfo, and SetupProcessing uses the rate and the block size.
    FInfo = *info;
    FSampleRate = setup.SampleRate;
    FMaxBlockSize = setup.MaxBlockSize;
    FTempo = setup.Tempo;
    FTimeBase = setup.TimeBase;

    IVST3Module* (*create)(const char16_t*) = nullptr;
    if (!ServicesLibrary().Bind(create, "CreateVST3Instance")) {
        Log(u"The services library is missing, or cannot open VST3 modules", lcProblem, 0, false);
        return false;
    }
    const TString file = InfoText(FInfo.FileName);
    if (!CallGuarded([&] { FModule = create(file.c_str()); })) {
        Log(u"EXCEPTION! \"the plug-in crashed while its module started (" + FromUTF8(LastFaultText()) + u")\"",
            lcTrace, 0, false);
        FModule = nullptr;
        return false;
    }
    if (FModule == nullptr) {
        Log(u"The VST3 module \"" + file + u"\" could not be opened", lcProblem, 0, false);
        return false;
    }
    if (FModule->Factory == nullptr) {
        Log(u"The VST3 module \"" + file + u"\" has no factory", lcProblem, 0, false);
        ReleaseModule(FModule);
        return false;
    }

    bool loaded = false;
    try {
        // LoadSteps cleans up before it returns false, so only an exception needs an Unload here.
        // A shell returns at once, as it has no processor to set up and no controller to report
        // changes.
        loaded = LoadSteps();
        if (loaded && FIsShell) return true;
    } catch (const std::exception& error) {
        Unload(true);
        Log(u"EXCEPTION! \"" + FromUTF8(error.what()) + u"\"", lcTrace, 0, false);
        Log(u"Finished early 5", lcTrace, -1, false);
        return false;
    }
    if (loaded) {
        SetupProcessing();
        // Reached only by a plug-in that is loaded and set up, not by a shell or a failed load.
        FComponentHandler->Enable();
        Log(u"Finished (TVST3Plugin.LoadPlugin)", lcTrace, -1, false);
    }
    return loaded;
}

void TVST3Plugin::ReadClasses() {
    FShellPlugins->Clear();
    FIsShell = false;
    std::vector<TPluginFileInfo> classes;
    EnumerateFactoryClasses(*FModule->Factory, InfoText(FInfo.FileName), classes, true,
                            [this](TStringView text) { Log(text, lcProblem, 0, false); });
    // Without an id, a single class is taken as the wanted one, while several make a shell: three
    // classes give three entries in FShellPlugins and no choice. With no classes the id stays zero
    // and LoadSteps goes on to ask the factory for it.
    if (FInfo.ClassId.IsZero()) {
        if (classes.size() == 1) {
            FInfo.ClassId = classes[0].ClassId;
            FInfo.Kind = classes[0].Kind;
            FName = classes[0].Name;
        } else if (classes.size() > 1) {
            for (const TPluginFileInfo& c : classes) FShellPlugins->Add(c.Name, c.Kind, 0, c.ClassId, 0, 0);
            FIsShell = true;
        }
    } else {
        // A given id only looks up the name and kind. An id that is not in the list keeps the kind
        // from the caller's info, and the factory decides later whether it can make the class.
        const auto chosen = std::find_if(classes.begin(), classes.end(),
                                         [&](const TPluginFileInfo& c) { return c.ClassId == FInfo.ClassId; });
        if (chosen != classes.end()) {
            FName = chosen->Name;
            FInfo.Kind = chosen->Kind;
        }
    }
}

bool TVST3Plugin::LoadSteps() {
    IPluginFactory& factory = *FModule->Factory;
    ReadClasses();
    if (FIsShell) {
        // A shell needs only the list that ReadClasses filled. The factory reference above is dead
        // once the module goes, so the method must return without touching it.
        ReleaseModule(FModule);
        Log(u"Finished early 1", lcTrace, -1, false);
        return true;
    }

    FVendor.clear();
    FVendorUrl.clear();
    FVendorEmail.clear();
    PFactoryInfo factoryInfo{};
    if (PluginCall("IPluginFactory::getFactoryInfo", [&] { return factory.getFactoryInfo(&factoryInfo); }) ==
        kResultOk) {
        FVendor = ByteFieldText(factoryInfo.vendor);
        FVendorUrl = ByteFieldText(factoryInfo.url);
        FVendorEmail = ByteFieldText(factoryInfo.email);
    }

    FSubCategories.clear();
    FSdkVersion.clear();
    if (IPluginFactory2* second = FModule->Factory2) {
        // The class is found by its id in the basic record, and the same index then fetches the
        // longer record from the second interface. Other classes are skipped, and a failing
        // getClassInfo ends the search. Without the second interface both texts stay empty.
        const int32_t count = FactoryClassCount(factory, {});
        for (int32_t index = 0; index < count; ++index) {
            PClassInfo info{};
            PClassInfo2 info2{};
            if (PluginCall("IPluginFactory::getClassInfo", [&] { return factory.getClassInfo(index, &info); }) !=
                kResultOk)
                break;
            if (TUID::From(info.cid) != FInfo.ClassId) continue;
            if (PluginCall("IPluginFactory2::getClassInfo2", [&] { return second->getClassInfo2(index, &info2); }) ==
                kResultOk) {
                FSubCategories = ByteFieldText(info2.subCategories);
                FSdkVersion = ByteFieldText(info2.sdkVersion);
            }
        }
    }

    const tresult created = PluginCall("IPluginFactory::createInstance", [&] {
        return factory.createInstance(FInfo.ClassId.Bytes, IComponent_iid.Bytes, FComponent.Out());
    });
    // Nothing but the module exists at this point, so releasing it is the whole clean-up.
    if (created != kResultOk || !FComponent) {
        FComponent.Reset();
        ReleaseModule(FModule);
        Log(u"The module does not make the class's component", lcProblem, 0, false);
        Log(u"Finished early 2", lcTrace, -1, false);
        return false;
    }
    if (PluginCall("IComponent::initialize", [&] { return FComponent->initialize(FHostApplication); }) != kResultOk) {
        // The component never finished its initialization, so it is released without terminate.
        // The later failures pass true, because by then it is initialized and has to be
        // terminated.
        Unload(false);
        Log(u"The component does not initialize", lcProblem, 0, false);
        Log(u"Finished early 3", lcTrace, -1, false);
        return false;
    }
    if (!MakeController()) {
        Unload(true);
        Log(u"The plug-in has no edit controller", lcProblem, 0, false);
        Log(u"Finished early 3", lcTrace, -1, false);
        return false;
    }
    if (!Query(FComponent.Get(), IAudioProcessor_iid, FProcessor, "IComponent::queryInterface")) {
        Unload(true);
        Log(u"The component is no audio processor", lcProblem, 0, false);
        Log(u"Finished early 4", lcTrace, -1, false);
        return false;
    }
    PluginCall("IEditController::setComponentHandler",
               [&] { return FController->setComponentHandler(FComponentHandler); });
    QueryExtras();
    // A separate controller does not know the component's state, so it is copied over once through
    // a stream. One object in both roles shares its state and needs no copy. The position returns
    // to 0 because writing leaves it at the end, where the controller would read nothing.
    if (!FSingleComponent) {
        TRef<TVST3BStream> stream = TVST3BStream::Make();
        if (PluginCall("IComponent::getState", [&] { return FComponent->getState(stream.Get()); }) == kResultOk) {
            stream->Memory().SetPosition(0);
            PluginCall("IEditController::setComponentState",
                       [&] { return FController->setComponentState(stream.Get()); });
        }
    }
    // The editor's constructor takes the controller and makes a view from it, so this has to
    // follow MakeController.
    auto editor = Make<TVST3Editor>(*this);
    if (editor->Created()) AddEditor(std::move(editor));
    return true;
}

// Tries the component itself as controller first, then asks it for the class id of a separate one.
// FSingleComponent records which case holds: LoadSteps uses it for the state copy, QueryExtras for
// connecting, and Unload to avoid terminating one object twice.
bool TVST3Plugin::MakeController() {
    FSingleComponent = true;
    if (Query(FComponent.Get(), IEditController_iid, FController, "IComponent::queryInterface")) return true;
    FSingleComponent = false;
    // The buffer starts as zeros, so a component that answers kResultOk without writing an id is
    // treated as having no controller.
    uint8_t controllerId[16] = {};
    if (PluginCall("IComponent::getControllerClassId",
                   [&] { return FComponent->getControllerClassId(controllerId); }) != kResultOk ||
        TUID::From(controllerId).IsZero())
        return false;
    const tresult created = PluginCall("IPluginFactory::createInstance", [&] {
        return FModule->Factory->createInstance(controllerId, IEditController_iid.Bytes, FController.Out());
    });
    if (created != kResultOk || !FController) {
        // A pointer delivered with a failing answer is not kept, and neither is a success without
        // a pointer.
        FController.Reset();
        return false;
    }
    if (PluginCall("IEditController::initialize", [&] { return FController->initialize(FHostApplication); }) !=
        kResultOk) {
        // A controller that did not initialize is released at once and never terminated.
        FController.Reset();
        return false;
    }
    return true;
}

void TVST3Plugin::QueryExtras() {
    FUnitInfo.Reset();
    FMidiMapping.Reset();
    FComponentConnection.Reset();
    FControllerConnection.Reset();
    FProgramListData.Reset();
    // Each of these may be missing, and their users must expect null. Program list data is asked
    // of the component, units and MIDI mapping of the controller.
    Query(FComponent.Get(), IConnectionPoint_iid, FComponentConnection, "IComponent::queryInterface");
    Query(FComponent.Get(), IProgramListData_iid, FProgramListData, "IComponent::queryInterface");
    Query(FController.Get(), IUnitInfo_iid, FUnitInfo, "IEditController::queryInterface");
    Query(FController.Get(), IMidiMapping_iid, FMidiMapping, "IEditController::queryInterface");
    Query(FController.Get(), IConnectionPoint_iid, FControllerConnection, "IEditController::queryInterface");
    // Only two separate objects are connected, and only if both offer a connection point. The
    // controller is connected back only after the component has accepted, so a refusal leaves both
    // directions untried or unmade.
    if (FComponentConnection && FControllerConnection && !FSingleComponent &&
        PluginCall("IConnectionPoint::connect",
                   [&] { return FComponentConnection->connect(FControllerConnection.Get()); }) == kResultOk)
        PluginCall("IConnectionPoint::connect",
                   [&] { return FControllerConnection->connect(FComponentConnection.Get()); });
}

// Pass false for `terminate` only when the component was never initialized. The editors stay in
// the list without their views, and a second call passes over members that are already null.
void TVST3Plugin::Unload(bool terminate) {
    // Every call here is guarded and its crash ignored: unloading goes on whatever the plug-in does.
    for (int i = 0; i < EditorCount(); ++i) {
        // Views go first, since they were made from the controller that is released further down.
        GetEditor(i)->Close();
        if (auto* editor = dynamic_cast<TVST3Editor*>(GetEditor(i))) editor->CloseAndRelease();
    }
    FProgramListData.Reset();
    if (FComponentConnection && FControllerConnection) {
        CallGuarded([&] { FComponentConnection->disconnect(FControllerConnection.Get()); });
        CallGuarded([&] { FControllerConnection->disconnect(FComponentConnection.Get()); });
    }
    FUnitInfo.Reset();
    FMidiMapping.Reset();
    FComponentConnection.Reset();
    FControllerConnection.Reset();
    if (terminate && FController) {
        // The controller loses its handler before it terminates, so it no longer holds the host's
        // object while it shuts down.
        CallGuarded([&] { FController->setComponentHandler(nullptr); });
        if (!FSingleComponent) CallGuarded([&] { FController->terminate(); });
    }
    FController.Reset();
    FProcessor.Reset();
    if (terminate && FComponent) CallGuarded([&] { FComponent->terminate(); });
    FComponent.Reset();
    FComponentSnapshot.Reset();
    FControllerSnapshot.Reset();
    // The code of all the objects above lies in the module, so it must be the last to go.
    ReleaseModule(FModule);
}

// ---- Information ----

void TVST3Plugin::ReloadInfo() {
    FCapabilities = 0;
    // A plug-in that failed to load keeps zero capabilities.
    if (!FLoaded) return;
    try {
        FHasEditor = EditorCount() > 0;
        FIsInstrument = FInfo.Kind == pkVST3Instrument;
        FIsEffect = !FIsInstrument;
        FCapabilities |= VST3Capabilities;
        ReadParameters();
        // ReadBuses clears the lists, so the old counts are taken first. InitBusStates then
        // receives the number of buses present both before and after: 2 before and 4 now give 2,
        // while 4 before and 1 now give 1.
        const size_t oldInputs = FAudioInputBuses.size(), oldOutputs = FAudioOutputBuses.size();
        ReadBuses(kAudio, kInput, FAudioInputBuses, true);
        ReadBuses(kAudio, kOutput, FAudioOutputBuses, true);
        // One buffer entry per bus, so these must be sized again whenever the bus lists are read.
        FInputBuffers.assign(FAudioInputBuses.size(), AudioBusBuffers{});
        FOutputBuffers.assign(FAudioOutputBuses.size(), AudioBusBuffers{});
        if (FAudioInputBuses.size() > 1) FCapabilities |= pcManyInputs;
        if (FAudioOutputBuses.size() > 1) FCapabilities |= pcManyOutputs;
        InitBusStates(std::min(oldInputs, FAudioInputBuses.size()), std::min(oldOutputs, FAudioOutputBuses.size()));
        // Has to follow InitBusStates, because it activates buses from those states.
        SetupBusArrangements();
        // Event buses are read but not activated here.
        ReadBuses(kEvent, kInput, FEventInputBuses, false);
        ReadBuses(kEvent, kOutput, FEventOutputBuses, false);
        FLatency = FProcessor ? static_cast<int32_t>(PluginCall("IAudioProcessor::getLatencySamples",
                                                                [&] { return FProcessor->getLatencySamples(); }))
                              : 0;
        ReadPrograms();
        FAcceptsNotes = true;
        if (FProcessor) {
            if (PluginCall("IAudioProcessor::canProcessSampleSize",
                           [&] { return FProcessor->canProcessSampleSize(kSample32); }) == kResultOk)
                FCapabilities |= pcFloat32;
            if (PluginCall("IAudioProcessor::canProcessSampleSize",
                           [&] { return FProcessor->canProcessSampleSize(kSample64); }) == kResultOk)
                FCapabilities |= pcFloat64;
        }
        FCapabilities |= VST3ConstantCapabilities;
    } catch (const std::exception& error) {
        Log(u"EXCEPTION! \"" + FromUTF8(error.what()) + u"\"", lcProblem, 0, false);
    }
}

void TVST3Plugin::ReadParameters() {
    FParamCount =
        FController ? PluginCall("IEditController::getParameterCount", [&] { return FController->getParameterCount(); })
                    : 0;
    // A negative count would turn into a huge size in the casts below.
    FParamCount = std::max(FParamCount, 0);
    // Entries start as zeros and keep the plug-in's own indices, so a parameter whose info cannot
    // be read remains as an empty entry and the ones after it do not shift.
    FParamInfos.assign(static_cast<size_t>(FParamCount), ParameterInfo{});
    for (int32_t i = 0; i < FParamCount; ++i)
        PluginCall("IEditController::getParameterInfo",
                   [&] { return FController->getParameterInfo(i, &FParamInfos[static_cast<size_t>(i)]); });
    FParamCache = std::make_unique<TParamCacheEntry[]>(static_cast<size_t>(FParamCount));
    FParamCacheSize = static_cast<size_t>(FParamCount);
    // The remembered lookup belongs to the old list; left in place, FindParamIndex could return an
    // index that no longer fits.
    FLastParamId = FLastParamIndex = -1;
}

void TVST3Plugin::ReadBuses(int32_t type, int32_t direction, std::vector<TAudioBusInfo>& buses, bool activate) {
    buses.clear();
    if (!FComponent) return;
    const int32_t count =
        PluginCall("IComponent::getBusCount", [&] { return FComponent->getBusCount(type, direction); });
    // A count of zero or less leaves the list empty, and a bus whose info cannot be read is left
    // out.
    for (int32_t i = 0; i < count; ++i) {
        BusInfo info{};
        if (PluginCall("IComponent::getBusInfo", [&] { return FComponent->getBusInfo(type, direction, i, &info); }) !=
            kResultOk)
            continue;
        TAudioBusInfo bus;
        const std::string name = ToUTF8(FieldText(info.name), sizeof bus.Name - 1);
        std::memcpy(bus.Name, name.data(), name.size());
        // A negative channel count is taken as none.
        bus.ChannelCount = std::max(info.channelCount, 0);
        bus.DefaultActive = (info.flags & kDefaultActive) != 0;
        const int32_t index = static_cast<int32_t>(buses.size());
        buses.push_back(bus);
        if (activate && bus.DefaultActive)
            PluginCall("IComponent::activateBus", [&] { return FComponent->activateBus(type, direction, index, 1); });
    }
}

void TVST3Plugin::SetupBusArrangements() {
    if (!FProcessor) return;
    const auto arrangements = [](const std::vector<TAudioBusInfo>& buses) {
        // The list has at least one element, so data() points to real storage even without buses;
        // the counts passed below remain the true ones, 0 included.
        std::vector<SpeakerArrangement> list(std::max<size_t>(buses.size(), 1), kStereo);
        // Only a bus of exactly one channel is proposed as mono; for any other count stereo is
        // asked for.
        for (size_t i = 0; i < buses.size(); ++i) list[i] = buses[i].ChannelCount == 1 ? kMono : kStereo;
        return list;
    };
    auto inputs = arrangements(FAudioInputBuses), outputs = arrangements(FAudioOutputBuses);
    PluginCall("IAudioProcessor::setBusArrangements", [&] {
        return FProcessor->setBusArrangements(inputs.data(), static_cast<int32_t>(FAudioInputBuses.size()),
                                              outputs.data(), static_cast<int32_t>(FAudioOutputBuses.size()));
    });
    // Forced, so each bus is sent its recorded state again after the new arrangement, even where
    // that state has not changed.
    for (size_t i = 0; i < FAudioInputBusStates.size(); ++i)
        ActivateBus(true, static_cast<int32_t>(i), FAudioInputBusStates[i].Active, true);
    for (size_t i = 0; i < FAudioOutputBusStates.size(); ++i)
        ActivateBus(false, static_cast<int32_t>(i), FAudioOutputBusStates[i].Active, true);
}

void TVST3Plugin::ActivateBus(bool isInput, int32_t index, bool active, bool force) {
    auto& states = isInput ? FAudioInputBusStates : FAudioOutputBusStates;
    // The comparison is made before the base class receives the new value, since afterwards the
    // old one might be lost. An index out of range never counts as a change.
    const bool changed = index >= 0 && static_cast<size_t>(index) < states.size() && states[index].Active != active;
    TBaseAudioPlugin::ActivateBus(isInput, index, active, force);
    if ((changed || force) && FComponent)
        CallGuarded([&] { FComponent->activateBus(kAudio, isInput ? kInput : kOutput, index, active); });
}

// ---- Lifecycle ----

void TVST3Plugin::SetActive(bool active) {
    // FActive records what the host wants. SetProcessing leaves it alone, which lets
    // SetupProcessing stop the plug-in for a moment and then know whether to start it again.
    FActive = active;
    SetProcessing(active);
}

void TVST3Plugin::SetProcessing(bool on) {
    if (!FComponent || !FProcessor) return;
    if (on) {
        // Arrangements are set while the component is inactive, as VST3 requires. Then the
        // component is activated before processing starts, and stopping runs the same two calls in
        // reverse.
        SetupBusArrangements();
        CallGuarded([&] { FComponent->setActive(1); });
        CallGuarded([&] { FProcessor->setProcessing(1); });
        FStartTime = MillisecondTicks();
    } else {
        CallGuarded([&] { FProcessor->setProcessing(0); });
        CallGuarded([&] { FComponent->setActive(0); });
    }
}

void TVST3Plugin::Reset() {
    // An inactive plug-in is left alone, as the second call would otherwise switch on a component
    // that the host has stopped.
    if (!FActive || !FComponent) return;
    CallGuarded([&] { FComponent->setActive(0); });
    CallGuarded([&] { FComponent->setActive(1); });
}

void TVST3Plugin::SetupProcessing() {
    if (!FProcessor) return;
    // VST3 accepts a new setup only while the component is inactive, so an active plug-in is
    // stopped here and started again below.
    if (FActive) SetProcessing(false);
    ProcessSetup setup{Offline() ? kOffline : kRealtime, kSample32, FMaxBlockSize, static_cast<double>(FSampleRate)};
    tresult answer = kInternalError;
    if (!CallGuarded([&] { answer = FProcessor->setupProcessing(&setup); })) answer = kInternalError;
    // A refusal or a crash is only reported to the host; an active plug-in is still started again.
    if (answer != kResultOk) FHost->HostText(u"setup processing failed!", false);
    if (FActive) SetProcessing(true);
}

void TVST3Plugin::SetSampleRate(int32_t rate) {
    // The base class goes first, because SetupProcessing builds its setup from the stored values.
    // The two methods below keep the same order for the block size and the flags.
    TBaseAudioPlugin::SetSampleRate(rate);
    SetupProcessing();
}

void TVST3Plugin::SetMaxBlockSize(int32_t frames) {
    TBaseAudioPlugin::SetMaxBlockSize(frames);
    SetupProcessing();
}

void TVST3Plugin::SetProcessFlags(uint32_t flags) {
    TBaseAudioPlugin::SetProcessFlags(flags);
    SetupProcessing();
}

void TVST3Plugin::SetIOLatency(int32_t inputLatency, int32_t outputLatency) {
    TBaseAudioPlugin::SetIOLatency(inputLatency, outputLatency);
    TRef<IAudioPresentationLatency> latency;
    if (!FProcessor || !FComponent) return;
    try {
        // The interface is optional and fetched anew for each call; a processor without it is not
        // told the latencies.
        if (!Query(FProcessor.Get(), IAudioPresentationLatency_iid, latency, "IAudioProcessor::queryInterface")) return;
        for (const int32_t direction : {kInput, kOutput}) {
            const int32_t count =
                PluginCall("IComponent::getBusCount", [&] { return FComponent->getBusCount(kAudio, direction); });
            // Each bus of a direction gets the same figure: with latencies of 128 and 256, every
            // input bus is told 128 and every output bus 256. A crash on one bus does not stop the
            // rest.
            for (int32_t i = 0; i < count; ++i)
                CallGuarded([&] {
                    latency->setAudioPresentationLatencySamples(
                        direction, i, static_cast<uint32_t>(direction == kInput ? inputLatency : outputLatency));
                });
        }
    } catch (const EPluginCrash& error) {
        Log(FromUTF8(error.what()), lcProblem, 0, false);
    }
}

// ---- Lookups ----

tresult TVST3Plugin::QueryHostInterface(const uint8_t* iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    // The pointer stays null for an unknown id, which then ends in NoInterface. The casts above
    // FUnknown select the interface that was asked for, so the pointer handed on belongs to that
    // interface and not to another base of the object.
    FUnknown* found = nullptr;
    if (SameId(iid, IHostApplication_iid))
        found = FHostApplication;
    else if (SameId(iid, IComponentHandler_iid))
        found = FComponentHandler;
    else if (SameId(iid, IComponentHandler3_iid))
        found = static_cast<IComponentHandler3*>(FComponentHandler3);
    else if (SameId(iid, IUnitHandler_iid))
        found = FUnitHandler;
    else if (SameId(iid, IHostCommandHandler_iid))
        found = static_cast<IHostCommandHandler*>(FHostCommandHandler);
    Log(u"Finished (TVST3Plugin.QueryInterface)", lcTrace, 0, false);
    if (found == nullptr) return NoInterface(obj);
    return GiveInterface(found, obj);
}

int32_t TVST3Plugin::FindParamIndex(ParamID id) {
    // Repeated lookups of one id skip the search. The index is checked as well because id
    // 0xFFFFFFFF casts to -1, the same value as an empty memory; its index of -1 then sends the
    // lookup to the search.
    if (static_cast<int32_t>(id) == FLastParamId && FLastParamIndex >= 0) return FLastParamIndex;
    for (size_t i = 0; i < FParamInfos.size(); ++i)
        if (FParamInfos[i].id == id) {
            FLastParamId = static_cast<int32_t>(id);
            FLastParamIndex = static_cast<int32_t>(i);
            return FLastParamIndex;
        }
    // A miss leaves the remembered pair as it was.
    return -1;
}

int32_t TVST3Plugin::FindProgramChangeParam(UnitID unitId, ParamID& paramId, int32_t& paramIndex) {
    // Returns 0 for the first program change parameter of the unit, and 1 when there is none. On 1
    // both output arguments are untouched, so callers must look at the result before using them.
    for (size_t i = 0; i < FParamInfos.size(); ++i)
        if ((FParamInfos[i].flags & kIsProgramChange) && FParamInfos[i].unitId == unitId) {
            paramId = FParamInfos[i].id;
            paramIndex = static_cast<int32_t>(i);
            return 0;
        }
    return 1;
}

} // namespace kestrin
