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

} // namespace
} // namespace kestrin
