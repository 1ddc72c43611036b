/*
 * Adapts a library of plain engine functions to the plug-in model. The constructor runs Load,
 * which finds the file, binds its entries, creates the engine and asks it for its counts; the
 * outcome lands in FLoaded, which the creator has to check. After that FEngine acts as the switch:
 * while it is null, calls into the engine are skipped. A block that crashes is remembered in
 * FBlockFailed, which the loader reads after the block to refuse the result.
 */
#include "hosting/bridge/EnginePlugin.h"

#include "base/FileNames.h"
#include "base/Files.h"
#include "hosting/CrashGuard.h"
#include "hosting/bridge/BridgeProtocol.h"

#include <algorithm>
#include <cstring>

namespace kestrin {

namespace {

// Accepts "C:\x" and "C:/x", "\\server" and "/x". "C:x" is not accepted, since it depends on the
// current folder of that drive.
bool IsAbsolutePath(TStringView path) {
    const bool drive = path.size() >= 3 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
    const bool share = path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\';
    return drive || share || (!path.empty() && path[0] == u'/');
}

// The most channels that an engine may ask for.
constexpr int32_t MaxEngineChannels = 32;

// Copies at most one byte less than the name field holds, so a longer name is cut.
TAudioBusInfo Bus(const char* name, int32_t channels) {
    TAudioBusInfo bus;
    std::strncpy(bus.Name, name, sizeof bus.Name - 1);
    bus.ChannelCount = channels;
    bus.DefaultActive = 1;
    return bus;
}

} // namespace

TString TEnginePlugin::ResolveEnginePath(TStringView fileName) {
    if (fileName.empty()) return {};
    if (IsAbsolutePath(fileName)) return FileExistsQuiet(fileName) ? TString(fileName) : TString();
    // A bare name is one of our own libraries; one with a folder in it is refused rather than taken from the current
    // folder.
    if (ExtractFileName(fileName) != fileName) return {};
    // Comes before the lookup, which searches the shared folders.
    InitSharedFolders();
    const TString path = ResolveSharedLibraryPath(fileName, true);
    // A result that is still relative counts as not found; otherwise the system would search for
    // the library by its own rules.
    return IsAbsolutePath(path) ? path : TString();
}

TEnginePlugin::TEnginePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup)
    : TBaseAudioPlugin(host, info, setup) {
    FCreating = true;
    FLoaded = Load();
    FCreating = false;
}

TEnginePlugin::~TEnginePlugin() {
    // The body runs before the members are destroyed, so FLibrary is still loaded while Destroy
    // runs.
    if (FEngine) CallGuarded([&] { FEntries.Destroy(FEngine); });
}

bool TEnginePlugin::BindEntries() {
    // The order of the names has to match the fields here, as nothing else ties a name to a
    // signature. Binding stops at the first missing entry; Load then gives up before an engine
    // exists, so a half-filled table is not called.
    const auto& names = bridge::EngineEntries;
    return FLibrary.Bind(FEntries.Create, names[0]) && FLibrary.Bind(FEntries.Destroy, names[1]) &&
           FLibrary.Bind(FEntries.Info, names[2]) && FLibrary.Bind(FEntries.SetParameter, names[3]) &&
           FLibrary.Bind(FEntries.GetParameter, names[4]) && FLibrary.Bind(FEntries.Reset, names[5]) &&
           FLibrary.Bind(FEntries.Dispatch, names[6]) && FLibrary.Bind(FEntries.Process, names[7]);
}

bool TEnginePlugin::Load() {
    const TString path = ResolveEnginePath(InfoText(FInfo.FileName));
    if (path.empty()) {
        Log(u"The engine was not found: " + InfoText(FInfo.FileName), lcProblem, 0, false);
        return false;
    }
    FLibrary = TSharedLibrary::Load(path);
    if (!FLibrary || !BindEntries()) {
        Log(u"The engine could not be loaded: " + path, lcProblem, 0, false);
        return false;
    }
    int32_t parameters = 0, latency = 0;
    // The counts are taken in the same guarded call, so a crash in any of them fails the load.
    // FEngine may be set by then; the destructor still destroys it.
    const bool created = CallGuarded([&] {
        FEngine = FEntries.Create(FSampleRate, FMaxBlockSize);
        if (!FEngine) return;
        parameters = FEntries.Info(FEngine, eiParameterCount);
        latency = FEntries.Info(FEngine, eiLatency);
        FInputs = FEntries.Info(FEngine, eiInputs);
        FOutputs = FEntries.Info(FEngine, eiOutputs);
    });
    if (!created || !FEngine || parameters < 0 || latency < 0 || FInputs < 0 || FOutputs < 0 ||
        FInputs > MaxEngineChannels || FOutputs > MaxEngineChannels) {
        Log(u"The engine did not start: " + path, lcProblem, 0, false);
        return false;
    }
    FParamCount = parameters;
    FLatency = latency;
    FName = ExtractFileNameNoExt(path);
    // A side without channels gets no bus at all: 0 inputs and 2 outputs give an empty input list
    // and one output bus of 2 channels.
    if (FInputs > 0) FAudioInputBuses = {Bus("Input", FInputs)};
    if (FOutputs > 0) FAudioOutputBuses = {Bus("Output", FOutputs)};
    // The states are sized from the bus lists, so this has to follow the lines that fill them.
    FAudioInputBusStates.resize(FAudioInputBuses.size());
    FAudioOutputBusStates.resize(FAudioOutputBuses.size());
    InitBusStates(0, 0);
    FIsEffect = true;
    return true;
}

void TEnginePlugin::Process(const float* const* inputs, float* const* outputs, int32_t frames) {
    // A missing engine counts as a failed block, while an empty block with an engine does not.
    FBlockFailed = !FEngine;
    if (!FEngine || frames <= 0) return;
    FBlockFailed = !CallGuarded([&] { FEntries.Process(FEngine, inputs, outputs, frames); });
    if (FBlockFailed) Log(u"The engine crashed while processing.", lcProblem, 0, false);
}

void TEnginePlugin::ProcessAdding(const float* const* inputs, float* const* outputs, int32_t frames) {
    if (!FEngine || frames <= 0) return;
    // The engine gets a buffer of its own, so that what is already in the outputs survives until
    // the sum. With 64 frames and 2 outputs it holds 128 floats, and channel 1 starts at 64.
    FAddBuffer.resize(static_cast<size_t>(frames) * static_cast<size_t>(FOutputs));
    std::vector<float*> own(static_cast<size_t>(FOutputs));
    for (int32_t k = 0; k < FOutputs; ++k) own[size_t(k)] = FAddBuffer.data() + size_t(k) * size_t(frames);
    Process(inputs, own.data(), frames);
    for (int32_t k = 0; k < FOutputs; ++k)
        for (int32_t i = 0; i < frames; ++i) outputs[k][i] += own[size_t(k)][i];
}

void TEnginePlugin::Reset() {
    if (FEngine) CallGuarded([&] { FEntries.Reset(FEngine); });
}

void TEnginePlugin::SetParamValue(int32_t index, float value, bool, bool) {
    if (FEngine && index >= 0 && index < FParamCount)
        CallGuarded([&] { FEntries.SetParameter(FEngine, index, value); });
}

float TEnginePlugin::GetParamValue(int32_t index) {
    float value = 0;
    if (FEngine && index >= 0 && index < FParamCount)
        CallGuarded([&] { value = FEntries.GetParameter(FEngine, index); });
    // Stays 0 for an index out of range and when the guarded call fails.
    return value;
}

TString TEnginePlugin::GetParamName(int32_t index) {
    return index >= 0 && index < FParamCount ? u"Parameter " + IntToStr(index) : TString();
}

TString TEnginePlugin::GetParamDisplay(int32_t index) {
    return index >= 0 && index < FParamCount ? FloatToStr(GetParamValue(index), 3) : TString();
}

bool TEnginePlugin::MatchesInfo(const TAudioPluginInfo& info) {
    // Folders and letter case are left out of the comparison, so "C:\A\Synth.dll" matches
    // "synth.dll".
    return info.Kind == FInfo.Kind &&
           ExtractFileNameLower(InfoText(info.FileName)) == ExtractFileNameLower(InfoText(FInfo.FileName));
}

int64_t TEnginePlugin::Dispatch(int32_t opcode, int32_t index, int64_t value, void* data) {
    int64_t result = 0;
    if (FEngine) CallGuarded([&] { result = FEntries.Dispatch(FEngine, opcode, index, value, data); });
    // A result of 0 can be the engine's own answer, or mean that there is no engine or that the
    // call failed.
    return result;
}

} // namespace kestrin
