/*
 * Drives the editor of the TestSynth module through opening, moving, resizing, closing and input,
 * and checks both ends of each step. What the view received is read from the module's probe, and
 * what the plug-in reported is read from the recording host. Each fixture test opens the editor
 * itself before it sends anything.
 */
#include "hosting/HostingFixture.h"
#include "hosting/vst3/VST3Editor.h"
#include "support/Test.h"

namespace kestrin {
namespace {

using namespace vst3;

struct TSynthEditor : testing::Test {
    // Members are built in this order and destroyed in reverse: the plug-in holds the host's
    // pointer, and the probe and editor need the loaded module.
    TOwned<TRecordingHost> Host = Make<TRecordingHost>();
    TOwned<TVST3Plugin> Plugin = LoadModule(u"TestSynth", Host.get());
    TTestProbe& Probe = ProbeOf(u"TestSynth");
    TVST3Editor& Editor = dynamic_cast<TVST3Editor&>(*Plugin->GetEditor(0));
};

TEST_F(TSynthEditor, OpensWithTheViewsSizeAndReportsOnlyTheViewsResizes) {
    Editor.Open(nullptr, nullptr, 10, 20);
    ASSERT_TRUE(Editor.IsOpen());
    EXPECT_EQ(Probe.Attached, 1);
    EXPECT_EQ(Editor.Width(), 200);
    EXPECT_TRUE(Editor.Resizable());
    // Right and bottom are place plus size: 10 + 200 and 20 + 100.
    EXPECT_EQ(Editor.Panel()->Bounds(), TRect(10, 20, 210, 120));
    // The scale reaches the view once it lives on a window as well.
    EXPECT_EQ(Probe.ContentScale, 1.0f);
    Plugin->FlushEditorResize();
    EXPECT_EQ(Host->Resized, 0);

    Editor.SetPosition(30, 40);
    Plugin->FlushEditorResize();
    EXPECT_EQ(Host->Resized, 0);

    ViewRect wanted{0, 0, 250, 150};
    Editor.View()->onSize(&wanted);
    Editor.ViewResized(wanted);
    // The new size keeps the moved place: 30 + 250 = 280 and 40 + 150 = 190.
    EXPECT_EQ(Editor.Panel()->Bounds(), TRect(30, 40, 280, 190));
    Plugin->FlushEditorResize();
    // A second flush finds nothing pending, so one resize gives one report.
    Plugin->FlushEditorResize();
    EXPECT_EQ(Host->Resized, 1);

    Editor.Close();
    EXPECT_FALSE(Editor.IsOpen());
    EXPECT_EQ(Editor.View(), nullptr);
    EXPECT_EQ(Probe.Attached, 0);
    Editor.Open(nullptr, nullptr, 0, 0); // A new view.
    EXPECT_TRUE(Editor.IsOpen());
}

TEST_F(TSynthEditor, LimitsTheSizesItIsGiven) {
    Editor.Open(nullptr, nullptr, 0, 0);
    int32_t width = 1000, height = 20;
    // The limits are written back into the arguments: 1000 falls to 400 and 20 rises to 50.
    Editor.SetBounds(5, 5, width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 50);
    EXPECT_EQ(Editor.Width(), 400);
}

TEST_F(TSynthEditor, SendsKeysAndWheelTurnsAsTheViewKnowsThem) {
    Editor.Open(nullptr, nullptr, 0, 0);
    constexpr uint32_t Left = 37;
    EXPECT_TRUE(Plugin->KeyDown(Left, kmCtrl | kmShift));
    EXPECT_EQ(Probe.KeyCode, KEY_LEFT);
    EXPECT_EQ(Probe.Modifiers, kCommandKey | kShiftKey);
    EXPECT_TRUE(Plugin->KeyDown('A', 0));
    EXPECT_EQ(Probe.KeyCode, VKEY_FIRST_ASCII + 'A' - '0');
    EXPECT_EQ(Probe.Key, u'a');
    EXPECT_FALSE(Plugin->KeyUp('A', 0));
    EXPECT_TRUE(Plugin->MouseWheel(240));
    // One notch is 120 units, so 240 makes two.
    EXPECT_EQ(Probe.Wheel, 2.0f);
}

TEST(VST3Keys, MapTheirCodes) {
    const std::pair<uint32_t, int16_t> keys[] = {
        {8, KEY_BACK},      {13, KEY_RETURN}, {96 + 3, KEY_NUMPAD0 + 3},   {112, KEY_F1},
        {123, KEY_F1 + 11}, {124, KEY_F13},   {'7', VKEY_FIRST_ASCII + 7}, {186, 0}};
    for (const auto& [key, code] : keys) EXPECT_EQ(VST3KeyCode(key), code) << key;
    EXPECT_EQ(VST3Modifiers(kmAlt), kAlternateKey);
}

} // namespace
} // namespace kestrin
