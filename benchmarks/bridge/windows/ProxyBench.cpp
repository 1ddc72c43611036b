#include "RoundTrip.h"
#include "hosting/bridge/BridgedPlugin.h"
#include "hosting/bridge/LoaderQueue.h"
#include "support/Benchmark.h"
#include "support/Folders.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace kestrin {

using namespace round_trip;

// A block of 512 stereo frames through the bridged gain plug-in, in the staged loader, against the least that it can
// cost: a round trip between two processes and the copies of the audio in and out.
TEST(Bridge, ABlockOfTheBridgedGainPlugin) {
    constexpr int Frames = 512;
    const char* const title = "a block of 512 frames through the bridged gain plug-in";
    TRoundTrips yardsticks;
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
    // Whether the loader starts and loads is for the bridge's tests to say; here it only decides what is measured.
    if (!plugin->Loaded()) return PrintNotMeasured(title, "the loader did not load the plug-in");
    plugin->SetActive(true);

    std::vector<float> in(2 * Frames, 0.5f), out(2 * Frames), area(4 * Frames);
    const float* inputs[] = {in.data(), in.data() + Frames};
    float* outputs[] = {out.data(), out.data() + Frames};
    const size_t channels = 2 * Frames * sizeof(float);
    bool wrong = false;
    PrintAgainstRoundTrips(
        title, 1.5,
        [&] {
            if (!plugin->TryProcess(inputs, outputs, Frames)) return false;
            wrong |= !std::isfinite(out[Frames + 7]);
            return true;
        },
        [&] { std::memcpy(area.data(), in.data(), channels); }, [&] { std::memcpy(out.data(), area.data(), channels); },
        UsualRounds, yardsticks);
    EXPECT_FALSE(wrong);
}

} // namespace kestrin
