#include "audio/formats/FileResults.h"
#include "audio/formats/SampleLoader.h"
#include "base/Files.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/core/Settings.h"
#include "forms/application/Screen.h"
#include "hosting/bridge/LoaderQueue.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"
#include "support/windows/FrameHarness.h"
#include "tools/SharedCurves.h"
#include "tools/windows/BVPlugin.h"
#include "tools/windows/MEBaseModalForm.h"

#include <set>

namespace kestrin {
namespace {

/// The tool dialog that shows, if any.
TMEBaseModalForm* ShownTool() {
    for (TCustomForm* form : Screen().Forms())
        if (auto* tool = dynamic_cast<TMEBaseModalForm*>(form); tool && tool->Showing()) return tool;
    return nullptr;
}

/// The visible action button of a dialog with that tag, or null.
TControl* ButtonTagged(TWinControl& parent, intptr_t tag) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* child = parent.Controls(i);
        if (!child->Visible()) continue;
        if (child->Tag == tag) return child;
        if (auto* inner = dynamic_cast<TWinControl*>(child))
            if (TControl* found = ButtonTagged(*inner, tag)) return found;
    }
    return nullptr;
}

/// The frame's sample, byte for byte, with its format.
struct TSampleBytes {
    int Channels = 0;
    TSampleFormat Format{};
    std::vector<uint8_t> Data;
    double Rate = 0;
    bool operator==(const TSampleBytes&) const = default;
};

TSampleBytes BytesOf(const TWAVSample& sample) {
    TSampleBytes bytes{sample.Channels(), sample.Format(), {}, sample.SampleRate()};
    if (sample.Length() > 0) {
        const uint8_t* data = sample.GetFramePtr(0);
        bytes.Data.assign(data, data + size_t(sample.Length()) * sample.BytesPerFrame());
    }
    return bytes;
}

struct TShortcutCase {
    const char* Name;
    TKey Key;
    TShiftState Shift;
    bool Previews = true;
    /// The item of the sample menu, and the submenu it stands in; none for a hidden item.
    TStringView Submenu = {}, Item = {};
};

/// What the frame's shortcuts open: the eight audio tools, the denoise tool and the properties.
const TShortcutCase ShortcutCases[] = {
    {"amp", TKey('A'), {ssAlt}, true, u"ToolsMenu", u"AmpMenu"},
    {"blur", TKey('B'), {ssCtrl}, true, u"ToolsMenu", u"BlurMenu"},
    {"time stretch", TKey('T'), {ssAlt}, true, u"ToolsMenu", u"StretchMenu"},
    {"drum stretch", TKey('T'), {ssCtrl}, true, u"ToolsMenu", u"DLStretchMenu"},
    {"period cutter", TKey('W'), {ssAlt}, true, u"ToolsMenu", u"PeriodCutterMenu"},
    {"reverb", TKey('R'), {ssCtrl}, true, u"ToolsMenu", u"ReverbMenu"},
    {"equalizer", TKey('Q'), {ssCtrl}, true, u"ToolsMenu", u"EqualizeMenu"},
    {"loop tuner", TKey('L'), {ssCtrl}, false, u"ToolsMenu", u"LoopToolMenu"},
    {"denoise", TKey('U'), {ssCtrl}, false},
    {"properties", TKey(VK_F2), {}, false, u"FormatMenu", u"WAVPropMenu"},
};

TMenuItem* FindMenuItem(TMenuItem& parent, TStringView name) {
    for (TMenuItem* item : parent.Items()) {
        if (item->Name() == name) return item;
        if (TMenuItem* found = FindMenuItem(*item, name)) return found;
    }
    return nullptr;
}

/// Two seconds of a stereo tone with a tempo and a loop, so that every tool has what it needs.
struct TToolSample : TTestSample {
    TToolSample() : TTestSample(Sine(2 * 88200, 220), 2) {
        SetTempo(120);
        SetLoop(22050, 66149);
    }
};

class ToolsFromTheFrame : public testing::Test {
protected:
    ToolsFromTheFrame() {
        SetEnvEditorDataPath(StageFolder() + u"Data");
        // The denoise tool runs its engine in the loader.
        SetLoaderFolder(StageFolder());
        TBridgedPlugin::ForceLoaderKind(lkLoader64);
        Core.Undo.SetTempPath(FreshFolder());
    }
    ~ToolsFromTheFrame() override {
        TBridgedPlugin::ForceLoaderKind(std::nullopt);
        SetLoaderFolder({});
        SetEnvEditorDataPath(u"");
        NoiseProfile().clear();
    }

    /// Types the shortcut into the frame, with the steps that `inDialog` adds for the dialog it opens; the dialog's
    /// name.
    TString Open(const TShortcutCase& shortcut, const std::function<void(TScript&)>& inDialog) {
        TString opened;
        TScript script;
        // A message box would say why a dialog cannot open; it is closed and the test fails with its text.
        script
            .Until([&] {
                if (const HWND box = ShownSystemDialog()) {
                    wchar_t text[512] = {};
                    GetWindowTextW(box, text, 511);
                    ADD_FAILURE() << shortcut.Name << ": a message box, " << ToUTF8(FromWide(text));
                    PostMessageW(box, WM_CLOSE, 0, 0);
                }
                return ShownTool() != nullptr;
            })
            .Then([&] { opened = ShownTool()->Name(); });
        inDialog(script);
        TypeKey(shortcut.Key, shortcut.Shift);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool(); })) << shortcut.Name;
        PumpMessages();
        return opened;
    }

    TToolSample Sample;
    TFrameHarness Frame{Sample};
    TEditorCore& Core = Frame.Editor->Core();
};

// Preview plays a processed copy and the caption's close button then leaves the sample as it was, byte for byte; the
// same shortcut again and Accept make one undo step, with the real mouse on the dialog's buttons.
TEST_F(ToolsFromTheFrame, EachShortcutOpensItsDialogWhosePreviewAndCloseChangeNothing) {
    const TControl& display = *Frame.Editor->EnvVisual;
    ClickMouse(TFrameHarness::Middle(display));
    PumpMessages();
    Core.View.SetSelection(-1, -1);
    std::set<TString> names;
    for (const TShortcutCase& shortcut : ShortcutCases) {
        SCOPED_TRACE(shortcut.Name);
        if (std::string_view(shortcut.Name) == "denoise") {
            // The tool cleans up with a profile of the noise, which its hidden item's shortcut takes first.
            TypeKey(TKey('U'), {ssAlt});
            EXPECT_TRUE(PumpUntil([] { return !NoiseProfile().empty(); }));
        }
        const TSampleBytes before = BytesOf(Sample);
        const int steps = Core.Undo.UndoCount();
        Frame.Played.reset();
        // Closing the dialog stops the preview, so it is caught while it plays.
        bool played = false;
        const TString opened = Open(shortcut, [&](TScript& script) {
            if (shortcut.Previews) {
                script
                    .Then([] {
                        TControl* preview = ButtonTagged(*ShownTool(), TMEBaseModalForm::PreviewTag);
                        ASSERT_TRUE(preview);
                        ClickMouse(TFrameHarness::Middle(*preview));
                    })
                    .Until([&] { return played = Frame.Played != nullptr; });
            }
            script.Then([] { ClickMouse(TFrameHarness::Middle(*ShownTool()->CloseBtn)); });
        });
        EXPECT_FALSE(opened.empty()) << ToUTF8(Frame.Hint);
        names.insert(opened);
        EXPECT_TRUE(!shortcut.Previews || played) << "a preview played";
        EXPECT_EQ(BytesOf(Sample), before);
        EXPECT_EQ(Core.Undo.UndoCount(), steps);
        EXPECT_EQ(Core.Document.EditDepth(), 0);

        Open(shortcut, [&](TScript& script) {
            script.Then([] {
                TControl* accept = ButtonTagged(*ShownTool(), TMEBaseModalForm::AcceptTag);
                ASSERT_TRUE(accept);
                ClickMouse(TFrameHarness::Middle(*accept));
            });
        });
        EXPECT_EQ(Core.Undo.UndoCount(), steps + 1);
        EXPECT_EQ(Core.Document.EditDepth(), 0);
    }
    EXPECT_EQ(names.size(), std::size(ShortcutCases)) << "each shortcut opens a dialog of its own";
}

// Each of those with an item opens from it too: a right click on the waveform, then clicks on the submenu and the
// item, each once the menu shows it.
TEST_F(ToolsFromTheFrame, EachToolOpensFromItsMenuItem) {
    TQuickPopupMenu& menu = *Frame.Editor->WAVOptionsMenu;
    for (const TShortcutCase& tool : ShortcutCases) {
        if (tool.Item.empty()) continue;
        SCOPED_TRACE(tool.Name);
        TMenuItem* submenu = FindMenuItem(menu.Items(), tool.Submenu);
        TMenuItem* item = FindMenuItem(menu.Items(), tool.Item);
        ASSERT_TRUE(submenu && item);
        const auto click = [&](size_t level, const TMenuItem& target) {
            const TQuickPopupMenuWindow& window = *menu.Windows()[level];
            ClickMouse(window.ClientToScreen(window.ItemRect(target).Center()));
        };
        const TSampleBytes before = BytesOf(Sample);
        TString opened;
        TScript script;
        script.Until([&] { return menu.Windows().size() == 1; })
            .Then([&] { click(0, *submenu); })
            .Until([&] { return menu.Windows().size() == 2; })
            .Then([&] { click(1, *item); })
            .Until([] { return ShownTool() != nullptr; })
            .Then([&] {
                opened = ShownTool()->Name();
                ClickMouse(TFrameHarness::Middle(*ShownTool()->CloseBtn));
            });
        ClickMouse(TFrameHarness::Middle(*Frame.Editor->EnvVisual), mbRight);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool(); }));
        PumpMessages();
        EXPECT_FALSE(opened.empty());
        EXPECT_EQ(BytesOf(Sample), before);
    }
}

// A compressed save asks its option dialog, whose Accept writes the file and whose close writes none.
TEST_F(ToolsFromTheFrame, EachCompressedSaveAsksItsOptionsThroughTheirDialog) {
    const TString folder = FreshFolder();
    for (const TStringView extension : {u".flac", u".wv", u".ogg", u".mp3"}) {
        SCOPED_TRACE(ToUTF8(extension));
        const TString name = folder + u"saved" + TString(extension);
        for (const bool accept : {false, true}) {
            TString opened;
            TScript script;
            script.Until([] { return ShownTool() != nullptr; }).Then([&] {
                opened = ShownTool()->Name();
                TControl* button = accept ? ButtonTagged(*ShownTool(), TMEBaseModalForm::AcceptTag)
                                          : static_cast<TControl*>(ShownTool()->CloseBtn);
                ASSERT_TRUE(button);
                ClickMouse(TFrameHarness::Middle(*button));
            });
            const bool saved = SaveSampleAs(Core, name, 1);
            EXPECT_TRUE(PumpUntil([&] { return script.Finished() && !ShownTool(); }));
            EXPECT_FALSE(opened.empty());
            EXPECT_EQ(saved, accept);
            EXPECT_EQ(FileExistsQuiet(name), accept);
        }
        TWAVSample loaded;
        EXPECT_EQ(LoadSampleFile(loaded, name), FileOK);
        EXPECT_NEAR(loaded.Length(), Sample.Length(), Sample.Length() / 20);
    }
}

} // namespace
} // namespace kestrin
