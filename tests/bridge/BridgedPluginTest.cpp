#include "hosting/bridge/BridgedPlugin.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "base/Stream.h"
#include "bridge/DeferredProxy.h"
#include "hosting/bridge/BridgedEditor.h"
#include "hosting/bridge/LoaderEnd.h"
#include "hosting/bridge/ShellEntries.h"
#include "hosting/formats/VST3Format.h"
#include "hosting/model/PluginEditor.h"
#include "hosting/model/ShellPlugins.h"
#include "support/Folders.h"
#include "support/Test.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <tuple>

namespace kestrin {
namespace {

using namespace std::chrono_literals;

/// An editor of 300 x 120 that has a window only when asked to.
class TScaleEditor final : public TBaseAudioPluginEditor {
public:
    static inline std::atomic<bool> HasWindow = true;
    using TBaseAudioPluginEditor::TBaseAudioPluginEditor;

    void Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top) override {
        TBaseAudioPluginEditor::Open(parentControl, parentWindow, left, top);
        FOpen = HasWindow;
        FWidth = 300;
        FHeight = 120;
    }
    void* GetWindowHandle() override { return FOpen ? this : nullptr; }
};

/// A loaded plug-in with its name, its number of parameters, and one audio bus of `channels` in and one out.
class TOneBusPlugin : public TBaseAudioPlugin {
protected:
    TOneBusPlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup,
                  TStringView name, int32_t params, int32_t channels)
        : TBaseAudioPlugin(host, info, setup) {
        FLoaded = true;
        FName = name;
        FParamCount = params;
        TAudioBusInfo bus;
        bus.ChannelCount = channels;
        FAudioInputBuses = {bus};
        FAudioOutputBuses = {bus};
        FAudioInputBusStates.resize(1);
        FAudioOutputBusStates.resize(1);
    }
};

/// A plug-in of two channels that scales them by its one parameter, echoes each note as MIDI, reports a change of its
/// parameter back to the host, keeps its parameter as its state and can be made to hang.
class TScalePlugin final : public TOneBusPlugin {
public:
    static inline std::atomic<bool> Hang = false, HangOnClose = false, Throw = false;
    static inline TBytes LastLoaded;

    TScalePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup)
        : TOneBusPlugin(host, info, setup, u"Scale", 1, 2) {
        FHasEditor = true;
        AddEditor(Make<TScaleEditor>(*this));
    }

    void SetLoadedForTest(bool loaded) { FLoaded = loaded; }
    ~TScalePlugin() override {
        while (HangOnClose) std::this_thread::sleep_for(1ms);
    }

    void Process(const float* const* inputs, float* const* outputs, int32_t frames) override {
        while (Hang) std::this_thread::sleep_for(1ms);
        if (Throw) throw EError(u"the plug-in failed in its block");
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * FScale;
        for (uint32_t note : FNotes) SendMidiOut(note, false);
        FNotes.clear();
    }
    void NoteOn(int32_t, int32_t, int32_t, float pitch, uint8_t velocity, uint8_t channel, int32_t, uint8_t,
                int32_t) override {
        FNotes.push_back(0x90u + channel + (uint32_t(NoteOfPitch(pitch)) << 8) + (uint32_t(velocity) << 16));
    }
    void SetParamValue(int32_t, float value, bool, bool) override {
        FScale = value;
        // As a plug-in does that rounds what it is given, and says so.
        FHost->ParamChangedByPlugin(0, value);
    }
    float GetParamValue(int32_t) override { return FScale; }
    TString GetParamName(int32_t) override { return u"Scale"; }
    void SaveLoadState(TStream& stream, bool save, void*) override {
        if (save) {
            stream.WriteBuffer(&FScale, sizeof FScale);
        } else {
            LastLoaded = stream.ReadToEnd();
            if (LastLoaded.size() == sizeof FScale) std::memcpy(&FScale, LastLoaded.data(), sizeof FScale);
        }
    }

private:
    float FScale = 1;
    std::vector<uint32_t> FNotes;
};

/// What the proxy tells its host.
class TNoteHost final : public TBaseAudioPluginHost {
public:
    std::vector<std::pair<int32_t, float>> Changes;
    std::vector<uint32_t> Midi;
    std::vector<TString> Lines;
    std::mutex LinesLock;
    void ParamChangedByPlugin(int32_t index, float value) override { Changes.emplace_back(index, value); }
    void Log(TStringView text, uint8_t, int32_t, bool) override {
        std::lock_guard guard(LinesLock);
        Lines.emplace_back(text);
    }
    bool Logged(TStringView start) {
        std::lock_guard guard(LinesLock);
        return std::ranges::any_of(Lines, [&](const TString& line) { return line.starts_with(start); });
    }
    void MidiOutFromPlugin(uint32_t message, bool) override { Midi.push_back(message); }
};

/// Takes a value set by the host only in its next block, as a plug-in with a separate processor does, and reports the
/// block's peak through an output parameter.
class TLatchPlugin final : public TOneBusPlugin {
public:
    TLatchPlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup)
        : TOneBusPlugin(host, info, setup, u"Latch", 2, 1) {}
    void Process(const float* const* inputs, float* const* outputs, int32_t frames) override {
        FGain = FPending;
        float peak = 0;
        for (int32_t i = 0; i < frames; ++i) {
            outputs[0][i] = inputs[0][i] * FGain;
            peak = std::max(peak, std::abs(outputs[0][i]));
        }
        FPeak = peak;
        FHost->ParamChangedByPlugin(1, peak);
    }
    void SetParamValue(int32_t index, float value, bool, bool) override {
        if (index == 0) FPending = value;
    }
    float GetParamValue(int32_t index) override { return index == 0 ? FGain : FPeak; }
    /// The editor side takes the value at once, as a program change does.
    void FlushParamChanges() override { FGain = FPending; }
    TString GetParamName(int32_t index) override { return index == 0 ? u"Gain" : u"Peak"; }

private:
    float FGain = 1, FPending = 1, FPeak = 0;
};

using TPluginMaker =
    std::function<TOwned<TBaseAudioPlugin>(TAudioPluginHostIf*, const TAudioPluginInfo&, const TAudioPluginSetup&)>;

TOwned<TBaseAudioPlugin> MakeScale(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                   const TAudioPluginSetup& setup) {
    return Make<TScalePlugin>(host, &info, setup);
}

/// A loader on a thread of this process.
class TInProcessLoader {
public:
    void Start(TStringView name, TPluginMaker maker = MakeScale) {
        FThread = std::jthread([this, maker, name = TString(name)](std::stop_token stop) {
            TLoaderEnd loader(name, maker);
            loader.Connect();
            while (!stop.stop_requested() && !FEnd) {
                loader.Bridge().PumpPosted();
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    /// Ends the loader as a crash would, without a word to the host.
    void End() {
        FEnd = true;
        if (FThread.joinable()) FThread.join();
    }
    ~TInProcessLoader() { End(); }

private:
    std::jthread FThread;
    std::atomic<bool> FEnd = false;
};

struct TBridgedScale {
    TOwned<TNoteHost> Host = Make<TNoteHost>();
    TOwned<TBridgedPlugin> Plugin;
    TInProcessLoader Loader;

    explicit TBridgedScale(TPluginMaker maker = MakeScale) {
        Plugin = MakeDeferredProxy(Host.get());
        Plugin->LoadPluginWith([this, maker] {
            Loader.Start(Plugin->Bridge().Name(), maker);
            return true;
        });
    }
    ~TBridgedScale() {
        // As a host does: the proxy closes the plug-in, and then the loader ends.
        Plugin = nullptr;
        Loader.End();
    }
};

TEST(BridgedProxy, MirrorsThePluginAndProcessesBlocksWithTheirEvents) {
    TBridgedScale bridged;
    TBridgedPlugin& plugin = *bridged.Plugin;
    ASSERT_TRUE(plugin.Loaded());
    EXPECT_EQ(plugin.Name(), u"Scale");
    EXPECT_EQ(plugin.GetParamName(0), u"Scale");
    EXPECT_EQ(plugin.InputChannels(), 2);
    EXPECT_EQ(plugin.OutputChannels(), 2);

    // The plug-in's own report during our change reaches the host once, after it, with the mirrored value.
    plugin.SetParamValue(0, 0.5f, false, false);
    ASSERT_EQ(bridged.Host->Changes.size(), 1u);
    EXPECT_EQ(bridged.Host->Changes[0], std::make_pair(0, 0.5f));

    std::vector<float> left(100), right(100), outLeft(100), outRight(100);
    for (int i = 0; i < 100; ++i) left[i] = float(i), right[i] = float(-i);
    const float* inputs[] = {left.data(), right.data()};
    float* outputs[] = {outLeft.data(), outRight.data()};
    plugin.NoteOn(0, 1, 0, 60.4f, 100, 2, 0, 0, 0);
    ASSERT_TRUE(plugin.TryProcess(inputs, outputs, 100));
    EXPECT_EQ(outLeft[99], 49.5f);
    EXPECT_EQ(outRight[98], -49.0f);
    // The note came back through the block's events as the message of a note-on.
    ASSERT_EQ(bridged.Host->Midi.size(), 1u);
    EXPECT_EQ(bridged.Host->Midi[0], 0x00643C92u);
    ASSERT_TRUE(plugin.TryProcess(inputs, outputs, 100));
    EXPECT_EQ(bridged.Host->Midi.size(), 1u);
}

TEST(BridgedProxy, LoadsAStateFromWhatRemainsOfTheStream) {
    TBridgedScale bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    TMemoryStream stream;
    const char header[5] = "head";
    const float scale = 0.25f;
    stream.WriteBuffer(header, 4);
    stream.WriteBuffer(&scale, sizeof scale);
    stream.SetPosition(4);
    bridged.Plugin->SaveLoadState(stream, false, nullptr);
    EXPECT_EQ(TScalePlugin::LastLoaded.size(), sizeof scale);
    bridged.Plugin->RefreshParamCount(true);
    EXPECT_EQ(bridged.Plugin->GetParamValue(0), 0.25f);

    TMemoryStream saved;
    bridged.Plugin->SaveLoadState(saved, true, nullptr);
    EXPECT_EQ(saved.Size(), int64_t(sizeof scale));

    // A size beyond what the share holds reaches no plug-in: the loader reads only what is there.
    TScalePlugin::LastLoaded.clear();
    bridged.Plugin->Bridge().SendLoadState(bridge::skWhole, int64_t(1) << 40);
    bridged.Plugin->Bridge().SendLoadState(bridge::skWhole, -4);
    EXPECT_TRUE(TScalePlugin::LastLoaded.empty());
}

TEST(BridgedProxy, AHungLoaderFailsTheBlockAndLeavesTheOutputAlone) {
    TBridgedScale bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    bridged.Plugin->SetProcessTimeout(300);
    std::vector<float> in(64, 1.0f), out(64, 9.0f);
    const float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {out.data(), out.data()};
    TScalePlugin::Hang = true;
    EXPECT_FALSE(bridged.Plugin->TryProcess(inputs, outputs, 64));
    TScalePlugin::Hang = false;
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float value) { return value == 9.0f; }));
    // The hung loader counts as gone.
    EXPECT_FALSE(bridged.Plugin->Bridge().Connected());
    EXPECT_FALSE(bridged.Plugin->TryProcess(inputs, outputs, 64));
}

TEST(BridgedProxy, APluginThatFailsInItsBlockFailsTheBridgedBlock) {
    TBridgedScale bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    std::vector<float> in(64, 1.0f), out(64, 9.0f);
    const float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {out.data(), out.data()};
    TScalePlugin::Throw = true;
    EXPECT_FALSE(bridged.Plugin->TryProcess(inputs, outputs, 64));
    TScalePlugin::Throw = false;
    EXPECT_TRUE(bridged.Plugin->BlockFailed());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float value) { return value == 9.0f; }));
    // The loader stays, and from then on says of every block that it did not process it.
    EXPECT_TRUE(bridged.Plugin->Bridge().Connected());
    EXPECT_FALSE(bridged.Plugin->TryProcess(inputs, outputs, 64));
    EXPECT_EQ(out[0], 9.0f);
}

TEST(BridgedProxy, ValuesReadBackAfterABlockAsThePluginHasThem) {
    // As in process: a set value reads back once a block has taken it, and an output parameter holds the block's.
    TBridgedScale bridged([](TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                             const TAudioPluginSetup& setup) -> TOwned<TBaseAudioPlugin> {
        return Make<TLatchPlugin>(host, &info, setup);
    });
    TBridgedPlugin& plugin = *bridged.Plugin;
    ASSERT_TRUE(plugin.Loaded());
    ASSERT_EQ(plugin.ParamCount(), 2);
    std::vector<float> in(32, 0.5f), out(32);
    const float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    for (const float gain : {0.75f, 0.25f, 1.5f}) {
        plugin.SetParamValue(0, gain, false, false);
        bridged.Host->Changes.clear();
        ASSERT_TRUE(plugin.TryProcess(inputs, outputs, 32));
        EXPECT_EQ(out[31], 0.5f * gain);
        EXPECT_EQ(plugin.GetParamValue(0), gain);
        EXPECT_EQ(plugin.GetParamValue(1), 0.5f * gain);
        ASSERT_EQ(bridged.Host->Changes.size(), 1u);
        EXPECT_EQ(bridged.Host->Changes[0], std::make_pair(1, 0.5f * gain));
    }
    // A change that the plug-in takes on its editor side reaches it through the bridge too.
    plugin.SetParamValue(0, 0.125f, false, false);
    plugin.FlushParamChanges();
    EXPECT_EQ(plugin.GetParamValue(0), 0.125f);
}

TEST(BridgedProxy, AFailedLoadTellsTheHostWhyInTheLoadersWords) {
    TBridgedScale bridged([](TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                             const TAudioPluginSetup& setup) -> TOwned<TBaseAudioPlugin> {
        auto plugin = Make<TScalePlugin>(host, &info, setup);
        host->Log(u"The module has no factory", lcProblem, 0, false);
        plugin->SetLoadedForTest(false);
        return plugin;
    });
    EXPECT_FALSE(bridged.Plugin->Loaded());
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!bridged.Host->Logged(u"The loader could not load") && std::chrono::steady_clock::now() < end) {
        bridged.Plugin->Bridge().PumpPosted();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(bridged.Host->Logged(u"The module has no factory"));
    EXPECT_TRUE(bridged.Host->Logged(u"The loader could not load the plug-in"));
}

TEST(BridgedProxy, OpensTheEditorEmbeddedOrDetached) {
    TBridgedScale bridged;
    ASSERT_TRUE(bridged.Plugin->HasEditor());
    TBridgedEditor* editor = bridged.Plugin->BridgedEditor();
    ASSERT_NE(editor, nullptr);
    int parent = 0;

    // A loader that reports no window leaves the editor closed.
    TScaleEditor::HasWindow = false;
    editor->Open(nullptr, &parent, 5, 6, false);
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(editor->Width(), 0);
    TScaleEditor::HasWindow = true;
    editor->Open(nullptr, &parent, 5, 6, false);
    ASSERT_TRUE(editor->IsOpen());
    EXPECT_NE(editor->GetWindowHandle(), nullptr);
    EXPECT_EQ(editor->Width(), 300);
    EXPECT_EQ(editor->Height(), 120);
    editor->Close();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(editor->GetWindowHandle(), nullptr);

    // Detached, our panel stands in for it; reopened at 0, 0 it stays where it was.
    editor->Open(nullptr, &parent, 40, 30, true);
    ASSERT_TRUE(editor->IsOpen());
    ASSERT_NE(editor->DetachedPanel(), nullptr);
    EXPECT_EQ(editor->Width(), editor->DetachedPanel()->Size().X);
    editor->SetVisible(false);
    EXPECT_FALSE(editor->DetachedPanel()->Visible());
    editor->Close();
    EXPECT_EQ(editor->DetachedPanel(), nullptr);
    editor->Open(nullptr, &parent, 0, 0, true);
    EXPECT_EQ(editor->Left(), 40);
    EXPECT_EQ(editor->Top(), 30);
    editor->Close();
}

TEST(BridgedProxy, ALoaderThatHangsWhileClosingIsNotWaitedFor) {
    TBridgedScale bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    TScalePlugin::HangOnClose = true;
    // Returns, though the loader never answers: the close waits its own time-out and no more.
    const auto start = std::chrono::steady_clock::now();
    bridged.Plugin = nullptr;
    const auto took = std::chrono::steady_clock::now() - start;
    TScalePlugin::HangOnClose = false;
    EXPECT_LT(took, std::chrono::milliseconds(TWrapperBridge::CloseTimeoutMs) + 10s);
}

TEST(BridgedProxy, CarriesAShellListAfterTheLoadRequestAndDistrustsItsCount) {
    TShellPluginInfoList list;
    list.Add(u"Bass", 7, 1, TGUID{}, 10, 20);
    list.Add(u"Drums", 7, 2, TGUID{}, 30, 40);
    std::vector<std::byte> share(static_cast<size_t>(LoadRequestSize(2)));
    ASSERT_FALSE(WriteShellEntries(std::span(share).first(share.size() - 1), &list));
    ASSERT_TRUE(WriteShellEntries(share, &list));
    TShellPluginInfoList back;
    ReadShellEntries(share, back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Get(1)->Name, u"Drums");
    EXPECT_EQ(back.Get(1)->Value2, 40);

    // A count that leads past the share reads nothing.
    const int32_t lie = 3;
    std::memcpy(share.data() + offsetof(bridge::TLoadRequest, ShellCount), &lie, sizeof lie);
    TShellPluginInfoList none;
    ReadShellEntries(share, none);
    EXPECT_EQ(none.Count(), 0);
}

/// The headers of a Windows program or library for a machine (0x14C or 0x8664), with the library bit or without.
TBytes ImageHeaders(uint16_t machine, bool library) {
    TBytes bytes(64 + 24);
    bytes[0] = 'M', bytes[1] = 'Z', bytes[60] = 64;
    bytes[64] = 'P', bytes[65] = 'E';
    bytes[68] = uint8_t(machine), bytes[69] = uint8_t(machine >> 8);
    bytes[64 + 23] = library ? 0x20 : 0;
    return bytes;
}

TEST(BridgedProxy, DecidesTheLoaderByTheBitnessOfAPluginFile) {
    const bool registered = PluginFormats().Find(TPluginFormatVST3::FormatId) != nullptr;
    if (!registered) PluginFormats().Register(std::make_unique<TPluginFormatVST3>());
    const TString folder = FreshFolder();
    const struct {
        const char16_t* Name;
        TBytes Bytes;
        TLoaderKind Kind;
    } files[] = {
        {u"old.vst3", ImageHeaders(0x14C, true), lkLoader32},
        {u"new.vst3", ImageHeaders(0x8664, true), lkLoader64},
        {u"program.vst3", ImageHeaders(0x8664, false), lkNone},
    };
    for (const auto& file : files) {
        const TString path = folder + file.Name;
        SaveFileSafely(path, [&](TStream& stream) { stream.WriteBytes(file.Bytes); });
        TAudioPluginInfo info;
        info.Kind = pkVST3;
        SetInfoText(info.FileName, path);
        EXPECT_EQ(TBridgedPlugin::StartDecision(info), file.Kind) << ToUTF8(file.Name);
    }
    // A bundle folder is decided by the module inside it, as loading it in process finds it.
    for (const auto& [architecture, machine, kind] : {std::tuple{u"x86_64-win", uint16_t(0x8664), lkLoader64},
                                                      std::tuple{u"x86-win", uint16_t(0x14C), lkLoader32}}) {
        const TString bundle = folder + u"Bundle" + TString(architecture) + u".vst3";
        const TString inside = bundle + u"\\Contents\\" + TString(architecture);
        ASSERT_TRUE(ForceFolder(inside));
        const TBytes image = ImageHeaders(machine, true);
        SaveFileSafely(inside + u"\\Bundle" + TString(architecture) + u".vst3",
                       [&](TStream& stream) { stream.WriteBytes(image); });
        TAudioPluginInfo info;
        info.Kind = pkVST3;
        SetInfoText(info.FileName, bundle + u"\\");
        EXPECT_EQ(TBridgedPlugin::StartDecision(info), kind) << ToUTF8(architecture);
    }
    if (!registered) PluginFormats().Remove(TPluginFormatVST3::FormatId);
}

TEST(BridgedProxy, DecidesTheLoaderByKind) {
    TAudioPluginInfo info;
    info.Kind = 0; // No format claims it.
    EXPECT_EQ(TBridgedPlugin::StartDecision(info), lkNone);
    info.Kind = 1;
    EXPECT_EQ(TBridgedPlugin::StartDecision(info), lkLoader32);
    TBridgedPlugin::ForceLoaderKind(lkLoader64);
    info.Kind = 0;
    EXPECT_EQ(TBridgedPlugin::StartDecision(info), lkLoader64);
    TBridgedPlugin::ForceLoaderKind(std::nullopt);

    // Kind 0 starts nothing, and the proxy answers from its empty mirror.
    auto plugin = Make<TBridgedPlugin>(nullptr, &info, TAudioPluginSetup{});
    EXPECT_FALSE(plugin->Loaded());
    EXPECT_EQ(plugin->ParamCount(), 0);
    EXPECT_EQ(plugin->GetParamName(3), u"");
    EXPECT_TRUE(plugin->LoaderPath(lkLoader32).ends_with(u"32bit\\ovbridge.exe"));

    // An engine is the same by its file's name, whatever its folder and letter case; other kinds by their class.
    SetInfoText(info.FileName, u"C:\\Engines\\Brenvale.dll");
    auto engine = Make<TBridgedPlugin>(nullptr, &info, TAudioPluginSetup{});
    TAudioPluginInfo other;
    SetInfoText(other.FileName, u"D:\\elsewhere\\BRENVALE.DLL");
    EXPECT_TRUE(engine->MatchesInfo(other));
    other.Kind = pkVST3;
    EXPECT_FALSE(engine->MatchesInfo(other));
    SetInfoText(other.FileName, u"D:\\elsewhere\\Other.dll");
    other.Kind = 0;
    EXPECT_FALSE(engine->MatchesInfo(other));
}

} // namespace
} // namespace kestrin
