#pragma once

// The stand-in of a plug-in that runs in the loader process. It decides which loader a description needs, starts it,
// connects a wrapper bridge, asks the loader to load the plug-in and mirrors what the loader writes into the
// information share. Every operation of the plug-in model becomes a wrapper message; what the loader asks of us becomes
// a call of our host. A plug-in that could not be loaded answers every call from its empty mirror.
//
// Threads: as for any plug-in. Processing and the event calls come from the audio thread; the loader's requests arrive
// on the bridge's processing thread and reach the host from there, except the editor's resize, which is posted to the
// main thread.

#include "base/Delegate.h"
#include "base/Stream.h"
#include "hosting/bridge/WrapperBridge.h"
#include "hosting/model/AudioPlugin.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrin {

class TBridgedEditor;

/// Loader kinds: none, a 32-bit loader and a 64-bit loader.
enum TLoaderKind : uint8_t { lkNone = 0, lkLoader32 = 2, lkLoader64 = 3 };

class TBridgedPlugin : public TBaseAudioPlugin {
public:
    using TNotify = TDelegate<void(TBridgedPlugin& sender)>;

    /// Opens the bridge and, unless `defer`, starts the loader and loads the plug-in at once; `Loaded` tells whether
    /// that worked. `reserved` is kept and never called; `onBridgeLost` is called when the loader goes away.
    TBridgedPlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup,
                   TNotify reserved = {}, TNotify onBridgeLost = {}, bool defer = false);
    ~TBridgedPlugin() override;

    /// The loader that a description needs: a 32-bit one for the old kinds, otherwise by the bitness of the file of a
    /// format that keeps its plug-ins on disk, and none for kinds that no format claims.
    static TLoaderKind StartDecision(const TAudioPluginInfo& info);
    /// Makes every proxy created afterwards use that loader whatever its description says; nothing decides again.
    /// For the harness and the tests, which bridge a kind that no format claims. Main thread.
    static void ForceLoaderKind(std::optional<TLoaderKind> kind);
    /// The loader of a kind, under `LoaderFolder`; empty for `lkNone`.
    static TString LoaderPath(TLoaderKind kind);

    /// Starts the loader and loads the plug-in, for a proxy made with `defer`. Main thread.
    void LoadPluginNow();
    /// The same with a loader that `startLoader` starts for `Bridge().Name()`, such as one inside this process; it
    /// answers whether it did.
    void LoadPluginWith(const std::function<bool()>& startLoader);

    /// A call of the plug-in's dispatcher. For the two block opcodes of `TWrapperBridge`, `index` counts the 32-bit
    /// values at `ptr`, which travel through the bridge; any other pointer is not followed by the loader.
    int64_t CallDispatcher(int32_t opcode, int32_t index, int64_t value, void* ptr);

    TWrapperBridge& Bridge() { return *FBridge; }
    /// The loader process, while one is known; owned by the proxy.
    void* LoaderProcess() const { return FLoaderProcess; }
    int32_t InputChannels() const { return FInputChannels; }
    int32_t OutputChannels() const { return FOutputChannels; }

    // ---- Processing ----
    void ProcessAdding(const float* const* inputs, float* const* outputs, int32_t frames) override;
    void Process(const float* const* inputs, float* const* outputs, int32_t frames) override;
    /// `Process` with its outcome: False when the loader did not process the block (not loaded, gone, hung or the
    /// block too large), and the outputs are then left as they were.
    bool TryProcess(const float* const* inputs, float* const* outputs, int32_t frames);
    /// The same for `ProcessAdding`.
    bool TryProcessAdding(const float* const* inputs, float* const* outputs, int32_t frames);
    /// How long a block may take in the loader before the loader counts as hung and is ended, in milliseconds.
    void SetProcessTimeout(int milliseconds) { FProcessTimeout = milliseconds; }
    void Reset() override;
    void SendMidiEvent(int32_t bus, uint32_t msg, int32_t sampleOffset) override;
    void NoteOn(int32_t bus, int32_t noteId, int32_t reserved, float pitch, uint8_t velocity, uint8_t channel,
                int32_t length, uint8_t flags, int32_t sampleOffset) override;
    void NoteOff(int32_t bus, int32_t noteId, float pitch, uint8_t velocity, uint8_t channel, uint8_t flags,
                 int32_t sampleOffset) override;
    void SendPitchBend(int32_t bus, int32_t channel, int32_t cents, int32_t sampleOffset) override;
    void SetPitchBendRange(int32_t semitones) override;
    void SetActive(bool active) override;

    // ---- State ----
    void SaveLoadState(TStream& stream, bool save, void* context) override;
    void LoadPresetFile(TStream& stream) override;
    void StoreSnapshot() override;
    void RestoreSnapshot() override;
    /// The plug-in's chunk, loaded from what remains of the stream and saved at its position.
    void LoadChunk(TStream& stream);
    void SaveChunk(TStream& stream, bool flag);

    // ---- Parameters and programs ----
    void FlushEditorResize() override;
    /// The loader's plug-in pushes its parameter changes to its editor side, where some take effect (a program
    /// change, say), and the mirror reads them back.
    void FlushParamChanges() override;
    TString GetParamName(int32_t index) override;
    TString GetParamDisplay(int32_t index) override;
    TString GetParamUnits(int32_t index) override;
    float GetParamValue(int32_t index) override;
    void SetParamValue(int32_t index, float value, bool flag, bool notify) override;
    void RefreshParamCount(bool requery) override;
    void RefreshProgramCount(bool requery);
    void RefreshAudioBuses(bool requery);
    void RefreshEventBuses(bool requery);
    int32_t GetCurrentProgram() override;
    TString GetProgramName(int32_t index) override;
    void SetProgram(int32_t index) override;
    void EditProgramName(int32_t index, TString& name, bool store) override;

    // ---- Description ----
    void ReloadInfo() override;
    TString GetIndexedText(int32_t index) override;
    bool MatchesInfo(const TAudioPluginInfo& info) override;
    TString GetVersionText() override;
    TString GetCategoryText() override;
    /// The loader's private value, passed on unread.
    int32_t PluginHook76();
    void PluginHook83(int64_t value);
    bool MouseWheel(int32_t delta) override;

    // ---- Editor ----
    /// The editor, once a plug-in with one has loaded; null before.
    TBridgedEditor* BridgedEditor() const;

private:
    // Requests of the loader, on the bridge's processing thread (or the main thread for those that show something).
    void HandleLoaderMessage(TBridge& sender, int32_t share, TBridgeMessage& message);
    void HandleBridgeReport(TBridge& sender, TStringView text, bool flag1, bool flag2, bool flag3);
    void HandleBridgeLost(TBridge& sender, int32_t reason);
    void HandlePostedMessage(TBridge& sender, uintptr_t wParam, intptr_t lParam);
    void HandlePluginChanged(int64_t what, int64_t value);

    void InitLoadedPlugin();
    void BuildLoadRequest();
    void ReadInfoShare();
    void ReadShellList();
    void ResizeBusArrays();
    int64_t SaveState(TStream& stream, int32_t kind);
    void LoadState(TStream& stream, int32_t kind);
    bool RunBlock(const float* const* inputs, float* const* outputs, int32_t frames, bool adding);
    bool RunBlockThrough(const float* const* inputs, float* const* outputs, int32_t frames, bool adding);
    bool WriteBlock(const float* const* inputs, int32_t frames, bool adding, int32_t events,
                    const bridge::TProcessSetup& setup, const TAudioTimeInfo& time);
    static bool CheckBlockRoom(std::span<const std::byte> block, int32_t frames, int32_t channels);
    bool ReadBlock(float* const* outputs, int32_t frames, bool adding);
    /// Keeps a value that the plug-in reported in the mirror, so that it reads back as the plug-in has it.
    void MirrorParamValue(int32_t index, float value);
    void FillProcessSetup(bridge::TProcessSetup& setup);
    /// The rate, block size, tempo and time grid, which the load request and the processing set-up both carry.
    template <class TRecord>
    void CopyTiming(TRecord& record) const;
    void LoaderHung(TBridge& sender);
    /// A text of an element of an information array, or of the information block; empty where the loader lied.
    TString ReadElementText(int32_t array, int32_t index, int64_t at, int64_t chars);
    TString ReadInfoText(int64_t at, int64_t chars);
    template <class T>
    T ReadInfoValue(int64_t at) {
        const TShareView info = FBridge->Info();
        return bridge::ReadValue<T>(info, at);
    }

    TNotify FReserved, FOnBridgeLost;
    std::unique_ptr<TWrapperBridge> FBridge;
    bool FRefreshFromLoader = true;
    int32_t FInputChannels = 0, FOutputChannels = 0;
    int32_t FPrevInputBusCount = 0, FPrevOutputBusCount = 0;
    std::atomic<int32_t> FProcessGate = 0;
    std::atomic<bool> FParamMark = false, FProgramsPending = false;
    TSimpleBridgeEventBuffer FEventBuffer;
    TMemoryStream FSnapshot;
    std::atomic<int32_t> FParamSetDepth = 0;
    std::vector<std::atomic<bool>> FParamEcho;
    void* FLoaderProcess = nullptr;
    int FProcessTimeout = TWrapperBridge::CallTimeoutMs;
    std::atomic<bool> FFailureLogged = false;
    std::vector<bridge::TEventRecord> FBlockChanges = std::vector<bridge::TEventRecord>(1024);
};

} // namespace kestrin
