#pragma once

// The hosted plug-in model: one abstract plug-in, whatever its format or wherever it runs, and the one callback object
// through which it talks back to whoever hosts it.

#include "base/Object.h"
#include "base/Stream.h"
#include "base/Text.h"
#include "tembrel/VST3Interfaces.h"
#include <atomic>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrin {

class TDispMetrics;
class TWinControl;
class TBaseAudioPluginEditor;
class TShellPluginInfoList;
class TMenuItemList;
class TAudioPluginHostIf;

using TGUID = vst3::TUID;

/// Plug-in kinds that the VST3 format claims: an effect, and an instrument.
enum TPluginKind : int32_t { pkVST3 = 7, pkVST3Instrument = 8 };

#pragma pack(push, 1)
/// The description of a plug-in to create, copied whole.
struct TAudioPluginInfo {
    int32_t Kind = 0;
    char16_t Name[261] = {};
    char16_t FileName[261] = {};
    TGUID ClassId; ///< Zero: no class was chosen.
    int32_t Flags = 0;
    TShellPluginInfoList* ShellList = nullptr; ///< Borrowed.
    int32_t Extra = 0;
};

/// What the host fills in when a plug-in asks for the time.
struct TAudioTimeInfo {
    int32_t Reserved0;
    int32_t Reserved1;
    double SongPositionQuarters;
    int32_t SamplesPerClock; ///< One 24th of a quarter note.
    uint8_t Reserved2[8];
    double LoopStartQuarters;
    double LoopEndQuarters;
};
#pragma pack(pop)
static_assert(sizeof(TAudioPluginInfo) == 1080 && offsetof(TAudioPluginInfo, ClassId) == 1048 &&
              offsetof(TAudioPluginInfo, ShellList) == 1068);
static_assert(sizeof(TAudioTimeInfo) == 44 && offsetof(TAudioTimeInfo, SamplesPerClock) == 16 &&
              offsetof(TAudioTimeInfo, LoopStartQuarters) == 28);

/// Info flags.
enum TPluginInfoFlag : int32_t { pifLoaderOption = 8, pifApiHooks = 16 };

/// Copies text into one of the record's fixed fields, cut to fit.
void SetInfoText(char16_t (&field)[261], TStringView text);
TString InfoText(const char16_t (&field)[261]);

/// The host's time grid.
struct TAudioTimeBase {
    int32_t StepsPerBar = 16;
    int32_t StepsPerBeat = 4;
    int32_t TicksPerBeat = 96;
};

struct TAudioPluginSetup {
    int32_t SampleRate = 44100;
    int32_t MaxBlockSize = 512;
    double Tempo = 120;
    TAudioTimeBase TimeBase;
};

/// One audio or event bus.
struct TAudioBusInfo {
    char Name[64] = {}; ///< UTF-8, at most 63 bytes.
    int32_t ChannelCount = 0;
    uint8_t DefaultActive = 0;
};

/// The host's switch for one audio bus.
struct TAudioBusState {
    int32_t Reserved = 0;
    bool Active = false;
};

/// An entry that the host offers for a parameter's context menu.
struct TMenuItemRec {
    char* Caption = nullptr; ///< Zero-terminated, in the system's code page. "-" is a separator.
    int32_t Flags = 0;
};
enum TMenuItemRecFlag : int32_t { mrDisabled = 1, mrChecked = 2 };

/// The display changes that a plug-in reports.
enum TDisplayChange : uint8_t { dcPrograms = 1, dcParameters = 2, dcLoader = 4 };

/// Capability bits.
enum TPluginCapability : uint32_t {
    pcManyOutputs = 0x40,
    pcManyInputs = 0x80,
    pcFloat32 = 0x4000,
    pcFloat64 = 0x8000,
};
inline constexpr uint32_t VST3Capabilities = 0x100 | 0x200, VST3ConstantCapabilities = 0x47381E;

/// Processing flags: either of these means offline rendering.
inline constexpr uint32_t pfOfflineMask = 2 | 16, DefaultProcessFlags = 512;

/// Log categories.
enum TLogCategory : uint8_t { lcProblem = 0, lcTrace = 1 };

/// Options.
enum TPluginOption : int { poPassParamChanges = 1, poStateOption = 2, poSnapshotHeld = 5, PluginOptionCount = 11 };

/// Whoever hosts a plug-in. Every body here does nothing or gives the neutral answer.
class TAudioPluginHostIf : public TObject {
public:
    virtual void ParamChangedByPlugin(int32_t /*index*/, float /*value*/) {}
    virtual void EditorResized(bool /*flag*/) {}
    virtual void HostText(TStringView /*text*/, bool /*flag*/) {}
    virtual void GetTimeInfo(int32_t mask, TAudioTimeInfo& info);
    virtual void MidiOutFromPlugin(uint32_t /*msg*/, bool /*flag*/) {}
    virtual void HostHook5() {}
    virtual int32_t HostHook6() { return 0; }
    virtual void HostHook7() {}
    virtual void HostHook8(int32_t, int32_t, float, uint8_t) {}
    virtual void HostHook9() {}
    virtual void HostHook10() {}
    /// Kind 0 turns a song position in samples into ticks of 960 per quarter note.
    virtual int32_t ConvertPosition(int32_t /*kind*/, int32_t /*value*/) { return 0; }
    virtual void Log(TStringView /*text*/, uint8_t /*category*/, int32_t /*nestingChange*/, bool /*detail*/) {}
    virtual void LockEvents(bool /*lock*/) {}
    virtual bool AcceptParamChange(int32_t /*index*/, float /*value*/) { return true; }
    virtual void DisplayChanged(uint8_t /*what*/, bool /*flag*/) {}
    virtual bool IsChannelConnected(int32_t /*index*/, bool /*flag*/) { return true; }
    virtual void LatencyChanged() {}
    virtual void HostHook18() {}
    virtual void IOChanged() {}
    /// Flags 48: a warning.
    virtual int32_t MessageBox(TStringView /*text*/, int32_t /*flags*/) { return 0; }
    virtual int32_t HostHook21() { return 0; }
    /// False when the host has no entry at Index for this parameter tag.
    virtual bool GetHostMenuItem(int32_t tag, int32_t index, TMenuItemRec& item);
    virtual void ExecuteHostMenuItem(int32_t /*tag*/, int32_t /*itemId*/, intptr_t /*param*/) {}
    virtual bool QueryHostFlag(int32_t /*reserved*/) { return false; }
    /// Shows a parameter's menu at a point relative to the plug-in's editor.
    virtual void PopupMenu(TMenuItemList& /*items*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void HostHook29() {}
    virtual void HostHook30() {}
    virtual int32_t HostHook31() { return 0; }
    virtual const TDispMetrics& GetDispMetrics();
    virtual int32_t HostHook33() { return 0; }
};

class TBaseAudioPluginHost : public TAudioPluginHostIf {
public:
    bool IsChannelConnected(int32_t, bool) override { return false; }
    bool QueryHostFlag(int32_t) override { return true; }
};

/// The host of a plug-in that was given none.
class TDummyHost final : public TBaseAudioPluginHost {};

/// One hosted plug-in. A subclass loads it in its constructor: afterwards `Loaded()` tells whether it did, and an
/// object that did not answers every call with the defaults.
///
/// Process, ProcessAdding, SendMidiEvent, NoteOn and NoteOff run on the host's audio thread; everything else on the
/// thread that owns the editor windows.
class TBaseAudioPlugin : public TObject {
public:
    TBaseAudioPlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup);
    ~TBaseAudioPlugin() override;

    // ---- Reports to the host ----
    virtual void NotifyEditorResized(bool flag);
    virtual void NotifyParamChanged(int32_t index, float value);
    virtual void PluginHook2();
    virtual void NotifyHostText(TStringView text, bool flag);
    virtual void NotifyDisplayChanged(uint8_t what, bool flag);
    virtual void SendMidiOut(uint32_t msg, bool flag);
    virtual void PluginHook6();
    /// Take the arguments of NoteOn and NoteOff, and pass nothing on but the call.
    virtual void PluginHook7(int32_t bus, int32_t noteId, int32_t reserved, float pitch, uint8_t velocity,
                             uint8_t channel, int32_t length, uint8_t flags, int32_t sampleOffset, int64_t extra);
    virtual void PluginHook8(int32_t bus, int32_t noteId, float pitch, uint8_t velocity, uint8_t channel, uint8_t flags,
                             int32_t sampleOffset);
    virtual void PluginHook9(int32_t a, int32_t b, float value, uint8_t flag);
    virtual void PluginHook10();
    virtual int32_t ConvertPosition(int32_t kind, int32_t value);
    virtual void NotifyIOChanged();
    virtual void LockEvents(bool lock);
    virtual void NotifyLatencyChanged();
    /// True only when the host accepts and passing changes on is switched on.
    virtual bool AskParamChange(int32_t index, float value);
    virtual bool IsChannelConnected(int32_t index, bool flag);

    // ---- Options ----
    virtual bool GetOption(int index) const { return FOptions[index]; }
    virtual void SetOption(int index, bool value) { FOptions[index] = value; }
    virtual void GetOptionBits(int32_t& mask, int32_t& bits) const;
    virtual void SetOptionBits(int32_t mask, int32_t bits);

    virtual void ReloadInfoIf(bool reload);
    /// Re-reads buses, parameters, programs and capabilities.
    virtual void ReloadInfo() {}
    virtual void InstallApiHooks(void* module);
    /// The loaded library that holds the plug-in's code, whose imports `InstallApiHooks` redirects; null when unknown.
    virtual void* CodeModule() const { return nullptr; }
    virtual void RemoveApiHooks();

    // ---- Processing ----
    /// Adds the block's output to the buffers.
    virtual void ProcessAdding(const float* const* /*inputs*/, float* const* /*outputs*/, int32_t /*frames*/) {}
    /// Processes one block, replacing the outputs. The buses' channels follow each other in the two arrays.
    virtual void Process(const float* const* /*inputs*/, float* const* /*outputs*/, int32_t /*frames*/) {}
    /// Clears the processing state.
    virtual void Reset() {}
    virtual void SendMidiEvent(int32_t /*bus*/, uint32_t /*msg*/, int32_t /*sampleOffset*/) {}
    virtual void NoteOn(int32_t bus, int32_t noteId, int32_t reserved, float pitch, uint8_t velocity, uint8_t channel,
                        int32_t length, uint8_t flags, int32_t sampleOffset);
    virtual void NoteOff(int32_t bus, int32_t noteId, float pitch, uint8_t velocity, uint8_t channel, uint8_t flags,
                         int32_t sampleOffset);
    virtual void SendPitchBend(int32_t /*bus*/, int32_t /*channel*/, int32_t /*cents*/, int32_t /*sampleOffset*/) {}
    virtual void SetPitchBendRange(int32_t /*semitones*/) {}

    // ---- Settings ----
    virtual void SetSampleRate(int32_t rate);
    virtual void SetMaxBlockSize(int32_t frames) { FMaxBlockSize = frames; }
    virtual void SetTempo(double bpm);
    virtual void SetTimeBase(const TAudioTimeBase& timeBase);
    virtual void SetPlaying(bool playing) { FPlaying = playing; }
    /// A jump stays pending until a consumer clears it.
    virtual void SetSongPosition(int32_t samples, bool jumped);
    virtual void SetProcessFlags(uint32_t flags) { FProcessFlags = flags; }
    virtual void SetIOLatency(int32_t inputLatency, int32_t outputLatency);
    virtual void SetActive(bool active) { FActive = active; }
    // Values that hosts may set and that nothing here reads; they are kept for them.
    virtual void SetSpareSingle(float value) { FSpareSingle = value; }
    virtual void SetSpareCount(int32_t value) { FSpareCount = value; }
    virtual void SetSpareFlags(int32_t value) { FSpareFlags = value; }
    virtual void ActivateBus(bool isInput, int32_t index, bool active, bool force);

    // ---- State ----
    /// Writes or reads the plug-in's whole state at the stream's position.
    virtual void SaveLoadState(TStream& /*stream*/, bool /*save*/, void* /*context*/) {}
    virtual void LoadPresetFile(TStream& /*stream*/) {}
    virtual void StoreSnapshot() {}
    virtual void RestoreSnapshot() {}

    // ---- Parameters ----
    virtual void FlushEditorResize() {}
    /// Pushes the parameter values that processing changed to the plug-in's editor side. Window thread.
    virtual void FlushParamChanges() {}
    virtual TString GetParamName(int32_t /*index*/) { return {}; }
    virtual TString GetParamDisplay(int32_t /*index*/) { return {}; }
    virtual TString GetParamUnits(int32_t /*index*/) { return {}; }
    virtual float GetParamValue(int32_t /*index*/) { return 0; }
    virtual void SetParamValue(int32_t index, float value, bool flag, bool notify);
    virtual void ParamChanged(int32_t index, float value, bool flag);
    virtual void RefreshParamCount(bool /*requery*/) {}
    /// Runs an entry of a parameter's context menu.
    virtual void ExecuteMenuItem(TMenuItemList& /*items*/, int32_t /*index*/, intptr_t /*param*/) {}

    // ---- Programs ----
    virtual int32_t GetCurrentProgram() { return 0; }
    virtual TString GetProgramName(int32_t /*index*/) { return {}; }
    virtual void SetProgram(int32_t /*index*/) {}
    virtual void EditProgramName(int32_t index, TString& name, bool store);

    // ---- Description ----
    virtual TString GetIndexedText(int32_t /*index*/) { return {}; }
    virtual bool MatchesInfo(const TAudioPluginInfo& /*info*/) { return false; }
    virtual TString GetVersionText() { return u"1"; }
    virtual TString GetCategoryText() { return {}; }

    // ---- Editor input ----
    virtual bool KeyDown(uint32_t /*key*/, uint32_t /*modifiers*/) { return false; }
    virtual bool KeyUp(uint32_t /*key*/, uint32_t /*modifiers*/) { return false; }
    /// 120 for each notch.
    virtual bool MouseWheel(int32_t /*delta*/) { return false; }

    /// A line of the trace (category 1) or a problem (0). Nesting is +1 on an operation's first line and -1 on its
    /// "Finished (" line.
    virtual void Log(TStringView text, uint8_t category, int32_t nestingChange, bool detail);

    // ---- Editors ----
    void AddEditor(TOwned<TBaseAudioPluginEditor> editor);
    int EditorCount() const { return static_cast<int>(FEditors.size()); }
    TBaseAudioPluginEditor* GetEditor(int index) const { return FEditors[index].get(); }
    void FreeEditors();
    /// Only the editors that do not refresh themselves, unless `all`.
    void UpdateEditors(bool all);

    // ---- What the model knows ----
    bool Loaded() const { return FLoaded; }
    /// Whether the last block failed inside the plug-in (it faulted, or refused to run), so that its outputs are not
    /// its result. The audio thread's, after `Process` or `ProcessAdding`.
    bool BlockFailed() const { return FBlockFailed; }
    bool Active() const { return FActive; }
    bool IsShell() const { return FIsShell; }
    bool IsEffect() const { return FIsEffect; }
    bool IsInstrument() const { return FIsInstrument; }
    bool HasEditor() const { return FHasEditor; }
    bool AcceptsNotes() const { return FAcceptsNotes; }
    const TString& Name() const { return FName; }
    const TString& CreationName() const { return FCreationName; }
    const TString& Vendor() const { return FVendor; }
    const TString& VendorUrl() const { return FVendorUrl; }
    const TString& VendorEmail() const { return FVendorEmail; }
    const TAudioPluginInfo& Info() const { return FInfo; }
    TAudioPluginHostIf& Host() const { return *FHost; }
    TShellPluginInfoList& ShellPlugins() const { return *FShellPlugins; }
    int32_t ParamCount() const { return FParamCount; }
    int32_t ProgramCount() const { return FProgramCount; }
    int32_t Latency() const { return FLatency; }
    uint32_t Capabilities() const { return FCapabilities; }
    uint32_t ProcessFlags() const { return FProcessFlags; }
    bool Offline() const { return (FProcessFlags & pfOfflineMask) != 0; }
    int32_t SampleRate() const { return FSampleRate; }
    int32_t MaxBlockSize() const { return FMaxBlockSize; }
    double Tempo() const { return FTempo; }
    const TAudioTimeBase& TimeBase() const { return FTimeBase; }
    double SamplesPerTick() const { return FSamplesPerTick; }
    double TicksPerStep() const { return FTicksPerStep; }
    bool Playing() const { return FPlaying; }
    int32_t SongPosition() const { return FSongPosition; }
    bool PositionJumped() const { return FPositionJumped; }
    void ClearPositionJumped() { FPositionJumped = false; }
    int32_t InputLatency() const { return FInputLatency; }
    int32_t OutputLatency() const { return FOutputLatency; }
    bool Creating() const { return FCreating; }
    uint8_t BridgeMode() const { return FBridgeMode; }

    const std::vector<TAudioBusInfo>& AudioInputBuses() const { return FAudioInputBuses; }
    const std::vector<TAudioBusInfo>& AudioOutputBuses() const { return FAudioOutputBuses; }
    const std::vector<TAudioBusInfo>& EventInputBuses() const { return FEventInputBuses; }
    const std::vector<TAudioBusInfo>& EventOutputBuses() const { return FEventOutputBuses; }
    const std::vector<TAudioBusState>& AudioInputBusStates() const { return FAudioInputBusStates; }
    const std::vector<TAudioBusState>& AudioOutputBusStates() const { return FAudioOutputBusStates; }

protected:
    /// Gives each bus from the old counts on the state that the bus asks for; the earlier buses keep theirs.
    void InitBusStates(size_t oldInputCount, size_t oldOutputCount);
    void RecomputeSamplesPerTick();

    std::vector<TOwned<TBaseAudioPluginEditor>> FEditors;
    std::unique_ptr<TShellPluginInfoList> FShellPlugins;
    std::array<bool, PluginOptionCount> FOptions = {false, true,  true, false, false, false,
                                                    false, false, true, true,  false};
    TString FVendor, FVendorUrl, FVendorEmail;
    double FSamplesPerTick = 1;
    double FTicksPerStep = 1;
    bool FPositionJumped = false;
    int32_t FInputLatency = 0, FOutputLatency = 0;
    TAudioPluginHostIf* FHost = nullptr;
    TOwned<TDummyHost> FOwnHost;
    TString FName, FCreationName;
    bool FLoaded = false;
    std::atomic<bool> FBlockFailed = false;
    bool FActive = false;
    bool FCreating = false;
    alignas(8) TAudioPluginInfo FInfo;
    int32_t FSampleRate = 0, FMaxBlockSize = 0;
    double FTempo = 0;
    TAudioTimeBase FTimeBase;
    bool FPlaying = false;
    int32_t FSongPosition = 0;
    uint32_t FProcessFlags = DefaultProcessFlags;
    int32_t FParamCount = 0, FProgramCount = 0;
    int32_t FLatency = 0;
    std::vector<TAudioBusInfo> FAudioInputBuses, FAudioOutputBuses, FEventInputBuses, FEventOutputBuses;
    std::vector<TAudioBusState> FAudioInputBusStates, FAudioOutputBusStates;
    bool FHasEditor = false;
    bool FAcceptsNotes = false;
    bool FIsEffect = false, FIsInstrument = false;
    uint32_t FCapabilities = 0;
    bool FIsShell = false;
    uint8_t FBridgeMode = 3;
    bool FHooksInstalled = false;
    float FSpareSingle = -1;
    int32_t FSpareCount = 48;
    int32_t FSpareFlags = 0;
};

/// A note number from a pitch: rounded half to even and limited to 0..127.
int NoteOfPitch(float pitch);

/// The character that a virtual key gives with the calling thread's keyboard state; 0 when it gives none or two.
char16_t VirtualKeyToChar(uint32_t key, uint32_t modifiers);

} // namespace kestrin
