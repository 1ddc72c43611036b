#pragma once

// A VST3 plug-in hosted inside the process, through the published interfaces: loading and information here, state
// and programs in VST3State.cpp, processing, events and parameters in VST3Processing.cpp.

#include "hosting/Ticks.h"
#include "hosting/model/AudioPlugin.h"
#include "hosting/vst3/HostObjects.h"
#include "hosting/vst3/ProcessObjects.h"

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

class IVST3Module;

namespace kestrin {

namespace vst3 {
class TVST3ComponentHandler3;
class TPresonusHostCommandHandler;
} // namespace vst3

/// Where the three preset folders of a plug-in lie: the user's documents, the user's application data and that of
/// all users. Each ends in a separator, or is empty where there is none.
struct TPresetBaseFolders {
    TString User, UserFactory, Shared;
};
/// The system's folders; the tests set their own.
TPresetBaseFolders& PresetBaseFolders();

/// One program of the plug-in's program lists.
struct TVST3PresetInfo {
    int32_t UnitId = 0;
    int32_t ProgramListId = 0;
    int32_t ProgramIndex = 0;
};

class TVST3Plugin : public TBaseAudioPlugin {
public:
    /// Loads the module named by the info record, which `Loaded` then tells.
    TVST3Plugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup);
    ~TVST3Plugin() override;

    // ---- Information and lifecycle ----
    void ReloadInfo() override;
    void ActivateBus(bool isInput, int32_t index, bool active, bool force) override;
    void SetActive(bool active) override;
    void Reset() override;
    void SetSampleRate(int32_t rate) override;
    void SetMaxBlockSize(int32_t frames) override;
    void SetProcessFlags(uint32_t flags) override;
    void SetIOLatency(int32_t inputLatency, int32_t outputLatency) override;
    bool MatchesInfo(const TAudioPluginInfo& info) override { return info.ClassId == FInfo.ClassId; }
    TString GetVersionText() override { return FSdkVersion; }
    TString GetCategoryText() override { return FSubCategories; }
    TString GetIndexedText(int32_t) override { return {}; }

    // ---- State and programs ----
    void SaveLoadState(TStream& stream, bool save, void* context) override;
    void StoreSnapshot() override;
    void RestoreSnapshot() override;
    void LoadPresetFile(TStream& stream) override;
    int32_t GetCurrentProgram() override { return FCurrentProgram; }
    TString GetProgramName(int32_t index) override;
    void EditProgramName(int32_t index, TString& name, bool store) override;
    void SetProgram(int32_t index) override;
    /// Re-reads the program lists and the preset files.
    void ReadPrograms();

    // ---- Processing, events and parameters ----
    void Process(const float* const* inputs, float* const* outputs, int32_t frames) override;
    void NoteOn(int32_t bus, int32_t noteId, int32_t reserved, float pitch, uint8_t velocity, uint8_t channel,
                int32_t length, uint8_t flags, int32_t sampleOffset) override;
    void NoteOff(int32_t bus, int32_t noteId, float pitch, uint8_t velocity, uint8_t channel, uint8_t flags,
                 int32_t sampleOffset) override;
    void SendMidiEvent(int32_t bus, uint32_t msg, int32_t sampleOffset) override;
    void SendPitchBend(int32_t bus, int32_t channel, int32_t cents, int32_t sampleOffset) override;
    void SetPitchBendRange(int32_t semitones) override { FPitchBendRange = semitones > 0 ? semitones : 2; }
    void FlushParamChanges() override;
    void FlushEditorResize() override;
    void SetParamValue(int32_t index, float value, bool flag, bool notify) override;
    TString GetParamName(int32_t index) override;
    TString GetParamUnits(int32_t index) override;
    float GetParamValue(int32_t index) override;
    TString GetParamDisplay(int32_t index) override;
    /// Queues a value for the processor (with `toProcessor`) and for the controller. Either id or index may be -1.
    void QueueParamChange(int32_t paramId, int32_t paramIndex, int32_t sampleOffset, double value, bool toProcessor);

    // ---- Editor and menus ----
    bool KeyDown(uint32_t key, uint32_t modifiers) override;
    bool KeyUp(uint32_t key, uint32_t modifiers) override;
    bool MouseWheel(int32_t delta) override;
    void ExecuteMenuItem(TMenuItemList& items, int32_t index, intptr_t param) override;

    // ---- What the host-side objects ask ----
    /// The answer of every host-side object's queryInterface.
    vst3::tresult QueryHostInterface(const uint8_t* iid, void** obj);
    int32_t FindParamIndex(vst3::ParamID id);
    /// 0 with the unit's program-change parameter, 1 when it has none.
    int32_t FindProgramChangeParam(vst3::UnitID unitId, vst3::ParamID& paramId, int32_t& paramIndex);
    /// The component handler's calls, answered only once the plug-in has loaded.
    void PerformEdit(vst3::ParamID id, vst3::ParamValue value);
    void RestartComponent(int32_t flags);
    void MarkEditorResizePending() { FEditorResizePending = true; }

    // ---- What the editor and the tests read ----
    IVST3Module* Module() const { return FModule; }
    void* CodeModule() const override;
    vst3::IComponent* Component() const { return FComponent.Get(); }
    vst3::IEditController* Controller() const { return FController.Get(); }
    vst3::IAudioProcessor* Processor() const { return FProcessor.Get(); }
    vst3::IUnitInfo* UnitInfo() const { return FUnitInfo.Get(); }
    bool SingleComponent() const { return FSingleComponent; }
    const std::vector<vst3::ParameterInfo>& ParamInfos() const { return FParamInfos; }
    vst3::TVST3ComponentHandler3& ComponentHandler3() const { return *FComponentHandler3; }
    vst3::TPresonusHostCommandHandler& HostCommandHandler() const { return *FHostCommandHandler; }
    vst3::TVST3HostInstance& HostApplication() const { return *FHostApplication; }
    vst3::TVST3ComponentHandler& ComponentHandler() const { return *FComponentHandler; }
    vst3::TVST3UnitHandler& UnitHandler() const { return *FUnitHandler; }
    /// The events that the processor sent in the last block. Audio thread, or while nothing processes.
    const std::vector<vst3::Event>& OutputEvents() const { return FOutputEvents->Events(); }
    /// The context of the last block.
    const vst3::ProcessContext& LastContext() const { return FContext; }
    int32_t ListProgramCount() const { return FListProgramCount; }
    const std::vector<TVST3PresetInfo>& PresetInfos() const { return FPresetInfos; }
    const std::array<TString, 3>& PresetFolders() const { return FPresetFolders; }

private:
    struct TParamChangeSet {
        std::array<vst3::TRef<vst3::TVST3ParameterChanges>, 2> Changes = {vst3::TVST3ParameterChanges::Make(),
                                                                          vst3::TVST3ParameterChanges::Make()};
        int Current = 1;
        int Other = 0;
        TSpinLock Lock;
    };
    struct TParamCacheEntry {
        std::atomic<int32_t> Dirty{0};
        std::atomic<double> Value{0};
    };
    struct TPresetFile {
        TString Name;
        int Folder;
    };

    bool LoadPlugin(const TAudioPluginInfo* info, const TAudioPluginSetup& setup);
    bool LoadSteps();
    void ReadClasses();
    bool MakeController();
    void QueryExtras();
    void Unload(bool terminate);
    void ReadParameters();
    void ReadBuses(int32_t type, int32_t direction, std::vector<TAudioBusInfo>& buses, bool activate);
    void SetupBusArrangements();
    void SetupProcessing();
    void SetProcessing(bool on);
    void ApplyRestart(int32_t flags);
    void SwapParamChanges();
    void ForwardOutputChanges();
    void FillBusBuffers(std::vector<vst3::AudioBusBuffers>& buffers, const std::vector<TAudioBusInfo>& buses,
                        const std::vector<TAudioBusState>& states, float* const* channels);
    void BuildContext();
    vst3::Event NoteEvent(uint16_t type, int32_t bus, int32_t sampleOffset, uint8_t flags);
    void AddInputEvent(vst3::Event& e);
    void ScanPresetFiles();
    void SaveState(TStream& stream);
    void LoadState(TStream& stream);
    void ShowStateError(TStringView text);
    bool TakeState(TMemoryStream& memory, bool component);
    /// Logs a state operation that the plug-in answered with a refusal.
    void CheckStateAnswer(const char* what, vst3::tresult answer);
    uint32_t Milliseconds() const;
    void ResolveParam(int32_t& paramId, int32_t& paramIndex);

    vst3::TVST3HostInstance* FHostApplication = nullptr;
    vst3::TVST3ComponentHandler* FComponentHandler = nullptr;
    vst3::TVST3ComponentHandler3* FComponentHandler3 = nullptr;
    vst3::TVST3UnitHandler* FUnitHandler = nullptr;
    vst3::TPresonusHostCommandHandler* FHostCommandHandler = nullptr;
    IVST3Module* FModule = nullptr;
    bool FSingleComponent = false;
    vst3::TRef<vst3::IComponent> FComponent;
    vst3::TRef<vst3::IAudioProcessor> FProcessor;
    vst3::TRef<vst3::IEditController> FController;
    vst3::TRef<vst3::IUnitInfo> FUnitInfo;
    vst3::TRef<vst3::IMidiMapping> FMidiMapping;
    vst3::TRef<vst3::IConnectionPoint> FComponentConnection, FControllerConnection;
    vst3::TRef<vst3::IProgramListData> FProgramListData;
    TString FSdkVersion, FSubCategories;
    std::vector<vst3::ParameterInfo> FParamInfos;
    int32_t FLastParamId = -1, FLastParamIndex = -1;

    // State and programs.
    std::vector<TVST3PresetInfo> FPresetInfos;
    int32_t FListProgramCount = 0;
    std::vector<TPresetFile> FPresetFiles;
    std::array<TString, 3> FPresetFolders;
    int32_t FCurrentProgram = 0;
    vst3::TRef<vst3::TVST3BStream> FComponentSnapshot, FControllerSnapshot;

    // Processing.
    std::vector<vst3::AudioBusBuffers> FInputBuffers, FOutputBuffers;
    vst3::TRef<vst3::TVST3EventList> FInputEvents = vst3::TVST3EventList::Make();
    vst3::TRef<vst3::TVST3EventList> FOutputEvents = vst3::TVST3EventList::Make();
    std::array<TParamChangeSet, 2> FParamChangeSets;
    std::recursive_mutex FProcessLock;
    uint32_t FStartTime = MillisecondTicks();
    std::unique_ptr<TParamCacheEntry[]> FParamCache;
    size_t FParamCacheSize = 0;
    int32_t FPitchBendRange = 2;
    vst3::ProcessContext FContext{};
    /// Restarts that came while the processor ran, applied at the block's end.
    std::atomic<int32_t> FPendingRestart{0};
    std::atomic<bool> FInProcess{false};
    bool FEditorResizePending = false;
};

} // namespace kestrin
