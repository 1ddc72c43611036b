/*
 * Measures what the hosting layer adds to a plug-in's process call. The same loaded plug-in is run
 * in turns through the host's Process and directly through its processor interface, on the same
 * input and output buffers. The difference between the two timings, divided by the block's playing
 * time, is the share of real time that the hosting costs. This is repeated for three block sizes.
 */
#include "hosting/HostingFixture.h"
#include "support/Benchmark.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrin {
namespace {

using namespace vst3;

// The plug-in is set up with Frames as its largest block, so each call processes a full block.
void CompareProcessCalls(int32_t Frames) {
    auto host = Make<TRecordingHost>();
    TAudioPluginSetup setup;
    setup.SampleRate = 48000;
    setup.MaxBlockSize = Frames;
    auto plugin = LoadModule(u"PeerGain", host.get(), setup);
    ASSERT_TRUE(plugin->Loaded());
    plugin->SetActive(true);

    // Channels 0 and 1 are the stereo input, 2 and 3 the stereo output.
    std::vector<float> channels[4];
    for (auto& channel : channels) channel.assign(Frames, 0.0f);
    for (int32_t i = 0; i < Frames; ++i) channels[0][i] = channels[1][i] = std::sin(i * 0.13f);
    const float* inputs[] = {channels[0].data(), channels[1].data()};
    float* outputs[] = {channels[2].data(), channels[3].data()};
    const int blocks = IsUntimed() ? 1 : 2000;

    // The same block handed to the processor by hand, with empty lists and a fixed context.
    float* in[] = {channels[0].data(), channels[1].data()};
    // Each bus has two channels and no silence flags. The output bus points at the same arrays
    // that the hosted call writes to.
    AudioBusBuffers inputBus{2, 0, {in}}, outputBus{2, 0, {outputs}};
    TRef<TVST3ParameterChanges> changesIn = TVST3ParameterChanges::Make(), changesOut = TVST3ParameterChanges::Make();
    TRef<TVST3EventList> eventsIn = TVST3EventList::Make(), eventsOut = TVST3EventList::Make();
    ProcessContext context{};
    context.sampleRate = 48000;
    ProcessData data{
        kRealtime,        kSample32,      Frames,          1,       1, &inputBus, &outputBus, changesIn.Get(),
        changesOut.Get(), eventsIn.Get(), eventsOut.Get(), &context};
    IAudioProcessor* processor = plugin->Processor();

    const auto seconds = TimeInTurns({[&] {
                                          for (int b = 0; b < blocks; ++b) plugin->Process(inputs, outputs, Frames);
                                          KeepAlive(channels[2]);
                                      },
                                      [&] {
                                          for (int b = 0; b < blocks; ++b) {
                                              // The output lists are emptied before each call, so
                                              // that nothing the processor adds piles up over the
                                              // 2000 blocks.
                                              changesOut->Clear();
                                              eventsOut->Clear();
                                              processor->process(&data);
                                          }
                                          KeepAlive(channels[2]);
                                      }});
    // No timings come back when there is nothing to report, and indexing them would then be out of
    // range.
    if (!seconds.empty()) {
        // What the hosting adds to a block, against the block's own duration: what it costs the host's real time.
        const double blockSeconds = double(Frames) / setup.SampleRate;
        std::vector<double> shares;
        // Round r of one side is paired with round r of the other, which gives one share a round.
        // At 64 frames a block lasts 1.333 ms; if 2000 hosted blocks take 2 ms longer than the
        // direct ones, that is 1 microsecond a block, a share of 0.00075 or 0.075%.
        for (size_t r = 0; r < seconds[0].size(); ++r)
            shares.push_back((seconds[0][r] - seconds[1][r]) / blocks / blockSeconds);
        const TTimings timings = FromRounds(seconds[0], seconds[1]);
        // Sorted so that the first and last shares are the ends of the printed spread.
        std::ranges::sort(shares);
        const double overhead = (timings.Ours - timings.Yardstick) / blocks, share = overhead / blockSeconds;
        PrintRatio("Process of the framework's gain, " + std::to_string(Frames) + " frames / its own process call", 0,
                   timings);
        std::printf("  the hosting's overhead: %.0f ns a block, %.4f%% of the block at 48 kHz (spread %.4f-%.4f%%)  "
                    "(aim at most 0.1%%%s)\n",
                    overhead * 1e9, 100 * share, 100 * shares.front(), 100 * shares.back(),
                    share > 0.001 ? ", missed" : "");
    }
    plugin->SetActive(false);
}

TEST(VST3Process, OfTheFrameworkGain) {
    for (const int32_t frames : {64, 256, 1024}) CompareProcessCalls(frames);
}

} // namespace
} // namespace kestrin
