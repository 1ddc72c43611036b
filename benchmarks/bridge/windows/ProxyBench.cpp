#include "PingPong.h"
#include "base/Files.h"
#include "hosting/bridge/BridgedPlugin.h"
#include "hosting/bridge/LoaderQueue.h"
#include "support/Benchmark.h"
#include "support/Folders.h"

#include <cstring>
#include <string>
#include <vector>

namespace kestrin {

// A block of 512 stereo frames through the bridged gain plug-in, in the staged loader, against the least that it can
// cost: an event each way between two processes and the copies of the audio in and out.
TEST(Bridge, ABlockOfTheBridgedGainPlugin) {
    constexpr int Frames = 512;
    SetLoaderFolder(StageFolder());
    TBridgedPlugin::ForceLoaderKind(lkLoader64);
    TAudioPluginInfo info;
    info.Kind = pkVST3;
    SetInfoText(info.Name, u"PeerGain");
    SetInfoText(info.FileName, BuildFolder() + u"vst3\\PeerGain.vst3");
    TAudioPluginSetup setup;
    setup.SampleRate = 48000;
    auto plugin = Make<TBridgedPlugin>(nullptr, &info, setup);
    TBridgedPlugin::ForceLoaderKind(std::nullopt);
    SetLoaderFolder({});
    ASSERT_TRUE(plugin->Loaded());
    plugin->SetActive(true);

    TEventPingPong pingPong;
    ASSERT_TRUE(pingPong.Ready());

    std::vector<float> in(2 * Frames, 0.5f), out(2 * Frames), area(4 * Frames);
    const float* inputs[] = {in.data(), in.data() + Frames};
    float* outputs[] = {out.data(), out.data() + Frames};
    const size_t channels = 2 * Frames * sizeof(float);
    bool failed = false;
    const TTimings timings = TimeBoth([&] { failed |= !plugin->TryProcess(inputs, outputs, Frames); },
                                      [&] {
                                          std::memcpy(area.data(), in.data(), channels);
                                          failed |= !pingPong.RoundTrip();
                                          std::memcpy(out.data(), area.data(), channels);
                                      });
    EXPECT_FALSE(failed);
    EXPECT_EQ(pingPong.Stop(), 0u);
    PrintRatio("a block of 512 frames through the bridged gain plug-in / an event ping-pong and the block's copies",
               1.5, timings, std::to_string(int(timings.Ours * 1e6)) + " us a block");
}

} // namespace kestrin
