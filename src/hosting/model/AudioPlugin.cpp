#include "hosting/model/AudioPlugin.h"

#include "base/Numbers.h"
#include "graphics/display/DisplayScaling.h"
#include "hosting/hooks/DllHooks.h"
#include "hosting/model/PluginEditor.h"
#include "hosting/model/ShellPlugins.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

void SetInfoText(char16_t (&field)[261], TStringView text) {
    const size_t count = std::min(text.size(), std::size(field) - 1);
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(text.begin(), count, field);
}

TString InfoText(const char16_t (&field)[261]) {
    return TString(field, std::find(std::begin(field), std::end(field), u'\0'));
}

int NoteOfPitch(float pitch) {
    return std::clamp(Round(std::clamp(static_cast<double>(pitch), -1e6, 1e6)), 0, 127);
}

// ---- The host ----

void TAudioPluginHostIf::GetTimeInfo(int32_t, TAudioTimeInfo& info) {
    info = {};
}

bool TAudioPluginHostIf::GetHostMenuItem(int32_t, int32_t, TMenuItemRec& item) {
    item = {};
    return false;
}

const TDispMetrics& TAudioPluginHostIf::GetDispMetrics() {
    return MainMetrics();
}

// ---- The plug-in ----

TBaseAudioPlugin::TBaseAudioPlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info,
                                   const TAudioPluginSetup& setup)
    : FShellPlugins(std::make_unique<TShellPluginInfoList>()) {
    if (host == nullptr) {
        FOwnHost = Make<TDummyHost>();
        host = FOwnHost.get();
    }
    FHost = host;
    if (info != nullptr) {
        FInfo = *info;
        FName = InfoText(info->Name);
    }
    FCreationName = FName;
    FSampleRate = setup.SampleRate;
    FMaxBlockSize = setup.MaxBlockSize;
    FTempo = setup.Tempo;
    FTimeBase = setup.TimeBase;
}

TBaseAudioPlugin::~TBaseAudioPlugin() {
    FreeEditors();
    if (FHooksInstalled) RemoveDllHooks();
}

void TBaseAudioPlugin::NotifyEditorResized(bool flag) {
    FHost->EditorResized(flag);
}

void TBaseAudioPlugin::NotifyParamChanged(int32_t index, float value) {
    FHost->ParamChangedByPlugin(index, value);
}

void TBaseAudioPlugin::PluginHook2() {
    FHost->HostHook18();
}

void TBaseAudioPlugin::NotifyHostText(TStringView text, bool flag) {
    FHost->HostText(text, flag);
}

void TBaseAudioPlugin::NotifyDisplayChanged(uint8_t what, bool flag) {
    FHost->DisplayChanged(what, flag);
}

void TBaseAudioPlugin::SendMidiOut(uint32_t msg, bool flag) {
    FHost->MidiOutFromPlugin(msg, flag);
}

void TBaseAudioPlugin::PluginHook6() {
    FHost->HostHook5();
}

void TBaseAudioPlugin::PluginHook7(int32_t, int32_t, int32_t, float, uint8_t, uint8_t, int32_t, uint8_t, int32_t,
                                   int64_t) {
    FHost->HostHook6();
}

void TBaseAudioPlugin::PluginHook8(int32_t, int32_t, float, uint8_t, uint8_t, uint8_t, int32_t) {
    FHost->HostHook7();
}

void TBaseAudioPlugin::PluginHook9(int32_t a, int32_t b, float value, uint8_t flag) {
    FHost->HostHook8(a, b, value, flag);
}

void TBaseAudioPlugin::PluginHook10() {
    FCreating = false;
    FHost->HostHook10();
}

int32_t TBaseAudioPlugin::ConvertPosition(int32_t kind, int32_t value) {
    return FHost->ConvertPosition(kind, value);
}

void TBaseAudioPlugin::NotifyIOChanged() {
    FHost->IOChanged();
}

void TBaseAudioPlugin::LockEvents(bool lock) {
    FHost->LockEvents(lock);
}

void TBaseAudioPlugin::NotifyLatencyChanged() {
    FHost->LatencyChanged();
}

bool TBaseAudioPlugin::AskParamChange(int32_t index, float value) {
    return FHost->AcceptParamChange(index, value) && FOptions[poPassParamChanges];
}

bool TBaseAudioPlugin::IsChannelConnected(int32_t index, bool flag) {
    return FHost->IsChannelConnected(index, flag);
}

void TBaseAudioPlugin::GetOptionBits(int32_t& mask, int32_t& bits) const {
    mask = -1;
    bits = 0;
    for (int i = 0; i < PluginOptionCount; ++i)
        if (FOptions[i]) bits |= 1 << i;
}

void TBaseAudioPlugin::SetOptionBits(int32_t mask, int32_t bits) {
    for (int i = 0; i < PluginOptionCount; ++i)
        if (mask & (1 << i)) FOptions[i] = (bits & (1 << i)) != 0;
}

void TBaseAudioPlugin::ReloadInfoIf(bool reload) {
    if (reload) ReloadInfo();
}

void TBaseAudioPlugin::InstallApiHooks(void* module) {
    if (!(FInfo.Flags & pifApiHooks)) return;
    // The guard ends the process on a null access, which only a process that exists to run plug-ins may do.
    if (IsLoaderProcess()) SetCrashGuard(true);
    InstallDllHooks(module, true);
    FHooksInstalled = true;
}

void TBaseAudioPlugin::RemoveApiHooks() {
    RemoveDllHooks();
    FHooksInstalled = false;
}

void TBaseAudioPlugin::NoteOn(int32_t, int32_t, int32_t, float pitch, uint8_t velocity, uint8_t channel, int32_t,
                              uint8_t, int32_t sampleOffset) {
    LockEvents(true);
    SendMidiEvent(0, (0x90u | channel) + (static_cast<uint32_t>(NoteOfPitch(pitch)) << 8) + (uint32_t{velocity} << 16),
                  sampleOffset);
    LockEvents(false);
}

void TBaseAudioPlugin::NoteOff(int32_t, int32_t, float pitch, uint8_t velocity, uint8_t channel, uint8_t,
                               int32_t sampleOffset) {
    LockEvents(true);
    SendMidiEvent(0, (0x80u | channel) + (static_cast<uint32_t>(NoteOfPitch(pitch)) << 8) + (uint32_t{velocity} << 16),
                  sampleOffset);
    LockEvents(false);
}

void TBaseAudioPlugin::RecomputeSamplesPerTick() {
    FSamplesPerTick = static_cast<double>(int64_t{FSampleRate} * 15) / (FTempo * FTicksPerStep);
}

void TBaseAudioPlugin::SetSampleRate(int32_t rate) {
    FSampleRate = rate;
    RecomputeSamplesPerTick();
}

void TBaseAudioPlugin::SetTempo(double bpm) {
    FTempo = bpm;
    RecomputeSamplesPerTick();
}

void TBaseAudioPlugin::SetTimeBase(const TAudioTimeBase& timeBase) {
    FTimeBase = timeBase;
    FTicksPerStep = timeBase.StepsPerBeat != 0 ? timeBase.TicksPerBeat / timeBase.StepsPerBeat : 0;
    RecomputeSamplesPerTick();
}

void TBaseAudioPlugin::SetSongPosition(int32_t samples, bool jumped) {
    FSongPosition = samples;
    if (!FPositionJumped) FPositionJumped = jumped;
}

void TBaseAudioPlugin::SetIOLatency(int32_t inputLatency, int32_t outputLatency) {
    FInputLatency = inputLatency;
    FOutputLatency = outputLatency;
}

void TBaseAudioPlugin::ActivateBus(bool isInput, int32_t index, bool active, bool) {
    auto& states = isInput ? FAudioInputBusStates : FAudioOutputBusStates;
    if (index >= 0 && static_cast<size_t>(index) < states.size()) states[index].Active = active;
}

void TBaseAudioPlugin::SetParamValue(int32_t index, float value, bool flag, bool notify) {
    if (notify) ParamChanged(index, value, flag);
}

void TBaseAudioPlugin::ParamChanged(int32_t index, float value, bool) {
    NotifyParamChanged(index, value);
}

void TBaseAudioPlugin::EditProgramName(int32_t, TString&, bool store) {
    if (store) NotifyDisplayChanged(dcPrograms, true);
}

void TBaseAudioPlugin::Log(TStringView text, uint8_t category, int32_t nestingChange, bool detail) {
    if (FHost != nullptr) FHost->Log(text, category, nestingChange, detail);
}

void TBaseAudioPlugin::AddEditor(TOwned<TBaseAudioPluginEditor> editor) {
    if (std::none_of(FEditors.begin(), FEditors.end(), [&](const auto& e) { return e.get() == editor.get(); }))
        FEditors.push_back(std::move(editor));
}

void TBaseAudioPlugin::FreeEditors() {
    for (auto& editor : FEditors) TOwned<TBaseAudioPluginEditor> gone = std::move(editor);
    FEditors.clear();
}

void TBaseAudioPlugin::UpdateEditors(bool all) {
    for (auto& editor : FEditors)
        if (all || !editor->OwnRefresh()) editor->UpdateDisplay();
}

void TBaseAudioPlugin::InitBusStates(size_t oldInputCount, size_t oldOutputCount) {
    const auto init = [](std::vector<TAudioBusState>& states, const std::vector<TAudioBusInfo>& buses, size_t from) {
        states.resize(buses.size());
        for (size_t i = from; i < buses.size(); ++i) states[i] = {0, buses[i].DefaultActive != 0};
    };
    init(FAudioInputBusStates, FAudioInputBuses, oldInputCount);
    init(FAudioOutputBusStates, FAudioOutputBuses, oldOutputCount);
}

} // namespace kestrin
