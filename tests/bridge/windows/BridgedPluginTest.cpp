/*
 * Runs plug-ins in a separate loader process through TBridgedPlugin and checks what the host sees
 * while the loader works, when it dies and when it is missing. The fixture selects the staged
 * 64-bit loader before each test, and tests that need something else change that before they make
 * their plug-in. Audio goes through TryProcess, which reports failure by returning false and must
 * then leave the output alone. The end of a loader or of its windows reaches this process with a
 * delay, so such checks wait in PumpUntil instead of looking once.
 */
#include "hosting/bridge/BridgedPlugin.h"
#include "base/Stream.h"
#include "graphics/bitmap/DIB.h"
#include "hosting/bridge/BridgeWindow.h"
#include "hosting/bridge/BridgedEditor.h"
#include "hosting/bridge/LoaderQueue.h"
#include "hosting/vst3/VST3Plugin.h"
#include "support/Folders.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/Sheet.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace kestrin {
namespace {

using namespace std::chrono_literals;

/// Runs the staged loader, as an installed plug-in does.
class BridgedPlugin : public testing::Test {
protected:
    void SetUp() override {
        SetLoaderFolder(StageFolder());
        TBridgedPlugin::ForceLoaderKind(lkLoader64);
    }
    // Both settings belong to the whole program and not to the fixture object. Without this reset,
    // a forced kind or an empty loader folder set by one test would still apply in the next. It
    // also runs when a test stops at a failed ASSERT.
    void TearDown() override {
        TBridgedPlugin::ForceLoaderKind(std::nullopt);
        SetLoaderFolder({});
    }

    // The name serves both as the display name and as the file name: PeerGain becomes
    // vst3\PeerGain.vst3 under the build folder. BuildFolder has to end with a separator, since
    // none is added here.
    static TAudioPluginInfo GainInfo(TStringView name = u"PeerGain") {
        TAudioPluginInfo info;
        info.Kind = pkVST3;
        SetInfoText(info.Name, name);
        SetInfoText(info.FileName, BuildFolder() + u"vst3\\" + TString(name) + u".vst3");
        return info;
    }
    static TAudioPluginSetup GainSetup() {
        TAudioPluginSetup setup;
        setup.SampleRate = 48000;
        return setup;
    }
};

/// A stereo test signal: a sine over noise, different in each channel.
std::vector<float> Signal(size_t frames, int channel) {
    std::vector<float> signal(frames);
    // The seed depends on the channel alone, so each call gives the same samples again. RunBlocks
    // relies on this when two runs are compared.
    uint32_t seed = 12345u + uint32_t(channel);
    for (size_t i = 0; i < frames; ++i) {
        // The unsigned arithmetic wraps at 32 bits, which is well defined and part of the
        // generator.
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^24 gives 0 up to
        // just below 1, so the noise lies between -0.5 and 0.5 and the whole signal stays within
        // 0.55.
        const float noise = float(seed >> 8) / float(1 << 24) - 0.5f;
        signal[i] = 0.5f * std::sin(float(i) * 0.05f * float(channel + 1)) + 0.1f * noise;
    }
    return signal;
}

/// Processes the signal in blocks of uneven sizes; the result, or nothing when a block failed.
std::optional<std::array<std::vector<float>, 2>>
RunBlocks(size_t frames, const std::function<bool(const float* const*, float* const*, int32_t)>& process) {
    const std::array<std::vector<float>, 2> in{Signal(frames, 0), Signal(frames, 1)};
    std::array<std::vector<float>, 2> out{std::vector<float>(frames), std::vector<float>(frames)};
    // The step adds the old block size before the size changes, so the order of the two
    // assignments matters. For 4800 frames the blocks are 100, 512, 100, 512 and so on; after
    // seven pairs 516 frames remain, which become 100 and a last block cut to 416.
    for (size_t start = 0, block = 100; start < frames; start += block, block = block == 100 ? 512 : 100) {
        const auto count = static_cast<int32_t>(std::min(block, frames - start));
        const float* inputs[] = {in[0].data() + start, in[1].data() + start};
        float* outputs[] = {out[0].data() + start, out[1].data() + start};
        // One failed block gives up the whole run, so a caller never compares output that is only
        // partly filled.
        if (!process(inputs, outputs, count)) return std::nullopt;
    }
    return out;
}

TEST_F(BridgedPlugin, TheGainPluginGivesTheSameOutputBridgedAsInProcess) {
    const TAudioPluginInfo info = GainInfo();
    auto local = Make<TVST3Plugin>(nullptr, &info, GainSetup());
    auto bridged = Make<TBridgedPlugin>(nullptr, &info, GainSetup());
    ASSERT_TRUE(local->Loaded());
    ASSERT_TRUE(bridged->Loaded());
    EXPECT_EQ(bridged->Name(), u"PeerGain");
    EXPECT_EQ(bridged->Vendor(), u"Kestrin Peers");
    ASSERT_EQ(bridged->ParamCount(), 1);
    EXPECT_EQ(bridged->GetParamName(0), u"Gain");
    EXPECT_EQ(bridged->InputChannels(), 2);
    EXPECT_EQ(bridged->OutputChannels(), 2);
    // Both plug-ins get the same calls in the same order before the first block, so any difference
    // in the output comes from the bridge.
    for (TBaseAudioPlugin* plugin :
         {static_cast<TBaseAudioPlugin*>(local.get()), static_cast<TBaseAudioPlugin*>(bridged.get())}) {
        plugin->SetActive(true);
        plugin->SetParamValue(0, 0.75f, false, false);
    }
    const size_t frames = 4800;
    const auto expected = RunBlocks(frames, [&](const float* const* in, float* const* out, int32_t count) {
        local->Process(in, out, count);
        return true;
    });
    const auto got = RunBlocks(frames, [&](const float* const* in, float* const* out, int32_t count) {
        return bridged->TryProcess(in, out, count);
    });
    ASSERT_TRUE(got.has_value());
    for (int c = 0; c < 2; ++c) {
        // The samples are compared exactly, without a tolerance, since the trip to the loader and
        // back must not change them.
        EXPECT_EQ((*got)[c], (*expected)[c]) << "channel " << c;
        // Two silent outputs would be equal as well, so one sample must differ from zero.
        EXPECT_GT(std::abs((*got)[c][1000]), 0.0f);
    }

    // The state travels both ways, also when it follows other bytes in the stream.
    TMemoryStream saved;
    const uint8_t prefix[3] = {1, 2, 3};
    saved.WriteBuffer(prefix, sizeof prefix);
    bridged->SaveLoadState(saved, true, nullptr);
    ASSERT_GT(saved.Size(), 3);
    // Moves the value away from the saved 0.75, so that finding 0.75 at the end proves the state
    // was loaded.
    bridged->SetParamValue(0, 0.25f, false, false);
    // The state begins behind the three prefix bytes. Code that read from the start of the stream
    // would take the prefix for state.
    saved.SetPosition(3);
    bridged->SaveLoadState(saved, false, nullptr);
    bridged->RefreshParamCount(true);
    EXPECT_FLOAT_EQ(bridged->GetParamValue(0), 0.75f);
}

TEST_F(BridgedPlugin, AKilledLoaderFailsTheRunAndLeavesTheBuffersAsTheyWere) {
    const TAudioPluginInfo info = GainInfo();
    // Declared before the plug-in, whose callback refers to it, so it outlives the plug-in. It is
    // a count and not a flag because the loss must be reported exactly once.
    std::atomic<int> lost = 0;
    auto bridged = Make<TBridgedPlugin>(nullptr, &info, GainSetup(), TBridgedPlugin::TNotify{},
                                        [&lost](TBridgedPlugin&) { ++lost; });
    ASSERT_TRUE(bridged->Loaded());
    ASSERT_NE(bridged->LoaderProcess(), nullptr);
    bridged->SetActive(true);
    std::vector<float> in(256, 0.5f), out(256, 0.0f);
    const float* inputs[] = {in.data(), in.data()};
    float* outputs[] = {out.data(), out.data()};
    // One good run comes first, so a later failure can be put down to the killed process.
    ASSERT_TRUE(bridged->TryProcess(inputs, outputs, 256));

    EndProcess(bridged->LoaderProcess());
    const auto killed = std::chrono::steady_clock::now();
    // The value 7 marks the buffer. If a run wrote anything here after the kill, the comparison
    // below would find it.
    std::fill(out.begin(), out.end(), 7.0f);
    bool failed = false;
    // Keeps the loop from running forever if the loss is never noticed.
    const auto cap = killed + 30s;
    while (!failed && std::chrono::steady_clock::now() < cap) failed = !bridged->TryProcess(inputs, outputs, 256);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float value) { return value == 7.0f; }));
    // The failed call alone is not enough: the plug-in must also stop counting as loaded and call
    // the callback, which may need this thread to pump messages.
    EXPECT_TRUE(PumpUntil([&] { return !bridged->Loaded() && lost == 1; }));
    const auto noticed = std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
    std::printf("The killed loader was noticed after %.2f s.\n", noticed);
    // Nothing reaches the dead loader any more, and the proxy still answers.
    EXPECT_FALSE(bridged->TryProcess(inputs, outputs, 256));
    EXPECT_EQ(bridged->GetParamName(0), bridged->GetParamName(0));
}

TEST_F(BridgedPlugin, APluginThatFaultsOnAThreadOfItsOwnEndsTheLoaderAtOnce) {
    // No call of ours is on that thread to fail: the loader's guard ends it quietly, with no box waiting for anyone,
    // and the host sees a loader that has gone.
    TAudioPluginInfo info;
    info.Kind = pkVST3;
    SetInfoText(info.Name, u"TestThreadCrash");
    SetInfoText(info.FileName, BuildFolder() + u"vst3\\TestThreadCrash.vst3");
    auto bridged = Make<TBridgedPlugin>(nullptr, &info, GainSetup());
    ASSERT_TRUE(bridged->Loaded());
    ASSERT_NE(bridged->LoaderProcess(), nullptr);
    bridged->SetActive(true);
    // No audio has been sent, so the plug-in's own thread is what brings the process down within
    // the 20 seconds.
    EXPECT_TRUE(WaitForProcessEnd(bridged->LoaderProcess(), 20000));
    EXPECT_TRUE(PumpUntil([&] { return !bridged->Loaded(); }));
    std::vector<float> buffer(64, 3.0f);
    // Input and output are the same memory here, so the 3.0 must survive a call that is refused.
    const float* inputs[] = {buffer.data(), buffer.data()};
    float* outputs[] = {buffer.data(), buffer.data()};
    EXPECT_FALSE(bridged->TryProcess(inputs, outputs, 64));
    EXPECT_EQ(buffer[0], 3.0f);
}

TEST_F(BridgedPlugin, WithoutAStagedLoaderNothingStarts) {
    // Replaces the folder chosen in SetUp by one without a loader. This has to happen before the
    // plug-in is made, since making it is what would start the loader.
    SetLoaderFolder(FreshFolder());
    const TAudioPluginInfo info = GainInfo();
    auto bridged = Make<TBridgedPlugin>(nullptr, &info, GainSetup());
    EXPECT_FALSE(bridged->Loaded());
    EXPECT_EQ(bridged->LoaderProcess(), nullptr);
    std::vector<float> buffer(64, 3.0f);
    const float* inputs[] = {buffer.data(), buffer.data()};
    float* outputs[] = {buffer.data(), buffer.data()};
    EXPECT_FALSE(bridged->TryProcess(inputs, outputs, 64));
    EXPECT_EQ(buffer[0], 3.0f);
}

/// Keeps what the plug-in logs.
class TLogHost final : public TBaseAudioPluginHost {
public:
    std::vector<TString> Lines;
    void Log(TStringView text, uint8_t, int32_t, bool) override { Lines.emplace_back(text); }
};

TEST_F(BridgedPlugin, AskedForThe32BitLoaderReportsItMissing) {
    // Lifts the 64-bit choice made in SetUp, so that the kind in the info decides which loader is
    // wanted.
    TBridgedPlugin::ForceLoaderKind(std::nullopt);
    TAudioPluginInfo info = GainInfo();
    info.Kind = 1; // An old kind, which only a 32-bit loader runs.
    // Made before the plug-in, which gets a plain pointer to it, so the host is still there while
    // the plug-in exists.
    auto host = Make<TLogHost>();
    auto bridged = Make<TBridgedPlugin>(host.get(), &info, GainSetup());
    EXPECT_EQ(bridged->BridgeMode(), lkLoader32);
    EXPECT_FALSE(bridged->Loaded());
    EXPECT_EQ(bridged->LoaderProcess(), nullptr);
    // Only the beginning and the end of the line are compared, because the folder between them
    // differs from machine to machine.
    EXPECT_TRUE(std::ranges::any_of(host->Lines, [](const TString& line) {
        return line.starts_with(u"The bridge's loader is missing") && line.ends_with(u"32bit\\ovbridge.exe");
    }));
}

TEST_F(BridgedPlugin, TheDenoiseEngineRunsInTheLoaderThroughItsPlainEntries) {
    TAudioPluginInfo info;
    info.Kind = 0;
    SetInfoText(info.FileName, u"Brenvale.dll");
    TAudioPluginSetup setup = GainSetup();
    setup.MaxBlockSize = 16384;
    auto engine = Make<TBridgedPlugin>(nullptr, &info, setup);
    ASSERT_TRUE(engine->Loaded());
    EXPECT_GT(engine->ParamCount(), 8);
    EXPECT_GT(engine->Latency(), 0);
    EXPECT_EQ(engine->InputChannels(), 2);
    // The answer is used as the number of floats in a profile and sizes both buffers below, so it
    // must be above zero before the conversion to size_t.
    const int64_t size = engine->CallDispatcher(0x75920000, 0, 0, nullptr);
    ASSERT_GT(size, 0);
    std::vector<float> profile(static_cast<size_t>(size), -40.0f);
    engine->CallDispatcher(TWrapperBridge::OpcodeValuesToLoader, int32_t(size), 0, profile.data());
    // Filled with 0 and not with -40, so the buffers are equal only if the values really went to
    // the loader and came back.
    std::vector<float> back(static_cast<size_t>(size), 0.0f);
    engine->CallDispatcher(TWrapperBridge::OpcodeValuesFromLoader, int32_t(size), 0, back.data());
    EXPECT_EQ(back, profile);
}

/// Lets the loader paint what it was asked to show.
void Settle() {
    // Pumps in short steps instead of sleeping for 300 ms in one go, since windows of this thread
    // would answer no messages during a long sleep.
    const auto end = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < end) {
        PumpMessages();
        std::this_thread::sleep_for(10ms);
    }
}

TEST_F(BridgedPlugin, TheGainEditorShowsEmbeddedAndDetached) {
    const TAudioPluginInfo info = GainInfo(u"PeerGainUI");
    auto bridged = Make<TBridgedPlugin>(nullptr, &info, GainSetup());
    ASSERT_TRUE(bridged->Loaded());
    ASSERT_TRUE(bridged->HasEditor());
    TBridgedEditor* editor = bridged->BridgedEditor();
    ASSERT_NE(editor, nullptr);

    THostWindow window({50, 50, 50 + 420, 50 + 220});
    editor->Open(nullptr, window.Handle(), 20, 16, false);
    ASSERT_TRUE(editor->IsOpen());
    const auto view = static_cast<HWND>(editor->GetWindowHandle());
    ASSERT_NE(view, nullptr);
    // The loader's window lives inside ours, where it was asked to.
    EXPECT_EQ(GetParent(view), window.Handle());
    EXPECT_EQ(editor->Width(), 300);
    EXPECT_EQ(editor->Height(), 120);
    // GetWindowRect reports screen coordinates, while the editor was placed at (20, 16) inside the
    // host window. The corner has to be converted before the two can be compared.
    RECT place{};
    GetWindowRect(view, &place);
    POINT corner{place.left, place.top};
    ScreenToClient(window.Handle(), &corner);
    EXPECT_EQ(corner.x, 20);
    EXPECT_EQ(corner.y, 16);
    Settle();
    // The view has a window of the plug-in's own on it. (Its pixels belong to the loader, which Wine does not let
    // this process read back; the detached window below is shown by picture.)
    EXPECT_NE(GetWindow(view, GW_CHILD), nullptr);
    editor->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(view));
    editor->SetVisible(true);
    // IsWindowVisible also looks at the parents, so this holds only while the host window is shown
    // too.
    EXPECT_TRUE(IsWindowVisible(view));
    editor->Close();
    EXPECT_FALSE(editor->IsOpen());
    // The window belongs to another process, which destroys it in its own time, so a single look
    // right after Close could come too early. The handle was kept from before, as the editor is
    // closed by now.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(view); }));

    // Detached, the editor has a window of the loader's own, and our panel stands in its place.
    editor->Open(nullptr, window.Handle(), 0, 0, true);
    // The same editor object is opened a second time, so Close must have left it ready for use.
    ASSERT_TRUE(editor->IsOpen());
    ASSERT_NE(editor->DetachedPanel(), nullptr);
    const auto panel = static_cast<HWND>(editor->DetachedPanel()->Handle());
    EXPECT_EQ(GetParent(panel), window.Handle());
    const auto detached = static_cast<HWND>(editor->GetWindowHandle());
    ASSERT_NE(detached, nullptr);
    // A null result means that the window has neither a parent nor an owner, so it stands on the
    // desktop by itself.
    EXPECT_EQ(GetParent(detached), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(detached) != 0; }));
    Settle();
    // The pictures are saved for someone to look at; nothing here compares them. Settle comes
    // before them so that the loader has had time to paint.
    SavePicture(*Screenshot(window.Handle()), u"BridgedEditor_detached_panel");
    SavePicture(*Screenshot(detached), u"BridgedEditor_detached_window");
    // Hiding a detached editor hides only our panel.
    editor->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(panel));
    EXPECT_TRUE(IsWindowVisible(detached));
    editor->SetVisible(true);
    editor->Close();
    EXPECT_EQ(editor->DetachedPanel(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(detached); }));
}

} // namespace
} // namespace kestrin
