#include "hosting/HostingFixture.h"
#include "support/Test.h"
#include "support/windows/Allocations.h"

namespace kestrin {
namespace {

TEST(VST3Processing, AllocatesNothingOnceWarm) {
    for (const TStringView name : {u"TestSynth", u"PeerNoteEcho", u"PeerGain"}) {
        auto host = Make<TRecordingHost>();
        auto plugin = LoadModule(name, host.get());
        ASSERT_TRUE(plugin->Loaded());
        plugin->SetActive(true);
        std::vector<float> buffers[5];
        for (auto& buffer : buffers) buffer.assign(256, 0.25f);
        const float* inputs[] = {buffers[0].data(), buffers[1].data()};
        float* outputs[] = {buffers[2].data(), buffers[3].data(), buffers[4].data()};
        const auto block = [&](int i) {
            plugin->NoteOn(0, i, 0, 60, 100, 0, 0, 0, i % 200);
            plugin->NoteOff(0, i, 60, 0, 0, 0, 250);
            plugin->SendMidiEvent(0, 0x4007B0, 10);
            plugin->SetParamValue(0, static_cast<float>(i % 10) / 10, false, false);
            plugin->Process(inputs, outputs, 256);
            plugin->FlushParamChanges();
        };
        for (int i = 0; i < 4; ++i) block(i);
        const int64_t before = AllocationCount();
        for (int i = 0; i < 1000; ++i) block(i);
        EXPECT_EQ(AllocationCount(), before) << ToUTF8(name);
        plugin->SetActive(false);
    }
}

} // namespace
} // namespace kestrin
