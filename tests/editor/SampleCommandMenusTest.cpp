#include "editor/commands/SampleCommandMenus.h"
#include "base/Files.h"
#include "editor/SampleEditor.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/core/Settings.h"
#include "editor/core/UndoRing.h"
#include "forms/menus/Menu.h"
#include "support/Folders.h"
#include "support/QuietPrompts.h"
#include "support/Samples.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

/// Answers every file dialog with one name.
class TSavePrompts : public TQuietPrompts {
public:
    std::optional<TString> AskFileName(const TFileQuestion& question) override {
        Filter = question.Filter;
        FileName = question.FileName;
        if (question.ChosenFilterIndex) *question.ChosenFilterIndex = ChosenFilter;
        return Answer;
    }

    std::optional<TString> Answer;
    TString Filter, FileName;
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
    // The dialogs offer the sample's name: a load as it is, a save one that overwrites nothing, the picture of the
    // display with its own extension.
    Prompts.Answer = std::nullopt;
    Item(u"SaveDisplayMenu").Click();
    EXPECT_EQ(Prompts.FileName, Folder + u"saved.png");
    Item(u"LoadSampleMenu").Click();
    EXPECT_EQ(Prompts.FileName, Folder + u"saved.wav");
    Item(u"SaveSampleMenu").Click();
    EXPECT_EQ(Prompts.FileName, Folder + u"saved_2.wav");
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

// The region exports hang in a submenu of their own, which a sample without regions leaves disabled.
TEST_F(SampleCommandMenus, TheRegionExportsHangInASubmenuThatNeedsARegion) {
    Core.AttachSample(&Sample);
    TMenuItem& exports = Item(u"SaveRegionsMenu");
    EXPECT_EQ(exports.Caption(), u"Export &regions");
    EXPECT_EQ(exports.Parent(), &File->Items());
    EXPECT_EQ(Item(u"SaveRegions0Menu").Parent(), &exports);
    EXPECT_EQ(Item(u"SaveRegions1Menu").Parent(), &exports);
    EXPECT_EQ(exports.MenuIndex() + 1, Item(u"SaveDisplayMenu").MenuIndex());
    Menus.Update();
    EXPECT_FALSE(exports.Enabled());
    Sample.AddRegion("Kick", 0, 499);
    Menus.Update();
    EXPECT_TRUE(exports.Enabled());
    Prompts.Answer = Folder + u"beat.wav";
    Item(u"SaveRegions0Menu").Click();
    EXPECT_TRUE(FileExistsQuiet(Folder + u"beat - Kick.wav"));
}

// The recent files follow their title, which shows only with them, by their names without folder; a click loads
// that file and brings it to the front.
TEST_F(SampleCommandMenus, TheRecentFilesFollowTheirTitleAndLoadOnAClick) {
    const TFinally noRecent([] { MRUFiles().clear(); });
    Core.AttachSample(&Sample);
    const auto shown = [&] {
        Menus.Update();
        std::vector<TString> captions;
        const TMenuItem& title = Item(u"LastFilesMenu");
        for (int i = title.MenuIndex() + 1; i < File->Items().Count(); ++i)
            captions.push_back(File->Items().Item(i)->Caption());
        EXPECT_EQ(title.Visible(), !captions.empty());
        return captions;
    };
    MRUFiles().assign(10, u"");
    EXPECT_EQ(shown(), std::vector<TString>{});
    TTestSample drums(TSignal(300, 0.5f)), bass(TSignal(700, 0.5f));
    drums.SaveToFile(Folder + u"Drum & Bass.wav");
    bass.SaveToFile(Folder + u"-bass.wav");
    AddRecentFile(MRUFiles(), Folder + u"Drum & Bass.wav");
    AddRecentFile(MRUFiles(), Folder + u"-bass.wav");
    // Each as it is named: neither an ampersand nor a leading dash changes what the item is.
    EXPECT_EQ(shown(), (std::vector<TString>{u"&-bass.wav", u"Drum && Bass.wav"}));
    EXPECT_FALSE(File->Items().Item(File->Items().Count() - 2)->IsLine());
    EXPECT_EQ(Item(u"LastFilesMenu").Caption(), u"-Recent projects");

    File->Items().Item(File->Items().Count() - 1)->Click();
    EXPECT_EQ(Sample.Length(), 300);
    EXPECT_EQ(Core.Undo.GetUndoItem(0)->Name, u"load Drum & Bass");
    EXPECT_EQ(shown(), (std::vector<TString>{u"Drum && Bass.wav", u"&-bass.wav"}));
}

} // namespace
} // namespace kestrin
