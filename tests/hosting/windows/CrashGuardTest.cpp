#include "hosting/CrashGuard.h"
#include "hosting/HostingFixture.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TEST(CrashGuard, TurnsAFaultIntoAFailedCall) {
    volatile int* nowhere = nullptr;
    EXPECT_FALSE(CallGuarded([&] { *nowhere = 1; }));
    EXPECT_EQ(LastFaultText(), "access violation at 0000000000000000");
    int value = 0;
    EXPECT_TRUE(CallGuarded([&] { value = 5; }));
    EXPECT_EQ(value, 5);
    EXPECT_THROW(PluginCall("IThing::call", [&] { return *nowhere; }), EPluginCrash);
}

TEST(CrashGuard, KeepsTheHostAliveWhenAPluginCrashesWhileItLoads) {
    const std::pair<TStringView, TStringView> modules[] = {{u"TestCrash", u"IComponent::initialize"},
                                                           {u"TestLiar", u"IPluginFactory::getClassInfo"}};
    for (const auto& [name, call] : modules) {
        auto host = Make<TRecordingHost>();
        auto plugin = LoadModule(name, host.get());
        EXPECT_FALSE(plugin->Loaded()) << ToUTF8(name);
        EXPECT_TRUE(host->Logged(u"EXCEPTION! \"the plug-in crashed in " + TString(call) + u" (access violation"))
            << ToUTF8(name);
        EXPECT_TRUE(host->Logged(u"Finished early 5"));
        plugin.reset();
        EXPECT_EQ(host->Nesting, 0);
    }
}

TEST(CrashGuard, SilencesABlockInWhichThePluginCrashes) {
    auto host = Make<TRecordingHost>();
    auto plugin = LoadModule(u"TestSynth", host.get());
    ASSERT_TRUE(plugin->Loaded());
    plugin->SetActive(true);
    std::vector<float> buffers[5];
    for (auto& buffer : buffers) buffer.assign(64, 0.5f);
    const float* inputs[] = {buffers[0].data(), buffers[1].data()};
    float* outputs[] = {buffers[2].data(), buffers[3].data(), buffers[4].data()};
    plugin->SetParamValue(0, 0.125f, false, false);
    plugin->Process(inputs, outputs, 64);
    EXPECT_EQ(buffers[2][10], 0.0f);
    // The next block runs again.
    plugin->SetParamValue(0, 0.5f, false, false);
    plugin->Process(inputs, outputs, 64);
    EXPECT_EQ(buffers[2][10], 0.25f);
    plugin->SetActive(false);
}

} // namespace
} // namespace kestrin
