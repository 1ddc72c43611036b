#include "graphics/bitmap/DIB.h"
#include "graphics/display/DispMetrics.h"
#include "hosting/HostingFixture.h"
#include "hosting/vst3/VST3Editor.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

/// A host at a given display density.
class TScaledHost final : public TRecordingHost {
public:
    explicit TScaledHost(int ppi) : FMetrics(ppi) {}
    const TDispMetrics& GetDispMetrics() override { return FMetrics; }

private:
    TDispMetrics FMetrics;
};

TEST(PeerGainUI, ShowsItsEditorInAPanelThatResizes) {
    for (const int scale : {100, 200}) {
        auto host = Make<TScaledHost>(96 * scale / 100);
        auto plugin = LoadModule(u"PeerGainUI", host.get());
        ASSERT_TRUE(plugin->Loaded());
        ASSERT_EQ(plugin->EditorCount(), 1);
        auto& editor = dynamic_cast<TVST3Editor&>(*plugin->GetEditor(0));
        plugin->SetParamValue(2, 0.75f, false, false);
        plugin->FlushParamChanges();

        THostWindow window({50, 50, 50 + 760, 50 + 340});
        editor.Open(nullptr, window.Handle(), 20, 16);
        ASSERT_TRUE(editor.IsOpen()) << scale;
        const HWND panel = static_cast<HWND>(editor.GetWindowHandle());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(GetParent(panel), window.Handle());
        // The scale reaches the view, which lays itself out for it.
        EXPECT_EQ(editor.Width(), 300 * scale / 100);
        EXPECT_EQ(editor.Height(), 120 * scale / 100);
        RECT client{};
        GetClientRect(panel, &client);
        EXPECT_EQ(client.right, editor.Width());
        EXPECT_EQ(client.bottom, editor.Height());
        EXPECT_NE(GetWindow(panel, GW_CHILD), nullptr); // The plug-in's own window lives on the panel.
        SavePicture(*Screenshot(window.Handle()), u"VST3Editor_" + IntToStr(scale));

        // The host sizes the editor; the plug-in's window follows the panel.
        int32_t width = editor.Width() + 80, height = editor.Height() + 40;
        editor.SetBounds(20, 16, width, height);
        editor.SetPosition(20, 16);
        GetClientRect(panel, &client);
        EXPECT_EQ(client.right, editor.Width());
        SavePicture(*Screenshot(window.Handle()), u"VST3Editor_" + IntToStr(scale) + u"_resized");
        editor.Close();
        EXPECT_FALSE(IsWindow(panel));
    }
}

} // namespace
} // namespace kestrin
