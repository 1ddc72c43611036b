#include "editor/commands/SampleCommandMenus.h"
#include "base/Files.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/core/UndoRing.h"
#include "forms/menus/Menu.h"
#include "support/Folders.h"
#include "support/QuietPrompts.h"
#include "support/Samples.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

/// Answers every file dialog with one name.
class TSavePrompts : public TQuietPrompts {
public:
    std::optional<TString> AskFileName(const TFileQuestion& question) override {
        Filter = question.Filter;
        if (question.ChosenFilterIndex) *question.ChosenFilterIndex = ChosenFilter;
        return Answer;
    }

    std::optional<TString> Answer;
    TString Filter;
    int ChosenFilter = 1;
};

class SampleCommandMenus : public testing::Test {
protected:
    TTestEditor Editor{{600, 160}};
    TEditorCore& Core = Editor.Core;
    TString Folder = FreshFolder();
    TTestSample Sample{Sine(2000, 500, 44100, 0.25), 2};
    TSavePrompts Prompts;
    TSampleCommandMenus Menus{Core, Prompts};
    TOwned<TPopupMenu> File = Make<TPopupMenu>(nullptr), Tools = Make<TPopupMenu>(nullptr),
                       Regions = Make<TPopupMenu>(nullptr);

    SampleCommandMenus() {
        ForceFolder(Folder);
        Core.Undo.SetTempPath(Folder);
        Menus.BuildFileMenu(File->Items());
        Menus.BuildToolsMenu(Tools->Items());
        Menus.BuildRegionsMenu(Regions->Items());
    }
    TMenuItem& Item(TStringView name) {
        TMenuItem* item = Menus.Item(name);
        EXPECT_TRUE(item) << ToUTF8(name);
        return *item;
    }
};

TEST_F(SampleCommandMenus, ItemsAreEnabledByTheirRules) {
    Menus.Update();
    EXPECT_FALSE(Item(u"NewMenu").Enabled()); // No sample.
    Core.AttachSample(&Sample);
    Menus.Update();
    EXPECT_TRUE(Item(u"NormalizeMenu").Enabled());
    EXPECT_FALSE(Item(u"GetNoiseThresMenu").Enabled());
    EXPECT_FALSE(Item(u"SelNextRegionMenu").Enabled());
    EXPECT_FALSE(Item(u"EditScriptMenu").Enabled());
    Sample.AddRegion("a", 0, 499);
    Core.View.SetSelection(0, 0.01);
    Menus.Update();
    EXPECT_TRUE(Item(u"GetNoiseThresMenu").Enabled());
    EXPECT_TRUE(Item(u"SelNextRegionMenu").Enabled());
    EXPECT_EQ(Tools->Items().Count(), int(SampleProcessItems.size()) + 3 + 10); // And the audio tools.
}

TEST_F(SampleCommandMenus, ClicksRunTheirCommands) {
    Core.AttachSample(&Sample);
    Item(u"NormalizeMenu").Click();
    EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, u"normalize");
    EXPECT_NEAR(Sample.GetPeak(0, 999), 1.0f, 1e-6f);
    Item(u"InvertMenu").Click();
    EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, u"reverse polarity");

    Prompts.Answer = Folder + u"saved.wav";
    Item(u"SaveSampleMenu").Click();
    EXPECT_EQ(Sample.FileName(), Folder + u"saved.wav");
    EXPECT_NE(Prompts.Filter.find(u"FLAC audio file"), TString::npos);
    // An extension of no format takes the filter's: FLAC, whose options are asked first.
    SetSampleToolLaunchers({.AskExportOptions = [](TEditorCore&, TSaveKind kind) {
        return kind == TSaveKind::FLAC ? std::optional<TExportChoice>({.Quality = 1, .BitDepth = 24}) : std::nullopt;
    }});
    Prompts.Answer = Folder + u"packed.snd";
    Prompts.ChosenFilter = int(TSaveKind::FLAC);
    Item(u"SaveSampleMenu").Click();
    SetSampleToolLaunchers({});
    const std::optional<TBytes> packed = ReadFileBytes(Folder + u"packed.snd");
    ASSERT_TRUE(packed && packed->size() > 4);
    EXPECT_EQ(std::string(packed->begin(), packed->begin() + 4), "fLaC");
    // Refused by its rule, whatever reaches it.
    Prompts.Answer = Folder + u"regions.wav";
    Item(u"SaveRegions0Menu").Click();
    EXPECT_FALSE(FileExistsQuiet(Folder + u"regions - Region #1.wav"));
}

} // namespace
} // namespace kestrin
