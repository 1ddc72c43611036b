#include "hosting/bridge/BridgedPlugin.h"
#include "base/Stream.h"
#include "hosting/bridge/LoaderEnd.h"
#include "hosting/bridge/ShellEntries.h"
#include "hosting/model/ShellPlugins.h"
#include "support/Test.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace kestrin {
namespace {

using namespace std::chrono_literals;

/// A plug-in of two channels that scales them by its one parameter, echoes each note as MIDI, reports a change of its
/// parameter back to the host, keeps its parameter as its state and can be made to hang.
class TScalePlugin final : public TBaseAudioPlugin {
public:
    static inline std::atomic<bool> Hang = false, HangOnClose = false;
    static inline TBytes LastLoaded;

    TScalePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo* info, const TAudioPluginSetup& setup)
        : TBaseAudioPlugin(host, info, setup) {
        FLoaded = true;
        FName = u"Scale";
        FParamCount = 1;
        TAudioBusInfo bus;
        bus.ChannelCount = 2;
        FAudioInputBuses = {bus};
        FAudioOutputBuses = {bus};
        FAudioInputBusStates.resize(1);
        FAudioOutputBusStates.resize(1);
    }

    ~TScalePlugin() override {
        while (HangOnClose) std::this_thread::sleep_for(1ms);
    }

    void Process(const float* const* inputs, float* const* outputs, int32_t frames) override {
        while (Hang) std::this_thread::sleep_for(1ms);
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
    void ParamChangedByPlugin(int32_t index, float value) override { Changes.emplace_back(index, value); }
    void MidiOutFromPlugin(uint32_t message, bool) override { Midi.push_back(message); }
};

/// A loader on a thread of this process.
class TInProcessLoader {
public:
    void Start(TStringView name) {
        FThread = std::jthread([this, name = TString(name)](std::stop_token stop) {
            TLoaderEnd loader(name,
                              [](TAudioPluginHostIf* host, const TAudioPluginInfo& info, const TAudioPluginSetup& setup)
                                  -> TOwned<TBaseAudioPlugin> { return Make<TScalePlugin>(host, &info, setup); });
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

    TBridgedScale() {
        TAudioPluginInfo info;
        info.Kind = pkVST3;
        Plugin = Make<TBridgedPlugin>(Host.get(), &info, TAudioPluginSetup{}, TBridgedPlugin::TNotify{},
                                      TBridgedPlugin::TNotify{}, true);
        Plugin->LoadPluginWith([this] {
            Loader.Start(Plugin->Bridge().Name());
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

TEST(BridgedProxy, ALoaderThatHangsWhileClosingIsNotWaitedFor) {
    TBridgedScale bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    TScalePlugin::HangOnClose = true;
    bridged.Plugin = nullptr; // Returns, though the loader never answers.
    TScalePlugin::HangOnClose = false;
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
}

} // namespace
} // namespace kestrin
