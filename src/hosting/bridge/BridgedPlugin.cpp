/*
 * Presents a plug-in that runs in a separate loader process as if it were a local one.
 * Construction connects the bridge, picks a loader by the bitness of the plug-in's file, starts
 * it, sends the load request and copies the plug-in's description out of the information share.
 * After that, calls become messages to the loader, bulk data such as states goes through the
 * request share, and names, values and counts are read from the information share. In the other
 * direction, the loader's messages become calls on the host, many of them only while a plug-in is
 * loaded. Views of a share are kept short, since a share cannot be remapped while one is held.
 */
#include "hosting/bridge/BridgedPlugin.h"

#include "base/ExecutableFiles.h"
#include "base/Files.h"
#include "graphics/display/DispMetrics.h"
#include "hosting/bridge/BridgeWindow.h"
#include "hosting/bridge/BridgedEditor.h"
#include "hosting/bridge/BridgedEvents.h"
#include "hosting/bridge/LoaderQueue.h"
#include "hosting/bridge/ShellEntries.h"
#include "hosting/formats/PluginFormats.h"
#include "hosting/model/PluginEditor.h"
#include "hosting/model/ShellPlugins.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kestrin {

using namespace bridge;

namespace {

// What every load request says of the host.
constexpr TStringView VendorText = u"Orvanta", ProductText = u"Zestra Wrapper";

// What the bridge's window is posted when the loader's editor changed its size.
constexpr uintptr_t PostedEditorResized = 0x1002;

// Shared by the whole process: while it is set, it decides for each plug-in constructed, whatever
// its file says.
std::optional<TLoaderKind> ForcedKind;

/// The module file of a plug-in named by its bundle folder, for either bitness; any other path as it is.
TString BundleModuleFile(TStringView path) {
    TString folder(path);
    while (folder.size() > 3 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    if (!FolderExists(folder)) return folder;
    const size_t slash = folder.find_last_of(u"\\/");
    const TString name = slash == TString::npos ? folder : folder.substr(slash + 1);
    // The 64-bit folder comes first, so a bundle with both yields that one: D:\P\Foo.vst3 becomes
    // D:\P\Foo.vst3\Contents\x86_64-win\Foo.vst3.
    for (const TStringView architecture : {u"x86_64-win", u"x86-win"}) {
        const TString file = folder + u"\\Contents\\" + TString(architecture) + u"\\" + name;
        if (FileExistsQuiet(file)) return file;
    }
    return folder;
}

// Lower case and without the folder, so that C:\A\Synth.dll and D:\B\SYNTH.DLL compare equal in
// `MatchesInfo`.
TString FileNameOnly(TStringView path) {
    const size_t slash = path.find_last_of(u"\\/");
    return LowerCase(slash == TStringView::npos ? path : path.substr(slash + 1));
}

} // namespace

TBridgedPlugin::TBridgedPlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup,
                               TNotify reserved, TNotify onBridgeLost, bool defer)
    : TBaseAudioPlugin(host, info, setup), FReserved(reserved), FOnBridgeLost(onBridgeLost),
      FBridge(std::make_unique<TWrapperBridge>(u"")) {
    // The handlers are in place before `Connect`, so that no event of the connection finds them
    // unset.
    FBridge->Events.OnMessage = Method<&TBridgedPlugin::HandleLoaderMessage>(this);
    FBridge->Events.OnReport = Method<&TBridgedPlugin::HandleBridgeReport>(this);
    FBridge->Events.OnDisconnected = Method<&TBridgedPlugin::HandleBridgeLost>(this);
    FBridge->Events.OnPostedMessage = Method<&TBridgedPlugin::HandlePostedMessage>(this);
    FBridge->Events.OnHung = Method<&TBridgedPlugin::LoaderHung>(this);
    FBridge->Connect();
    FCreating = true;
    FBridgeMode = StartDecision(FInfo);
    // With `defer` nothing is started here, but the loader's kind is already decided, so
    // `LoadPluginNow` can be called later as it is.
    if (!defer) LoadPluginNow();
    FCreating = false;
}

TBridgedPlugin::~TBridgedPlugin() {
    Log(u"TBridgedPlugin.Destroy", lcTrace, 0, false);
    // The editors speak to the loader as they close, so they go while the bridge is still there.
    FreeEditors();
    // The loader is first asked to close and then has a second to end by itself. Without a process
    // the wait succeeds at once.
    if (FBridge->Connected()) FBridge->SendClosePlugin();
    if (FLoaderProcess && !WaitForProcessEnd(FLoaderProcess, 1000)) {
        Log(u"Bridge process destruction timed out", lcProblem, 0, false);
        // A loader that does not end by itself hangs: nothing of ours is left in it.
        EndProcess(FLoaderProcess);
    }
    // The bridge was given this process handle through `SetPeerProcess`, so it goes before the
    // handle is closed.
    FBridge.reset();
    CloseProcessHandle(FLoaderProcess);
}

// ---- Starting the loader

TLoaderKind TBridgedPlugin::StartDecision(const TAudioPluginInfo& info) {
    if (ForcedKind) return *ForcedKind;
    // These two kinds take the 32-bit loader without a look at any file.
    if (info.Kind == 1 || info.Kind == 5) return lkLoader32;
    const TPluginFormat* format = PluginFormats().FindFormatByKind(info.Kind);
    // An unknown format, or one whose plug-ins are not files on disk, gets no loader.
    if (!format || !(format->Flags() & ffOnDisk)) return lkNone;
    // The image of the module itself tells the bitness, not its name or folder. A file that is
    // neither kind of library gets no loader.
    switch (GetFileImageKind(BundleModuleFile(InfoText(info.FileName)))) {
    case ikLibrary64: return lkLoader64;
    case ikLibrary32: return lkLoader32;
    default: return lkNone;
    }
}

void TBridgedPlugin::ForceLoaderKind(std::optional<TLoaderKind> kind) {
    ForcedKind = kind;
}

// The empty path for `lkNone` is what makes `LoadPluginNow` start nothing and log nothing, unlike
// a loader file that is missing.
TString TBridgedPlugin::LoaderPath(TLoaderKind kind) {
    switch (kind) {
    case lkLoader32: return LoaderFolder() + TString(Loader32Name);
    case lkLoader64: return LoaderFolder() + TString(Loader64Name);
    default: return {};
    }
}

void TBridgedPlugin::LoadPluginNow() {
    // Until the new process exists the bridge has none to watch, so an earlier handle does not
    // stand in for it.
    FBridge->SetPeerProcess(nullptr);
    const TString path = LoaderPath(static_cast<TLoaderKind>(FBridgeMode));
    if (!path.empty() && FileExistsQuiet(path)) {
        const TString arguments =
            LoaderArguments(FBridge->Name(), CurrentProcessId(), (FInfo.Flags & pifLoaderOption) != 0);
        // The lambdas hold `path` and `arguments` by reference, which works because
        // `LoadPluginWith` runs the starter before it returns.
        LoadPluginWith([&] {
            return LoaderQueue()
                .Start(path, arguments,
                       [this](TStringView, void* process) {
                           // The plug-in keeps the handle and closes it in its destructor; the
                           // bridge only gets to use it.
                           FLoaderProcess = process;
                           FBridge->SetPeerProcess(process);
                       })
                .has_value();
        });
    } else if (!path.empty()) {
        Log(u"The bridge's loader is missing: " + path, lcProblem, 0, false);
    }
    FCreating = false;
}

// The way of starting is passed in, so the wait and the initialization are the same whatever
// brings the loader up.
void TBridgedPlugin::LoadPluginWith(const std::function<bool()>& startLoader) {
    if (startLoader()) {
        // The wait can end without a connection, so the state is asked afterwards; unconnected, no
        // load request is sent.
        FBridge->WaitForConnection(5000);
        if (FBridge->Connected()) InitLoadedPlugin();
    }
    FCreating = false;
}

// Works on any record with these field names, so the load request and the block setup cannot drift
// apart. The explicit instantiation below lets other source files link to the one for
// `TProcessSetup`.
template <class TRecord>
void TBridgedPlugin::CopyTiming(TRecord& record) const {
    record.SampleRate = FSampleRate;
    record.MaxBlockSize = FMaxBlockSize;
    record.Tempo = FTempo;
    record.StepsPerBar = FTimeBase.StepsPerBar;
    record.StepsPerBeat = FTimeBase.StepsPerBeat;
    record.TicksPerBeat = FTimeBase.TicksPerBeat;
}
// Each block's setup carries the timing too.
template void TBridgedPlugin::CopyTiming(TProcessSetup&) const;

void TBridgedPlugin::BuildLoadRequest() {
    const TShellPluginInfoList* shells = FInfo.ShellList;
    // The share has to hold the request and one entry for each shell plug-in; no list counts as
    // zero entries.
    const int64_t size = LoadRequestSize(shells ? shells->Count() : 0);
    if (!FBridge->EnsureShareSize(shRequest, size, false)) return;
    const TShareView share = FBridge->Request();
    // The size is checked again on the view itself, since it is this mapping that gets written.
    if (int64_t(share.size()) < size) return;
    // The same share also carries states, so what an earlier use left there is wiped before the
    // fields are set.
    std::fill_n(share.data(), size, std::byte{0});

    // Put together locally and copied in one go, so the share's memory needs no particular
    // alignment for the record.
    TLoadRequest request;
    request.Kind = FInfo.Kind;
    SetFieldText(request.Name, InfoText(FInfo.Name));
    SetFieldText(request.FileName, InfoText(FInfo.FileName));
    std::memcpy(request.ClassId, &FInfo.ClassId, sizeof request.ClassId);
    request.Flags = FInfo.Flags;
    request.Extra = FInfo.Extra;
    CopyTiming(request);
    SetFieldText(request.Vendor, VendorText);
    SetFieldText(request.Product, ProductText);
    const TDispMetrics& metrics = FHost->GetDispMetrics();
    request.PPI = metrics.PPI();
    request.TruePPI = metrics.TruePPI();
    std::memcpy(share.data(), &request, sizeof request);
    WriteShellEntries(share, shells);
}

void TBridgedPlugin::InitLoadedPlugin() {
    FLoaded = false;
    // The host is asked before the view is taken, so its code does not run while the mapping is
    // held.
    const bool hostFlag = FHost->QueryHostFlag(0);
    {
        // The block ends the view before the load request is sent; a change of the share's mapping
        // would otherwise have to wait for it.
        const TShareView info = FBridge->Info();
        // Only the fixed fields before the arrays are cleared, and no more than a short share has.
        std::fill_n(info.data(), std::min<size_t>(info.size(), InfoArraysAt), std::byte{0});
        WriteValue<int32_t>(info, InfoHostFlagsAt, hostFlag ? 1 : 0);
    }
    BuildLoadRequest();
    // On success the order matters: the shares are refreshed before they are read, and
    // `FHasEditor` is known only after `ReadInfoShare`.
    if (FBridge->SendLoadPlugin()) {
        FBridge->RefreshAll();
        FLoaded = true;
        ReadInfoShare();
        ReadShellList();
        // With no previous buses, `ResizeBusArrays` treats each bus as new and sets up its state
        // from the start.
        FPrevInputBusCount = FPrevOutputBusCount = 0;
        if (FHasEditor) AddEditor(Make<TBridgedEditor>(*this));
        // The load has just filled the information share, so `ReloadInfo` reads it without asking
        // the loader to refresh it. Later calls do ask.
        FRefreshFromLoader = false;
        ReloadInfo();
        FRefreshFromLoader = true;
    }
    FProcessGate.exchange(1);
}

void TBridgedPlugin::ReadInfoShare() {
    const TShareView info = FBridge->Info();
    FName = ReadTextAt(info, InfoNameAt, InfoNameChars);
    FVendor = ReadTextAt(info, InfoVendorAt, InfoVendorChars);
    FVendorUrl = ReadTextAt(info, InfoVendorUrlAt, InfoUrlChars);
    FVendorEmail = ReadTextAt(info, InfoVendorEmailAt, InfoUrlChars);
    // When the share is too short, the class id that the plug-in was created with stays.
    if (InfoClassIdAt + int64_t(sizeof FInfo.ClassId) <= int64_t(info.size()))
        std::memcpy(&FInfo.ClassId, info.data() + InfoClassIdAt, sizeof FInfo.ClassId);
    const auto capabilities = ReadValue<uint32_t>(info, InfoCapabilitiesAt);
    // Zero means that the loader reported none, and the basic set is assumed.
    FCapabilities = capabilities != 0 ? capabilities : BaseCapabilities;
    // The order of the arrays, used by number from here on: 0 parameters, 1 programs, 2 and 3
    // audio inputs and outputs, 4 and 5 event inputs and outputs.
    const std::array<TInfoArray, 6> arrays = FBridge->InfoArrays();
    FParamCount = static_cast<int32_t>(arrays[0].Count);
    FProgramCount = static_cast<int32_t>(arrays[1].Count);
    FLatency = ReadValue<int32_t>(info, InfoLatencyAt);
    const auto state = ReadValue<uint32_t>(info, InfoStateBitsAt);
    FHasEditor = state & isHasEditor;
    FIsInstrument = state & isInstrument;
    FIsEffect = !FIsInstrument;
    FAcceptsNotes = state & isAcceptsNotes;
    FIsShell = state & isShell;
    // Atomics can be neither copied nor moved, so the vector is replaced as a whole, with each
    // mark false.
    FParamEcho = std::vector<std::atomic<bool>>(static_cast<size_t>(FParamCount));
}

void TBridgedPlugin::ReadShellList() {
    FShellPlugins->Clear();
    // The answer lies in the share that carried the load request, so it has to be read before a
    // state or another request overwrites it.
    const TShareView share = FBridge->Request();
    ReadShellEntries(share, *FShellPlugins);
}

// ---- The loader's requests

void TBridgedPlugin::HandleLoaderMessage(TBridge&, int32_t share, TBridgeMessage& message) {
    // Answers are written into the message that brought the request, so a case must read its
    // arguments before it overwrites them. Cases that need a loaded plug-in leave the message as
    // it is when there is none; message boxes and log lines get through during a load as well.
    TMessageHeader& header = message.Header();
    switch (header.Id) {
    case miHostHook9:
        if (FLoaded) FHost->HostHook9();
        break;
    case miHostHook5:
        if (FLoaded) FHost->HostHook5();
        break;
    case miMessageBox: header.Arg1 = FHost->MessageBox(message.Text(), Int32Arg(header.Arg1)); break;
    case miHostMenuItem: {
        // Arg3 tells the loader whether the host had an entry there, since its caption may be empty.
        message.SetText({});
        header.Arg3 = 0;
        if (!FLoaded) break;
        // The host may fill this buffer or point `Caption` at a text of its own. The forced last
        // zero and the limit of 511 keep the read within 512 bytes in the first case, and a null
        // pointer gives an empty text.
        std::array<char, 512> caption{};
        TMenuItemRec item{.Caption = caption.data()};
        if (FHost->GetHostMenuItem(Int32Arg(header.Arg1), Int32Arg(header.Arg2), item)) {
            caption.back() = 0;
            header.Arg1 = item.Flags;
            header.Arg3 = 1;
            message.SetText(item.Caption ? FromUTF8(std::string_view(item.Caption, strnlen(item.Caption, 511)))
                                         : TString());
        }
        break;
    }
    case miExecuteMenuItem:
        if (FLoaded)
            FHost->ExecuteHostMenuItem(Int32Arg(header.Arg1), Int32Arg(header.Arg2),
                                       reinterpret_cast<intptr_t>(&message));
        break;
    // Both conversions use one host call, whose first argument gives the direction: 1 to samples,
    // 0 back.
    case miPositionToSamples: header.Arg1 = FHost->ConvertPosition(1, Int32Arg(header.Arg1)); break;
    case miSamplesToPosition: header.Arg1 = FHost->ConvertPosition(0, Int32Arg(header.Arg1)); break;
    case miPluginChanged:
        if (FLoaded) HandlePluginChanged(header.Arg1, header.Arg2);
        break;
    case miHostText: FHost->HostText(message.Text(), header.Arg1 != 0); break;
    case miLogLine: {
        // The loader's own account, above all of why a load failed, which only it can give.
        const int64_t category = header.Arg1, nesting = header.Arg2;
        // Limited before narrowing, since a plain cast to a byte would turn category 256 into 0;
        // here it becomes 255. A nesting of 100 becomes 64.
        Log(message.Text(), static_cast<uint8_t>(std::clamp<int64_t>(category, 0, 255)),
            Int32Arg(std::clamp<int64_t>(nesting, -64, 64)), header.Arg3 != 0);
        break;
    }
    case miParamChanged: {
        if (!FLoaded) break;
        const int32_t index = Int32Arg(header.Arg1);
        // While `SetParamValue` is sending, a report is only marked and its value dropped, since
        // the value is read afresh afterwards. An index outside the marks is ignored.
        if (FParamSetDepth > 0) {
            if (index >= 0 && size_t(index) < FParamEcho.size()) FParamEcho[size_t(index)] = true;
        } else {
            FHost->ParamChangedByPlugin(index, ArgToSingle(header.Arg2));
        }
        break;
    }
    // Only posted here; the thread that owns the bridge's window does the work in
    // `HandlePostedMessage`.
    case miEditorSizeChanged: FBridge->PostToOwner(PostedEditorResized, 0); break;
    case miProcessFailed: FHost->HostHook29(); break;
    case miHostHook30: FHost->HostHook30(); break;
    default: break;
    }
    (void)share;
}

// `what` is a set of bits, so one message can report several changes, handled one after the other.
void TBridgedPlugin::HandlePluginChanged(int64_t what, int64_t value) {
    if ((what & cbEditorSize) && EditorCount() > 0) {
        // The editor takes its new size from the share first, so the host finds it current when it
        // is told.
        GetEditor(0)->UpdateSize();
        FHost->EditorResized((value & 1) != 0);
    }
    if (what & cbIOChanged) FHost->IOChanged();
    if (what & cbLoader) NotifyDisplayChanged(dcLoader, true);
    // Sent in each case, with 0 when neither parameters nor programs changed.
    NotifyDisplayChanged(
        static_cast<uint8_t>(((what & cbParameters) ? dcParameters : 0) | ((what & cbPrograms) ? dcPrograms : 0)),
        true);
    if (what & cbLatency) {
        // Stored before the notification, so that whoever asks in response gets the new latency.
        FLatency = ReadInfoValue<int32_t>(InfoLatencyAt);
        NotifyLatencyChanged();
    }
}

void TBridgedPlugin::HandlePostedMessage(TBridge&, uintptr_t wParam, intptr_t) {
    if (wParam != PostedEditorResized) return;
    // The editor may have closed between the posting and the delivery, hence the check; the host
    // is told either way.
    if (EditorCount() > 0) GetEditor(0)->UpdateSize();
    FHost->EditorResized(false);
}

void TBridgedPlugin::HandleBridgeReport(TBridge&, TStringView text, bool flag1, bool, bool flag3) {
    FHost->Log(text, flag3 ? lcTrace : lcProblem, 0, flag1);
}

void TBridgedPlugin::HandleBridgeLost(TBridge&, int32_t) {
    // Cleared before the call, so that the receiver sees a plug-in that is no longer loaded.
    FLoaded = false;
    FCreating = false;
    FOnBridgeLost(*this);
}

// ---- Calls

int64_t TBridgedPlugin::CallDispatcher(int32_t opcode, int32_t index, int64_t value, void* ptr) {
    return FBridge->SendDispatcherCall(opcode, index, value, ptr);
}

void TBridgedPlugin::Reset() {
    TBaseAudioPlugin::Reset();
    FBridge->SendReset();
}

void TBridgedPlugin::SetActive(bool active) {
    TBaseAudioPlugin::SetActive(active);
    // Stays all zero when the plug-in is switched off; only activation needs the timing.
    TProcessSetup setup{};
    if (active) FillProcessSetup(setup);
    // The flag is written before the request goes out, so the loader finds the current one when it
    // activates the plug-in. The view ends with the block, before the send.
    if (FActive) {
        const bool hostFlag = FHost->QueryHostFlag(0);
        const TShareView info = FBridge->Info();
        WriteValue<int32_t>(info, InfoHostFlagsAt, hostFlag ? 1 : 0);
    }
    FBridge->SendSetActive(active, setup);
}

void TBridgedPlugin::PluginHook83(int64_t value) {
    FBridge->SendHook83(value);
}

bool TBridgedPlugin::MouseWheel(int32_t delta) {
    return FBridge->SendMouseWheel(delta);
}

// ---- State

int64_t TBridgedPlugin::SaveState(TStream& stream, int32_t kind) {
    // The loader writes the state into the request share and answers its length in bytes. Zero or
    // less means there is nothing to save, and the stream is left untouched.
    const int64_t count = FBridge->SendSaveState(kind);
    if (count <= 0) return 0;
    // Held for the copy: a resize by the loader meanwhile waits for it.
    const TShareView share = FBridge->Request();
    if (count > int64_t(share.size())) {
        // A state cut to what is there would be stored as if whole: nothing is saved instead.
        Log(u"The bridged plug-in's state is larger than the share that holds it; it was not saved.", lcProblem, 0,
            false);
        return 0;
    }
    stream.WriteBuffer(share.data(), static_cast<size_t>(count));
    return count;
}

void TBridgedPlugin::LoadState(TStream& stream, int32_t kind) {
    // What remains of the stream from its position, not its whole size: the state may follow other data.
    const int64_t count = stream.Remaining();
    // At least one byte is asked for, so an empty stream still makes a valid request and reaches
    // the loader with a count of 0.
    if (!FBridge->EnsureShareSize(shRequest, std::max<int64_t>(count, 1), false)) return;
    {
        // The view has to be gone before the send, since the loader cannot have the share remapped
        // while it is held.
        const TShareView share = FBridge->Request();
        if (int64_t(share.size()) < count) return;
        stream.ReadBuffer(share.data(), static_cast<size_t>(count));
    }
    FBridge->SendLoadState(kind, count);
}

void TBridgedPlugin::SaveLoadState(TStream& stream, bool save, void*) {
    if (save)
        SaveState(stream, skWhole);
    else
        LoadState(stream, skWhole);
}

void TBridgedPlugin::LoadChunk(TStream& stream) {
    LoadState(stream, skChunkToLoad);
}

void TBridgedPlugin::SaveChunk(TStream& stream, bool flag) {
    SaveState(stream, flag ? skChunkFlagged : skChunk);
}

void TBridgedPlugin::LoadPresetFile(TStream& stream) {
    LoadState(stream, skPresetFile);
}

void TBridgedPlugin::StoreSnapshot() {
    // The snapshot holds one state, from its start.
    FSnapshot.Clear();
    SaveState(FSnapshot, skWhole);
    SetOption(poSnapshotHeld, true);
}

void TBridgedPlugin::RestoreSnapshot() {
    if (!GetOption(poSnapshotHeld)) return;
    // `LoadState` takes what remains from the current position, and after saving that is the end,
    // where nothing would be left.
    FSnapshot.SetPosition(0);
    LoadState(FSnapshot, skWhole);
}

// ---- Parameters and programs

void TBridgedPlugin::FlushEditorResize() {
    // What is brought up to date here is the program count. The exchange reads and clears the mark
    // in one step, so one set just afterwards waits for the next call.
    if (FProgramsPending.exchange(false)) RefreshProgramCount(true);
}

void TBridgedPlugin::FlushParamChanges() {
    if (FLoaded) FBridge->SendFlushParamChanges();
}

// `array` picks both the table and the size of its records. The tables are looked up on each call,
// so a changed count or place is noticed.
TString TBridgedPlugin::ReadElementText(int32_t array, int32_t index, int64_t at, int64_t chars) {
    const std::array<TInfoArray, 6> arrays = FBridge->InfoArrays();
    const TShareView info = FBridge->Info();
    return ReadTextAt(InfoElement(info, arrays[size_t(array)], index, InfoElementSizes[size_t(array)]), at, chars);
}

TString TBridgedPlugin::ReadInfoText(int64_t at, int64_t chars) {
    const TShareView info = FBridge->Info();
    return ReadTextAt(info, at, chars);
}

TString TBridgedPlugin::GetParamName(int32_t index) {
    return ReadElementText(0, index, ParamNameAt, 32);
}

TString TBridgedPlugin::GetParamDisplay(int32_t index) {
    return ReadElementText(0, index, ParamDisplayAt, 32);
}

TString TBridgedPlugin::GetParamUnits(int32_t index) {
    return ReadElementText(0, index, ParamUnitsAt, 32);
}

// Read straight from the share, without a message to the loader.
float TBridgedPlugin::GetParamValue(int32_t index) {
    const std::array<TInfoArray, 6> arrays = FBridge->InfoArrays();
    const TShareView info = FBridge->Info();
    return ReadValue<float>(InfoElement(info, arrays[0], index, InfoElementSizes[0]), ParamValueAt);
}

void TBridgedPlugin::SetParamValue(int32_t index, float value, bool flag, bool notify) {
    // A count rather than a flag, so that a nested call which ends first does not lift the
    // suppression for the outer one.
    ++FParamSetDepth;
    // Marks left from before would be reported as if this change had caused them.
    for (auto& echo : FParamEcho) echo = false;
    // The two flags travel as bits 0 and 1, so both together are 3.
    FBridge->SendParamValue(index, value, (flag ? 1 : 0) | (notify ? 2 : 0));
    FParamMark = !FHasEditor;
    // Lowered before the reports below, so that anything the host sets off goes through as usual.
    // If setting parameter 3 makes the loader report 3 once and 7 twice, the host hears of 3 and
    // then of 7, once each.
    --FParamSetDepth;
    // What the loader reported meanwhile reaches the host once, with the value it holds now.
    for (size_t i = 0; i < FParamEcho.size(); ++i)
        if (FParamEcho[i].exchange(false))
            FHost->ParamChangedByPlugin(static_cast<int32_t>(i), GetParamValue(static_cast<int32_t>(i)));
}

void TBridgedPlugin::RefreshParamCount(bool requery) {
    TBaseAudioPlugin::RefreshParamCount(requery);
    // The loader is asked to renew the table only on `requery`; the count is read from the share
    // either way.
    if (requery && FRefreshFromLoader) FBridge->SendRefreshInfo(rpParameters);
    FParamCount = static_cast<int32_t>(FBridge->InfoArrays()[0].Count);
    // Replaced only when the count differs, since a new vector loses the marks that are set.
    if (FParamEcho.size() != size_t(FParamCount))
        FParamEcho = std::vector<std::atomic<bool>>(static_cast<size_t>(FParamCount));
}

void TBridgedPlugin::RefreshProgramCount(bool requery) {
    if (requery && FRefreshFromLoader) FBridge->SendRefreshInfo(rpPrograms);
    FProgramCount = static_cast<int32_t>(FBridge->InfoArrays()[1].Count);
}

namespace {

/// Copies the bus records of an array into the model's list.
void ReadBuses(std::span<const std::byte> info, const TInfoArray& array, std::vector<TAudioBusInfo>& buses) {
    // Starting from defaults keeps the list as long as the loader's count, even where an element
    // cannot be read.
    buses.assign(array.Count, TAudioBusInfo{});
    for (uint32_t i = 0; i < array.Count; ++i) {
        // The four bus arrays use the same record size, so entry 2 serves for each of them.
        const std::span<const std::byte> element = InfoElement(info, array, int32_t(i), InfoElementSizes[2]);
        if (element.empty()) continue;
        TAudioBusInfo& bus = buses[i];
        std::memcpy(bus.Name, element.data(), sizeof bus.Name);
        // The name is copied as raw bytes and may fill its field, so the last byte is made the
        // terminator.
        bus.Name[sizeof bus.Name - 1] = 0;
        // Keeps the sums in `ReloadInfo` within reason: -1 becomes 0 and 200 becomes 64.
        bus.ChannelCount = std::clamp(ReadValue<int32_t>(element, BusChannelsAt), 0, 64);
        bus.DefaultActive = ReadValue<uint8_t>(element, BusActiveAt);
    }
}

} // namespace

void TBridgedPlugin::RefreshAudioBuses(bool requery) {
    if (requery && FRefreshFromLoader) FBridge->SendRefreshInfo(rpAudioBuses);
    const std::array<TInfoArray, 6> arrays = FBridge->InfoArrays();
    const TShareView info = FBridge->Info();
    ReadBuses(info, arrays[2], FAudioInputBuses);
    ReadBuses(info, arrays[3], FAudioOutputBuses);
    ResizeBusArrays();
}

void TBridgedPlugin::ResizeBusArrays() {
    const auto oldInputs = static_cast<size_t>(FPrevInputBusCount),
               oldOutputs = static_cast<size_t>(FPrevOutputBusCount);
    FAudioInputBusStates.resize(FAudioInputBuses.size());
    FAudioOutputBusStates.resize(FAudioOutputBuses.size());
    // Passes on how many leading buses were there before and still are: 2 when inputs go from 2 to
    // 4, 1 when they go from 4 to 1.
    InitBusStates(std::min(oldInputs, FAudioInputBuses.size()), std::min(oldOutputs, FAudioOutputBuses.size()));
    // Stored last, since the old counts are what tells kept buses from new ones.
    FPrevInputBusCount = static_cast<int32_t>(FAudioInputBuses.size());
    FPrevOutputBusCount = static_cast<int32_t>(FAudioOutputBuses.size());
}

void TBridgedPlugin::RefreshEventBuses(bool requery) {
    if (requery && FRefreshFromLoader) FBridge->SendRefreshInfo(rpEventBuses);
    const std::array<TInfoArray, 6> arrays = FBridge->InfoArrays();
    const TShareView info = FBridge->Info();
    ReadBuses(info, arrays[4], FEventInputBuses);
    ReadBuses(info, arrays[5], FEventOutputBuses);
}

void TBridgedPlugin::ReloadInfo() {
    // One message asks for all four tables, which is why the calls below pass false: with true,
    // each would send a request of its own.
    if (FRefreshFromLoader) FBridge->SendRefreshInfo(rpParameters | rpAudioBuses | rpPrograms | rpEventBuses);
    RefreshParamCount(false);
    RefreshProgramCount(false);
    RefreshAudioBuses(false);
    RefreshEventBuses(false);
    // Counts the channels of each bus, active by default or not: buses of 2, 2 and 1 give 5.
    const auto sum = [](const std::vector<TAudioBusInfo>& buses) {
        int32_t channels = 0;
        for (const TAudioBusInfo& bus : buses) channels += bus.ChannelCount;
        return channels;
    };
    FInputChannels = sum(FAudioInputBuses);
    FOutputChannels = sum(FAudioOutputBuses);
}

int32_t TBridgedPlugin::GetCurrentProgram() {
    return ReadInfoValue<int32_t>(InfoProgramAt);
}

TString TBridgedPlugin::GetProgramName(int32_t index) {
    return ReadElementText(1, index, 0, 64);
}

void TBridgedPlugin::SetProgram(int32_t index) {
    FBridge->SendSetProgram(index);
    // The loader is asked for its programs again after the switch, so the count is read from a
    // renewed table.
    RefreshProgramCount(true);
}

void TBridgedPlugin::EditProgramName(int32_t index, TString& name, bool) {
    FBridge->SendProgramName(index, name);
}

// ---- Description

TString TBridgedPlugin::GetIndexedText(int32_t index) {
    if (index < 0 || index >= IndexedTextCount) return {};
    // Each text has a slot of 64 bytes, 32 characters of two bytes, so index 2 starts 128 bytes
    // in.
    return ReadInfoText(InfoIndexedTextsAt + 64 * int64_t(index), 32);
}

bool TBridgedPlugin::MatchesInfo(const TAudioPluginInfo& info) {
    if (info.Kind != FInfo.Kind) return false;
    switch (info.Kind) {
    case 0:
    // For these kinds the file name alone decides, so a plug-in that was moved to another folder
    // still matches.
    case 4: return FileNameOnly(InfoText(info.FileName)) == FileNameOnly(InfoText(FInfo.FileName));
    case 1:
    case 5:
    case pkVST3:
    // `FInfo.ClassId` may by now be the one that the loader reported in `ReadInfoShare`, not the
    // one given at creation.
    case pkVST3Instrument: return info.ClassId == FInfo.ClassId;
    // For other kinds, being of the same kind is enough.
    default: return true;
    }
}

TString TBridgedPlugin::GetVersionText() {
    return ReadInfoText(InfoVersionAt, 32);
}

TString TBridgedPlugin::GetCategoryText() {
    return ReadInfoText(InfoCategoryAt, 32);
}

int32_t TBridgedPlugin::PluginHook76() {
    return ReadInfoValue<int32_t>(InfoHook76At);
}

TBridgedEditor* TBridgedPlugin::BridgedEditor() const {
    // Null also when the first editor is not a bridged one.
    return EditorCount() > 0 ? dynamic_cast<TBridgedEditor*>(GetEditor(0)) : nullptr;
}

void TBridgedPlugin::LoaderHung(TBridge&) {
    // A loader that does not answer is as good as gone: it is ended, and the bridge goes down with it.
    Log(u"The bridge's loader did not answer in time and was ended.", lcProblem, 0, false);
    // Only the process ends here. The handle stays open until the destructor, whose wait then
    // returns at once.
    EndProcess(FLoaderProcess);
}

} // namespace kestrin
