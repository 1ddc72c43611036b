/*
 * Runs one plug-in in the loader process for a host at the other end of a bridge. Requests arrive
 * in HandleMessage: blocks go to ProcessBlock, which works directly on the shared audio, and the
 * rest go to the handlers for loading, state, parameters and the editor. The plug-in's calls back
 * pass through TLoaderHost and become messages or events of the running block. WriteInfo mirrors
 * the plug-in's description into shared memory, generally before the message that announces a
 * change. FPluginLock keeps the plug-in from being swapped or removed while a block runs.
 */
#include "hosting/bridge/LoaderEnd.h"

#include "base/Errors.h"
#include "base/Stream.h"
#include "hosting/bridge/BridgeWindow.h"
#include "hosting/bridge/BridgedEvents.h"
#include "hosting/bridge/EnginePlugin.h"
#include "hosting/bridge/LoaderWindow.h"
#include "hosting/bridge/ShellEntries.h"
#include "hosting/formats/PluginFormats.h"
#include "hosting/model/PluginEditor.h"
#include "hosting/model/ShellPlugins.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <utility>

namespace kestrin {

using namespace bridge;

/// The host as the loaded plug-in sees it: each call becomes a message to the real host, or, during a block, an
/// event of the block.
class TLoaderHost final : public TAudioPluginHostIf {
public:
    explicit TLoaderHost(TLoaderEnd& end) : FEnd(&end) {}

    // During a block the value travels as its bit pattern in an integer field, 1.0 as 0x3F800000,
    // so nothing is rounded. Outside a block the mirror is written first, so that the host finds
    // the new value when the message reaches it.
    void ParamChangedByPlugin(int32_t index, float value) override {
        if (InBlock())
            return AddEvent({.Kind = ekParamChange, .Value = index, .Word16 = std::bit_cast<int32_t>(value)});
        FEnd->WriteInfo();
        FEnd->SendToHost(miParamChanged, index, SingleToArg(value));
    }
    void EditorResized(bool flag) override {
        // The size goes into the shared block first, because the message carries only the flag and
        // not the measures.
        FEnd->WriteEditorSize();
        FEnd->SendToHost(miPluginChanged, cbEditorSize, flag ? 1 : 0);
    }
    void HostText(TStringView text, bool flag) override { FEnd->SendToHost(miHostText, flag ? 1 : 0, 0, text); }
    // Answers from the copy that ProcessBlock took at the start of the latest block, without
    // asking the host. The first argument is not used.
    void GetTimeInfo(int32_t, TAudioTimeInfo& info) override { info = FEnd->FTimeInfo; }
    void MidiOutFromPlugin(uint32_t message, bool flag) override {
        // Outside a block there is no event list to join, and the message is dropped.
        if (InBlock()) AddEvent({.Kind = ekMidi, .Value = static_cast<int32_t>(message), .Word16 = flag ? 1 : 0});
    }
    int32_t ConvertPosition(int32_t kind, int32_t value) override {
        // Waits for the host's answer; without one the position comes back as 0.
        return Int32Arg(FEnd->AskHost(kind == 1 ? miPositionToSamples : miSamplesToPosition, value));
    }
    void DisplayChanged(uint8_t what, bool) override {
        FEnd->WriteInfo();
        // Several changes go out as one message: parameters and programs together give
        // cbParameters | cbPrograms.
        int64_t changes = 0;
        if (what & dcParameters) changes |= cbParameters;
        if (what & dcPrograms) changes |= cbPrograms;
        if (what & dcLoader) changes |= cbLoader;
        FEnd->SendToHost(miPluginChanged, changes);
    }
    void LatencyChanged() override {
        FEnd->WriteInfo();
        FEnd->SendToHost(miPluginChanged, cbLatency);
    }
    void IOChanged() override {
        FEnd->WriteInfo();
        FEnd->SendToHost(miPluginChanged, cbIOChanged);
    }
    int32_t MessageBox(TStringView text, int32_t flags) override {
        return Int32Arg(FEnd->AskHost(miMessageBox, flags, 0, text));
    }
    bool GetHostMenuItem(int32_t tag, int32_t index, TMenuItemRec& item) override {
        TBridgeMessage* message = FEnd->FBridge->AcquireMessage();
        if (!message) return false;
        message->Header().Id = miHostMenuItem;
        message->Header().Flags = MessageFlags(miHostMenuItem);
        message->Header().Arg1 = tag;
        message->Header().Arg2 = index;
        // The host answers in the same message: Arg3 is 1 when the entry exists, Arg1 then holds
        // its flags and the text its caption. The request's own Arg1 and Arg2 are overwritten by
        // that, so they are not to be read as tag and index afterwards.
        const bool answered = FEnd->FBridge->Send(shMessages, *message, false) && message->Header().Arg3 == 1;
        if (answered) {
            // The caption is held here, in a buffer of our own, until the next entry is asked for.
            const std::string caption = ToUTF8(message->Text(), FCaption.size() - 1);
            std::fill(FCaption.begin(), FCaption.end(), '\0');
            std::copy(caption.begin(), caption.end(), FCaption.begin());
            item.Caption = FCaption.data();
            item.Flags = Int32Arg(message->Header().Arg1);
        }
        // Given back only after the caption and flags have been copied, since both live in the
        // message.
        message->Release();
        return answered;
    }
    void ExecuteHostMenuItem(int32_t tag, int32_t itemId, intptr_t) override {
        FEnd->SendToHost(miExecuteMenuItem, tag, itemId);
    }
    bool QueryHostFlag(int32_t) override {
        // Read straight from the information block, so this costs no message and does not wait.
        const TShareView info = FEnd->FBridge->Info();
        return (ReadValue<int32_t>(info, InfoHostFlagsAt) & 1) != 0;
    }
    bool IsChannelConnected(int32_t, bool) override { return true; }
    void Log(TStringView text, uint8_t category, int32_t nestingChange, bool detail) override {
        FEnd->LogToHost(text, category, nestingChange, detail);
    }

private:
    // Compares threads instead of testing a flag: while a block runs, a call from the plug-in's
    // window thread still goes out as a message. Between blocks the stored id is the empty one,
    // which no running thread has.
    bool InBlock() const { return FEnd->FProcessThread.load() == std::this_thread::get_id(); }
    void AddEvent(const TEventRecord& event) {
        // The room was reserved before the block, so that the audio thread does not allocate.
        if (FEnd->FOutputEvents.size() < FEnd->FOutputEvents.capacity()) FEnd->FOutputEvents.push_back(event);
    }

    // Not owned. The end owns this object through FHost, so the pointer outlives each use.
    TLoaderEnd* FEnd;
    // Lives in the object and not on the stack, because item.Caption points into it after
    // GetHostMenuItem has returned.
    std::array<char, 512> FCaption{};
};

namespace {

// The most events that the plug-in may send back in one block.
constexpr size_t OutputEventRoom = 1024;

TOwned<TBaseAudioPlugin> CreateByFormat(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                        const TAudioPluginSetup& setup) {
    // An unknown kind finds no format and gives null, which LoadPlugin treats as a failed load.
    TPluginFormat* format = PluginFormats().FindFormatByKind(info.Kind);
    return format ? format->CreatePlugin(host, info, setup) : nullptr;
}

} // namespace

TOwned<TBaseAudioPlugin> TLoaderEnd::CreatePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                                  const TAudioPluginSetup& setup) {
    // Kind 0 is an engine library and is built here; the formats are asked only for the other
    // kinds.
    if (info.Kind == 0) return Make<TEnginePlugin>(host, &info, setup);
    return CreateByFormat(host, info, setup);
}

TLoaderEnd::TLoaderEnd(TStringView bridgeName, TFactory factory, void* hostProcess)
    : FBridge(std::make_unique<TWrapperBridge>(bridgeName)), FFactory(std::move(factory)),
      FHost(Make<TLoaderHost>(*this)) {
    // Reserved once here; AddEvent does not grow the list, so events beyond this room are dropped.
    FOutputEvents.reserve(OutputEventRoom);
    FBridge->SetPeerProcess(hostProcess);
    // The handlers are set before Connect is called, so that the first message already finds them.
    FBridge->Events.OnMessage = Method<&TLoaderEnd::HandleMessage>(this);
    FBridge->Events.OnDisconnected = Method<&TLoaderEnd::HandleDisconnected>(this);
}

TLoaderEnd::~TLoaderEnd() {
    // Assigning an empty thread asks the ping thread to stop and joins it. That comes first,
    // because the thread uses FBridge; the plug-in comes next, because closing its editor still
    // writes to the bridge's information block.
    FPings = {};
    ClosePlugin();
    FBridge.reset();
}

void TLoaderEnd::Connect() {
    FBridge->Connect();
    // Started after the connection is made; the loop checks Connected again each time round, since
    // the host may go away.
    FPings = std::jthread([this](std::stop_token stop) { PingLoop(stop); });
}

void TLoaderEnd::PingLoop(std::stop_token stop) {
    try {
        while (!stop.stop_requested()) {
            if (FBridge->Connected())
                if (TBridgeMessage* ping = FBridge->AcquireMessage(shPing)) {
                    ping->Header().Id = miPing;
                    ping->Header().Flags = MessageFlags(miPing);
                    FBridge->Send(shPing, *ping, true);
                }
            // The pause is cut into steps of 10 ms, so that a stop request is noticed soon and the
            // destructor does not wait a whole period.
            for (int waited = 0; waited < PingPeriodMs && !stop.stop_requested(); waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } catch (...) {
        // The pings stop; the host notices that by itself.
    }
}

void TLoaderEnd::HandleDisconnected(TBridge&, int32_t) {
    // Only raises the flag. The plug-in is not closed from inside this callback; the destructor
    // does that.
    FFinished = true;
}

void TLoaderEnd::SendToHost(int32_t id, int64_t arg1, int64_t arg2, TStringView text) {
    // Takes the same path as a question and drops the answer, so it can hold up the caller just as
    // AskHost does.
    AskHost(id, arg1, arg2, text);
}

int64_t TLoaderEnd::AskHost(int32_t id, int64_t arg1, int64_t arg2, TStringView text) {
    TBridgeMessage* message = FBridge->AcquireMessage();
    // No message to be had gives 0, as does a failed send below. A caller cannot tell either from
    // an answer of 0.
    if (!message) return 0;
    message->Header().Id = id;
    message->Header().Flags = MessageFlags(id);
    message->Header().Arg1 = arg1;
    message->Header().Arg2 = arg2;
    message->SetText(text);
    const bool answered = FBridge->Send(shMessages, *message, false);
    // The answer replaces Arg1 in the same message, so it has to be read before the Release.
    const int64_t result = answered ? message->Header().Arg1 : 0;
    message->Release();
    return result;
}

void TLoaderEnd::LogToHost(TStringView text, uint8_t category, int32_t nestingChange, bool detail) {
    // Never waited for: a line that finds the ring full is dropped rather than holding up the plug-in's thread.
    TBridgeMessage* message = FBridge->Connected() ? FBridge->AcquireMessage() : nullptr;
    if (!message) return;
    message->Header().Id = miLogLine;
    message->Header().Flags = MessageFlags(miLogLine);
    message->Header().Arg1 = category;
    message->Header().Arg2 = nestingChange;
    message->Header().Arg3 = detail ? 1 : 0;
    message->SetText(text);
    // Sent with true, as the ping is, and not released here afterwards; the messages sent with
    // false are released by their sender once the answer has been read.
    FBridge->Send(shMessages, *message, true, 0);
}

// ---- Requests of the host

void TLoaderEnd::HandleMessage(TBridge&, int32_t share, TBridgeMessage& message) {
    // A reference into the message itself: what a case stores in Arg1 is the answer that the
    // sender reads back.
    TMessageHeader& header = message.Header();
    // This share carries blocks only. Other ids on it are ignored and not passed on to the switch
    // below.
    if (share == shProcess) {
        // Arg1 becomes the answer: 1 only for a block that the plug-in processed.
        if (header.Id == miProcess) header.Arg1 = ProcessBlock() ? 1 : 0;
        return;
    }
    switch (header.Id) {
    case miLoadPlugin: header.Arg1 = LoadPlugin() ? 1 : 0; break;
    case miClosePlugin:
        // Closed before the flag is raised, so that whoever sees FFinished finds the plug-in
        // already gone.
        ClosePlugin();
        FFinished = true;
        break;
    case miOpenEditor: OpenEditor(header.Arg1, header.Arg2); break;
    case miCloseEditor: CloseEditor(); break;
    case miShowEditor: ShowEditor(); break;
    // Arg1 comes in as the kind of state and goes out as the number of bytes left in the request
    // share, 0 for none.
    case miSaveState: header.Arg1 = SaveState(Int32Arg(header.Arg1)); break;
    case miLoadState: LoadState(Int32Arg(header.Arg1), header.Arg2); break;
    case miSetActive: SetActive(header.Arg1 != 0, message.Payload()); break;
    case miEditorHook9:
        // The loader deals with one editor only, the first, here and in the editor methods below.
        if (FPlugin && FPlugin->EditorCount() > 0) FPlugin->GetEditor(0)->UpdateDisplay();
        break;
    case miRefreshInfo:
        if (FPlugin) FPlugin->ReloadInfo();
        WriteInfo();
        break;
    case miReset:
        if (FPlugin) FPlugin->Reset();
        break;
    case miSetProgram:
        if (FPlugin) FPlugin->SetProgram(Int32Arg(header.Arg1));
        // A change of program can move every parameter value, so the whole mirror is written
        // again.
        WriteInfo();
        break;
    case miProgramName:
        if (FPlugin) {
            // A copy of the text, which the plug-in may change without touching the message.
            TString name = message.Text();
            FPlugin->EditProgramName(Int32Arg(header.Arg1), name, true);
            WriteInfo();
        }
        break;
    case miParamValue: SetParameter(Int32Arg(header.Arg1), ArgToSingle(header.Arg2), Int32Arg(header.Arg3)); break;
    case miFlushParamChanges:
        if (FPlugin) FPlugin->FlushParamChanges();
        WriteInfo();
        break;
    case miMouseWheel: header.Arg1 = FPlugin && FPlugin->MouseWheel(Int32Arg(header.Arg1)) ? 1 : 0; break;
    case miDispatcherCall: header.Arg1 = Dispatch(Int32Arg(header.Arg1), Int32Arg(header.Arg2), header.Arg3); break;
    default: break;
    }
}

bool TLoaderEnd::LoadPlugin() {
    // The old plug-in goes first, even if the new one then fails to load: a failed request leaves
    // none loaded.
    ClosePlugin();
    // The request is copied out of the share before anything of it is believed.
    TLoadRequest request;
    TShellPluginInfoList shells;
    {
        const TShareView share = FBridge->Request();
        if (int64_t(share.size()) < LoadRequestMinimumSize) return false;
        std::memcpy(&request, share.data(), sizeof request);
        ReadShellEntries(share, shells);
    }
    TAudioPluginInfo info;
    info.Kind = request.Kind;
    SetInfoText(info.Name, FieldText(request.Name));
    SetInfoText(info.FileName, FieldText(request.FileName));
    std::memcpy(&info.ClassId, request.ClassId, sizeof info.ClassId);
    info.Flags = request.Flags;
    info.Extra = request.Extra;
    if (shells.Count() > 0) info.ShellList = &shells;
    TAudioPluginSetup setup;
    // A rate of 0 or less keeps the default of TAudioPluginSetup; the block size below is treated
    // the same way.
    setup.SampleRate = request.SampleRate > 0 ? request.SampleRate : setup.SampleRate;
    setup.MaxBlockSize = request.MaxBlockSize > 0 ? request.MaxBlockSize : setup.MaxBlockSize;
    setup.Tempo = request.Tempo;
    setup.TimeBase = {request.StepsPerBar, request.StepsPerBeat, request.TicksPerBeat};

    // Created without FPluginLock. Loading can take long, and a block that arrives meanwhile finds
    // no plug-in and fails at once instead of waiting.
    TOwned<TBaseAudioPlugin> plugin = FFactory ? FFactory(FHost.get(), info, setup) : nullptr;
    // A plug-in object can exist although its module did not load, so both are tested. It is
    // destroyed on return and never reaches FPlugin.
    if (!plugin || !plugin->Loaded()) {
        // The plug-in's own lines, which said why, have gone to the host already.
        LogToHost(u"The loader could not load the plug-in \"" + InfoText(info.FileName) + u"\".", lcProblem, 0, false);
        return false;
    }
    // Where the plug-in's description asks for it, its own calls that would disturb this process are redirected.
    plugin->InstallApiHooks(plugin->CodeModule());
    {
        // Held just for the change of pointer, which a block on another thread must not see half
        // done.
        const std::lock_guard guard(FPluginLock);
        FPlugin = std::move(plugin);
    }
    // Nothing has activated the new plug-in yet. The host's miSetActive does it, or else the first
    // block.
    FActivated = false;
    // The mirror is filled before the answer goes back, so a host that reads 1 can use the
    // information block right away.
    WriteInfo();
    // The module's own shell list goes back where the request had its list.
    const TShellPluginInfoList& found = FPlugin->ShellPlugins();
    if (FBridge->EnsureShareSize(shRequest, LoadRequestSize(found.Count()), true)) {
        // The view is taken after the resize and not carried over from the one above, which was
        // given up at the end of its scope.
        const TShareView share = FBridge->Request();
        WriteShellEntries(share, &found);
    }
    return true;
}

void TLoaderEnd::ClosePlugin() {
    // Needs FPlugin still in place, since the editor belongs to it.
    CloseEditor();
    // Not while a block runs in it.
    TOwned<TBaseAudioPlugin> closing;
    {
        const std::lock_guard guard(FPluginLock);
        // Only the pointer moves under the lock. The plug-in itself is destroyed when the function
        // ends, with the lock free again, and a block that waited for it finds null and answers as
        // failed.
        closing = std::move(FPlugin);
    }
}

namespace {

/// What the host mirrors of a plug-in, asked of the plug-in before any of it is written, so that no view of the
/// information block is held while the plug-in's code runs (it may report a change, which writes the block again).
struct TInfoSnapshot {
    TString Name, Vendor, VendorUrl, VendorEmail, Version, Category;
    TGUID ClassId{};
    uint32_t Capabilities = 0, State = 0;
    int32_t Latency = 0, Program = 0;
    std::array<TString, IndexedTextCount> IndexedTexts;
    struct TParam {
        TString Name, Units, Display;
        float Value = 0;
    };
    std::vector<TParam> Params;
    std::vector<TString> Programs;
    // Pointers to the plug-in's own lists, not copies like the other fields: a snapshot is good
    // only while the plug-in lives and leaves its buses alone. In order: audio in, audio out,
    // event in, event out.
    std::array<const std::vector<TAudioBusInfo>*, 4> Buses{};

    explicit TInfoSnapshot(TBaseAudioPlugin& plugin) {
        Name = plugin.Name(), Vendor = plugin.Vendor(), VendorUrl = plugin.VendorUrl();
        VendorEmail = plugin.VendorEmail(), Version = plugin.GetVersionText(), Category = plugin.GetCategoryText();
        ClassId = plugin.Info().ClassId;
        Capabilities = plugin.Capabilities();
        Latency = plugin.Latency();
        if (plugin.HasEditor()) State |= isHasEditor;
        if (plugin.IsInstrument()) State |= isInstrument;
        if (plugin.AcceptsNotes()) State |= isAcceptsNotes;
        if (plugin.IsShell()) State |= isShell;
        Program = plugin.GetCurrentProgram();
        for (int32_t i = 0; i < IndexedTextCount; ++i) IndexedTexts[size_t(i)] = plugin.GetIndexedText(i);
        // A negative count from the plug-in is taken as 0; cast as it is, it would become a huge
        // size.
        Params.resize(static_cast<size_t>(std::max(plugin.ParamCount(), 0)));
        for (size_t i = 0; i < Params.size(); ++i) {
            const auto index = static_cast<int32_t>(i);
            Params[i] = {plugin.GetParamName(index), plugin.GetParamUnits(index), plugin.GetParamDisplay(index),
                         plugin.GetParamValue(index)};
        }
        Programs.resize(static_cast<size_t>(std::max(plugin.ProgramCount(), 0)));
        for (size_t i = 0; i < Programs.size(); ++i) Programs[i] = plugin.GetProgramName(static_cast<int32_t>(i));
        Buses = {&plugin.AudioInputBuses(), &plugin.AudioOutputBuses(), &plugin.EventInputBuses(),
                 &plugin.EventOutputBuses()};
    }

    // The order is that of the arrays in the information block and of InfoElementSizes:
    // parameters, programs, then the four bus lists.
    std::array<int64_t, 6> Counts() const {
        return {int64_t(Params.size()),    int64_t(Programs.size()),  int64_t(Buses[0]->size()),
                int64_t(Buses[1]->size()), int64_t(Buses[2]->size()), int64_t(Buses[3]->size())};
    }
};

} // namespace

void TLoaderEnd::WriteInfo() {
    // The plug-in may report changes from several threads, and two writers at once would mix their
    // arrays.
    const std::lock_guard guard(FInfoLock);
    TBaseAudioPlugin* plugin = FPlugin.get();
    if (!plugin) return;
    const TInfoSnapshot snapshot(*plugin);
    const std::array<int64_t, 6> counts = snapshot.Counts();
    // The fixed part ends at InfoArraysAt and the arrays follow. With 10 parameters, 2 programs
    // and one audio bus each way, that adds 10 elements of size 0, 2 of size 1, and one each of
    // sizes 2 and 3.
    int64_t size = InfoArraysAt;
    for (size_t k = 0; k < counts.size(); ++k) size += counts[k] * InfoElementSizes[k];
    if (!FBridge->EnsureShareSize(shInfo, size, true)) return;
    {
        const TShareView info = FBridge->Info();
        // The view is measured again before writing, because every offset below relies on this
        // size.
        if (int64_t(info.size()) < size) return;
        WriteTextAt(info, InfoNameAt, InfoNameChars, snapshot.Name);
        WriteValue(info, InfoClassIdAt, snapshot.ClassId);
        WriteTextAt(info, InfoVendorAt, InfoVendorChars, snapshot.Vendor);
        WriteTextAt(info, InfoVendorUrlAt, InfoUrlChars, snapshot.VendorUrl);
        WriteTextAt(info, InfoVendorEmailAt, InfoUrlChars, snapshot.VendorEmail);
        WriteTextAt(info, InfoVersionAt, InfoShortChars, snapshot.Version);
        WriteTextAt(info, InfoCategoryAt, InfoShortChars, snapshot.Category);
        WriteValue<uint32_t>(info, InfoCapabilitiesAt, snapshot.Capabilities);
        WriteValue<int32_t>(info, InfoLatencyAt, snapshot.Latency);
        WriteValue<uint32_t>(info, InfoStateBitsAt, snapshot.State);
        WriteValue<int32_t>(info, InfoProgramAt, snapshot.Program);
        // The texts lie 64 bytes apart, so the one with index 2 starts at InfoIndexedTextsAt +
        // 128.
        for (int32_t i = 0; i < IndexedTextCount; ++i)
            WriteTextAt(info, InfoIndexedTextsAt + 64 * int64_t(i), InfoShortChars, snapshot.IndexedTexts[size_t(i)]);
        for (size_t k = 0; k < counts.size(); ++k)
            WriteValue<uint32_t>(info, InfoCountsAt + 4 * int64_t(k), static_cast<uint32_t>(counts[k]));

        // The arrays lie end to end without gaps. The position runs on from one loop to the next,
        // so their order has to stay that of Counts.
        int64_t at = InfoArraysAt;
        for (const TInfoSnapshot::TParam& param : snapshot.Params) {
            WriteTextAt(info, at + ParamNameAt, InfoShortChars, param.Name);
            WriteTextAt(info, at + ParamUnitsAt, InfoShortChars, param.Units);
            WriteTextAt(info, at + ParamDisplayAt, InfoShortChars, param.Display);
            WriteValue<float>(info, at + ParamValueAt, param.Value);
            at += InfoElementSizes[0];
        }
        for (const TString& program : snapshot.Programs) {
            WriteTextAt(info, at, InfoNameChars, program);
            at += InfoElementSizes[1];
        }
        // All four lists step by element size 2, while the total above used sizes 2 to 5. The
        // layout holds as long as these four are equal.
        for (const auto* buses : snapshot.Buses)
            for (const TAudioBusInfo& bus : *buses) {
                std::memcpy(info.data() + at, bus.Name, BusNameBytes);
                WriteValue<int32_t>(info, at + BusChannelsAt, bus.ChannelCount);
                WriteValue<uint8_t>(info, at + BusActiveAt, bus.DefaultActive);
                at += InfoElementSizes[2];
            }
    }
    // Called once the view above has gone out of scope.
    FBridge->RefreshAll();
}

void TLoaderEnd::WriteParamValues() {
    // After a block only the values move, in place: the block's thread neither resizes nor waits for the host.
    TBaseAudioPlugin* plugin = FPlugin.get();
    if (!plugin) return;
    const std::array<TInfoArray, 6> arrays = FBridge->InfoArrays();
    // The smaller of the mirror's count and the plug-in's: if the plug-in now has 12 parameters
    // and the mirror was written with 10, only 10 are updated until WriteInfo lays it out anew.
    const auto count =
        static_cast<int32_t>(std::min<uint32_t>(arrays[0].Count, uint32_t(std::max(plugin->ParamCount(), 0))));
    FValues.resize(static_cast<size_t>(count));
    // The plug-in is asked for all values before the view is taken, so its code does not run while
    // the view is held.
    for (int32_t i = 0; i < count; ++i) FValues[size_t(i)] = plugin->GetParamValue(i);
    const TShareView info = FBridge->Info();
    for (int32_t i = 0; i < count; ++i) {
        const std::span<const std::byte> element = InfoElement(info, arrays[0], i, InfoElementSizes[0]);
        // An element cut short by the end of the block ends the loop, since those after it lie
        // further out still.
        if (element.size() < size_t(ParamValueAt + 4)) break;
        auto* value = reinterpret_cast<int32_t*>(info.data() + (element.data() - info.data()) + ParamValueAt);
        // The host may read at any moment; an atomic store lets it see the old value or the new
        // one, never a mixture.
        std::atomic_ref<int32_t>(*value).store(std::bit_cast<int32_t>(FValues[size_t(i)]));
    }
}

void TLoaderEnd::SetParameter(int32_t index, float value, int32_t flags) {
    // The index comes from the host, so it is checked against the plug-in's present count.
    if (!FPlugin || index < 0 || index >= FPlugin->ParamCount()) return;
    // Bit 0 and bit 1 of the flags are the two switches: 2 gives false and true.
    FPlugin->SetParamValue(index, value, (flags & 1) != 0, (flags & 2) != 0);
    WriteInfo();
    // ProcessBlock writes the values once more after the next block, as the plug-in may not show
    // the new one before then.
    FValuesPending = true;
}

int64_t TLoaderEnd::Dispatch(int32_t opcode, int32_t index, int64_t value) {
    // Only engines have such operations; for a plug-in of another kind, or none, the answer is 0.
    auto* engine = dynamic_cast<TEnginePlugin*>(FPlugin.get());
    if (!engine) return 0;
    // For these two opcodes index is a number of floats, not a position.
    const bool fromLoader = opcode == TWrapperBridge::OpcodeValuesFromLoader,
               toLoader = opcode == TWrapperBridge::OpcodeValuesToLoader;
    if (!fromLoader && !toLoader) return engine->Dispatch(opcode, index, value, nullptr);
    // The values travel through share 7; the host's address in the request is never followed.
    std::vector<float> values;
    {
        const TShareView share = FBridge->Values();
        // Counted in 64 bits, so a large index cannot wrap round. 1000 values need 4000 bytes in
        // the share; a negative number is refused.
        if (index < 0 || 4 * int64_t(index) > int64_t(share.size())) return 0;
        values.resize(static_cast<size_t>(index));
        if (toLoader) std::memcpy(values.data(), share.data(), values.size() * sizeof(float));
    }
    // The engine works on the local copy. When values are to come back it starts from zeros, so
    // what it leaves unwritten reaches the host as 0.
    const int64_t result = engine->Dispatch(opcode, index, value, values.data());
    if (fromLoader) {
        const TShareView share = FBridge->Values();
        // The share is viewed anew after the engine ran, so its size is checked again before the
        // copy.
        if (values.size() * sizeof(float) > share.size()) return 0;
        std::memcpy(share.data(), values.data(), values.size() * sizeof(float));
    }
    return result;
}

// ---- State

int64_t TLoaderEnd::SaveState(int32_t kind) {
    // The two kinds named here can be loaded but not saved. A result of 0 stands for every
    // failure, an empty state among them.
    if (!FPlugin || !IsStateKind(kind) || kind == skChunkToLoad || kind == skPresetFile) return 0;
    TMemoryStream stream;
    FPlugin->SaveLoadState(stream, true, nullptr);
    const TBytes& bytes = stream.Bytes();
    // The size is known only after the plug-in has written to memory, so the share is grown now
    // and viewed afterwards.
    if (bytes.empty() || !FBridge->EnsureShareSize(shRequest, int64_t(bytes.size()), false)) return 0;
    const TShareView share = FBridge->Request();
    if (share.size() < bytes.size()) return 0;
    std::memcpy(share.data(), bytes.data(), bytes.size());
    return int64_t(bytes.size());
}

void TLoaderEnd::LoadState(int32_t kind, int64_t size) {
    TBytes bytes;
    {
        // Copied out first: the host's memory may change while the plug-in reads.
        const TShareView share = FBridge->Request();
        // The size is the host's claim and is held against the real share; a wrong one leaves the
        // plug-in's state as it was.
        if (!FPlugin || !IsStateKind(kind) || size <= 0 || size > int64_t(share.size())) return;
        const auto* from = reinterpret_cast<const uint8_t*>(share.data());
        bytes.assign(from, from + size);
    }
    TMemoryStream stream(std::move(bytes));
    if (kind == skPresetFile)
        FPlugin->LoadPresetFile(stream);
    else
        FPlugin->SaveLoadState(stream, false, nullptr);
    // A loaded state can change the values, the program and the names, so the whole mirror
    // follows.
    WriteInfo();
}

// ---- Processing

void TLoaderEnd::SetActive(bool active, std::span<const std::byte> payload) {
    if (!FPlugin) return;
    if (active) {
        const auto setup = ReadValue<TProcessSetup>(payload, 0);
        // Rate and block size are set before the activation, so that the plug-in starts with them.
        // A value of 0 or less leaves the earlier one in force, and when deactivating the payload
        // is not read.
        if (setup.SampleRate > 0) FPlugin->SetSampleRate(setup.SampleRate);
        if (setup.MaxBlockSize > 0) FPlugin->SetMaxBlockSize(setup.MaxBlockSize);
    }
    FPlugin->SetActive(active);
    FActivated = active;
}

bool TLoaderEnd::ProcessBlock() {
    // Held for the whole block, so ClosePlugin and LoadPlugin wait here until the plug-in is out
    // of its code.
    const std::lock_guard guard(FPluginLock);
    TBaseAudioPlugin* plugin = FPlugin.get();
    if (!plugin) return false;
    // Channels are counted over all buses of a side: a bus of 2 and one of 1 make 3.
    const auto channels = [](const std::vector<TAudioBusInfo>& buses) {
        int32_t sum = 0;
        for (const TAudioBusInfo& bus : buses) sum += bus.ChannelCount;
        return sum;
    };
    const int32_t inputs = channels(plugin->AudioInputBuses()), outputs = channels(plugin->AudioOutputBuses());
    const TShareView block = FBridge->Block();
    // The expected channel total comes from the plug-in and not from the host, so a block laid out
    // for another channel count is not taken by its own word.
    const std::optional<TBlockView> view = CheckBlock(block, inputs + outputs);
    if (!view) return false;
    const auto setup = ReadValue<TProcessSetup>(block, 0);
    FTimeInfo = ReadValue<TAudioTimeInfo>(block, sizeof(TProcessSetup));
    // A host that never said so is taken to want the plug-in running: the block's own set-up serves.
    if (!FActivated) {
        if (setup.SampleRate > 0) plugin->SetSampleRate(setup.SampleRate);
        // The block at hand must fit as well: a limit of 256 with 512 frames sets 512.
        if (setup.MaxBlockSize > 0) plugin->SetMaxBlockSize(std::max(setup.MaxBlockSize, view->Frames));
        plugin->SetActive(true);
        FActivated = true;
    }
    plugin->SetPlaying((setup.PlayFlags & 1) != 0);
    plugin->SetSongPosition(setup.SongPosition, (setup.PlayFlags & int32_t(0x80000000u)) != 0);
    // The events go in before the audio call, so the plug-in has them, with their offsets, when
    // the block starts.
    FeedEvents(block, view->EventsAt, view->EventCount);

    // The stride counts floats, and the inputs come first. With 2 inputs and 2 outputs, pointers 0
    // and 1 are the inputs, and the first output starts at audio + 2 * stride.
    const int64_t stride = ChannelStride(view->Frames);
    auto* audio = reinterpret_cast<float*>(block.data() + BlockHeaderSize);
    // A fixed array keeps the audio thread from allocating; more than 128 channels in all are
    // refused below.
    std::array<float*, 128> pointers{};
    if (inputs + outputs > int32_t(pointers.size())) return false;
    for (int32_t c = 0; c < inputs + outputs; ++c) pointers[size_t(c)] = audio + stride * c;
    // Clearing keeps the reserved room, which AddEvent depends on.
    FOutputEvents.clear();
    // From here on TLoaderHost turns this thread's calls into events of the block.
    FProcessThread = std::this_thread::get_id();
    // Clears the thread id on every way out, the early return for a failed block and an exception
    // included. A stale id would turn later calls from this thread into events that nobody sends.
    struct TBlockEnd {
        std::atomic<std::thread::id>& Thread;
        ~TBlockEnd() { Thread = std::thread::id{}; }
    } blockEnd{FProcessThread};
    // With no frames the plug-in is not run, but its events have been delivered and the block
    // still counts as processed.
    if (view->Frames > 0) {
        if (view->Adding)
            plugin->ProcessAdding(pointers.data(), pointers.data() + inputs, view->Frames);
        else
            plugin->Process(pointers.data(), pointers.data() + inputs, view->Frames);
        // A block that failed inside the plug-in is no result, whatever its outputs hold.
        if (plugin->BlockFailed()) return false;
    }
    // The answer goes where the incoming events lay, which is possible because FeedEvents has
    // already read them.
    WriteOutputEvents(block, view->EventsAt);
    // What the host set takes effect in the block: from now on the mirror reads as the plug-in has it.
    if (FValuesPending.exchange(false)) WriteParamValues();
    return true;
}

// Uses FPlugin without a check or a lock of its own; ProcessBlock has done both before calling.
void TLoaderEnd::FeedEvents(std::span<const std::byte> block, int64_t at, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const auto event = ReadValue<TEventRecord>(block, at + EventRecordSize * i);
        // Word16 has more than one reading: the bits of a float for notes, and a number whose low
        // byte is used for a pitch bend. Only the kind tells which one applies.
        const float pitch = std::bit_cast<float>(event.Word16);
        const auto flags = static_cast<uint8_t>(event.Flags & 1);
        switch (event.Kind) {
        case ekMidi: FPlugin->SendMidiEvent(event.Bus, static_cast<uint32_t>(event.Value), event.SampleOffset); break;
        case ekNoteOn:
            FPlugin->NoteOn(event.Bus, event.Value, 0, pitch, event.Velocity, event.Channel, event.Length, flags,
                            event.SampleOffset);
            break;
        case ekNoteOff:
            FPlugin->NoteOff(event.Bus, event.Value, pitch, event.Velocity, event.Channel, flags, event.SampleOffset);
            break;
        case ekPitchBend:
            FPlugin->SendPitchBend(event.Bus, event.Word16 & 0xFF, event.Value, event.SampleOffset);
            break;
        case ekBendRange: FPlugin->SetPitchBendRange(event.Value); break;
        // Unknown kinds are passed over, and the events after them still count.
        default: break;
        }
    }
}

void TLoaderEnd::WriteOutputEvents(std::span<std::byte> block, int64_t at) {
    // Whole records that fit between the events' start and the block's end. With room for 10 and
    // 12 gathered, the first 10 are written; a start beyond the end gives 0.
    const int64_t room = std::max<int64_t>((int64_t(block.size()) - at) / EventRecordSize, 0);
    const auto count = static_cast<int32_t>(std::min<int64_t>(room, int64_t(FOutputEvents.size())));
    for (int32_t i = 0; i < count; ++i) WriteValue(block, at + EventRecordSize * i, FOutputEvents[size_t(i)]);
    // Replaces the host's own event count, so it is written even when it is 0; otherwise the host
    // would read its own events back.
    WriteValue<int32_t>(block, BlockEventCountAt, count);
}

// ---- The editor

void TLoaderEnd::WriteEditorSize() {
    TBaseAudioPluginEditor* editor = FPlugin && FPlugin->EditorCount() > 0 ? FPlugin->GetEditor(0) : nullptr;
    if (!editor) return;
    // Asked of the editor first: no view of the block is held while the plug-in's code runs.
    editor->UpdateSize();
    int32_t left = 0, top = 0;
    if (FEditorDetached) {
        // The window takes the editor's size first, and its place is read after that.
        SizeDetachedEditorWindow(FEditorWindow, editor->Width(), editor->Height());
        DetachedEditorWindowPlace(FEditorWindow, left, top);
    }
    const auto window = FEditorDetached ? reinterpret_cast<intptr_t>(FEditorWindow)
                                        : reinterpret_cast<intptr_t>(editor->GetWindowHandle());
    const int32_t width = editor->Width(), height = editor->Height();
    const TShareView info = FBridge->Info();
    // All the fields written below lie in the fixed part, so this one test covers them.
    if (info.size() < size_t(InfoArraysAt)) return;
    // Only a detached window has a place of its own to report; for an editor inside the host's
    // window the stored place stays as it is.
    if (FEditorDetached) {
        std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(info.data() + InfoEditorLeftAt)).store(left);
        std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(info.data() + InfoEditorTopAt)).store(top);
    }
    std::atomic_ref<int64_t>(*reinterpret_cast<int64_t*>(info.data() + InfoEditorWindowAt)).store(window);
    std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(info.data() + InfoEditorWidthAt)).store(width);
    std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(info.data() + InfoEditorHeightAt)).store(height);
}

void TLoaderEnd::OpenEditor(int64_t parentWindow, int64_t mode) {
    TBaseAudioPluginEditor* editor = FPlugin && FPlugin->EditorCount() > 0 ? FPlugin->GetEditor(0) : nullptr;
    if (!editor) return;
    // An editor that is still open is closed first. This clears the shared handle and size but not
    // the place, so left and top can still be read below.
    CloseEditor();
    int32_t left = 0, top = 0;
    {
        const TShareView info = FBridge->Info();
        left = ReadValue<int32_t>(info, InfoEditorLeftAt), top = ReadValue<int32_t>(info, InfoEditorTopAt);
    }
    FEditorDetached = mode == emDetached;
    if (FEditorDetached) {
        FEditorWindow = CreateDetachedEditorWindow(left, top);
        if (!FEditorWindow) return;
        // The editor fills its own window from the corner; left and top have gone into the window
        // itself.
        editor->Open(nullptr, FEditorWindow, 0, 0);
        // Gives the window the editor's size before it is toggled into view.
        WriteEditorSize();
        ToggleDetachedEditorWindow(FEditorWindow);
    } else {
        // The host's window: the editor becomes its child, and nothing else is done with the handle.
        editor->Open(nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(parentWindow)), left, top);
    }
    // For a detached editor this is the second write, which picks up the place and size after the
    // toggle.
    WriteEditorSize();
}

void TLoaderEnd::CloseEditor() {
    // The editor closes before its window is destroyed, while the parent it was opened in still
    // exists.
    if (FPlugin && FPlugin->EditorCount() > 0 && FPlugin->GetEditor(0)->IsOpen()) FPlugin->GetEditor(0)->Close();
    DestroyDetachedEditorWindow(FEditorWindow);
    // Cleared so that a second call, such as the one from ClosePlugin after the host's own
    // miCloseEditor, does not work on an old handle.
    FEditorWindow = nullptr;
    FEditorDetached = false;
    // The window is gone: the host must find neither its handle nor its size (width and height, one word).
    const TShareView info = FBridge->Info();
    if (info.size() >= size_t(InfoArraysAt)) {
        std::atomic_ref<int64_t>(*reinterpret_cast<int64_t*>(info.data() + InfoEditorWindowAt)).store(0);
        std::atomic_ref<int64_t>(*reinterpret_cast<int64_t*>(info.data() + InfoEditorWidthAt)).store(0);
    }
}

void TLoaderEnd::ShowEditor() {
    // Applies to a detached window only; an editor inside the host's window is left to the host.
    if (FEditorDetached) ToggleDetachedEditorWindow(FEditorWindow);
}

} // namespace kestrin
