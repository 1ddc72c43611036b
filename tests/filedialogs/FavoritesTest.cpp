#include "controls/dialogs/FavoriteFolders.h"
#include "controls/dialogs/FileTypes.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TEST(FavoriteFolders, AFolderIsMovedRatherThanRepeatedAndTheOldestMakeRoom) {
    TFolderList list;
    for (int i = 0; i < 17; ++i) AddFavorite(list, u"C:\\Takes\\" + IntToStr(i), true, 16);
    ASSERT_EQ(list.size(), 16u);
    EXPECT_EQ(list.front(), u"C:\\Takes\\16");
    EXPECT_EQ(list.back(), u"C:\\Takes\\1");

    AddFavorite(list, u"c:\\takes\\5\\", true, 16);
    EXPECT_EQ(list.size(), 16u);
    EXPECT_EQ(list.front(), u"c:\\takes\\5");
    EXPECT_EQ(IndexOfFavorite(list, u"C:\\TAKES\\5\\"), 0);
    EXPECT_EQ(std::ranges::count_if(list, [](const TString& f) { return SameText(f, u"C:\\Takes\\5"); }), 1);

    AddFavorite(list, u"", true, 16);
    AddFavorite(list, u"\\", true, 16);
    EXPECT_EQ(list.size(), 16u);

    TFolderList one;
    AddFavorite(one, u"D:\\A", false, 0);
    AddFavorite(one, u"D:\\B", false, 0);
    EXPECT_EQ(one, TFolderList{u"D:\\B"});
}

TEST(FavoriteFolders, TidyingKeepsTheFirstAndLetsALaterDuplicateWin) {
    const TFolderList source = {u"A\\", u"B", u"a", u"C", u"D"};
    EXPECT_EQ(TidiedFavorites(source, 4), (TFolderList{u"B", u"a", u"C"}));
    EXPECT_EQ(TidiedFavorites(source, 0), TFolderList{});
}

constexpr TStringView Filter = u"Waves (*.wav)|*.wav|Compressed waves (*.wav)|*.wav|MP3 (*.mp3)|*.MP3|"
                               u"Several (*.aif;*.aiff)|*.aif;*.aiff|All files (*.*)|*.*|Ogg (*.ogg)|*.ogg";

TEST(FileTypes, EachTypeNamesOneExtensionOrNone) {
    const std::pair<int, TStringView> cases[] = {{0, u""}, {1, u".wav"}, {3, u".MP3"}, {4, u""},
                                                 {5, u""}, {6, u".ogg"}, {7, u""},     {-2, u""}};
    for (const auto& [index, extension] : cases) EXPECT_EQ(FilterExtension(Filter, index), extension) << index;
}

TEST(FileTypes, NamesGetTheExtensionOfTheirType) {
    struct TCase {
        TStringView Name;
        TExtensionRule Rule;
        int Index;
        TStringView Expected;
        int ExpectedIndex;
    };
    const TCase cases[] = {
        {u"take1", erSave, 1, u"take1.wav", 1},
        {u"take1.mp3", erSave, 1, u"take1.mp3", 3},
        {u"take1.abc", erSave, 1, u"take1.abc.wav", 1},
        {u"take1.ogg", erSave, 1, u"take1.ogg", 6}, // found past the types without an extension
        {u"take1", erSave, 2, u"take1.wav", 2},     // the chosen one of two wave types stays
        {u"take1.WAV", erSave, 2, u"take1.WAV", 2},
        {u"take1.wav", erChangeType, 3, u"take1.MP3", 3},
        {u"take1", erSave, 5, u"take1.znv", 5}, // any file: the default extension
        {u"", erSave, 1, u"", 1},
        {u"song", erOpen, 1, u"song.wav", 1},
        {u"song.mp3", erOpen, 1, u"song.mp3", 1},
    };
    for (const TCase& c : cases) {
        int index = c.Index;
        EXPECT_EQ(FixExtension(c.Name, c.Rule, Filter, index, u"znv"), c.Expected) << ToUTF8(c.Name) << " " << c.Index;
        EXPECT_EQ(index, c.ExpectedIndex) << ToUTF8(c.Name);
    }
}

// The item dialog gives a typed "take1.mp3" the shown type's extension too; only what it added goes.
TEST(FileTypes, ATypedExtensionOutlivesTheOneTheDialogAdds) {
    const struct {
        TStringView Answered, Typed, Expected;
    } cases[] = {
        {u"C:\\a\\take1.mp3.wav", u"take1.mp3", u"C:\\a\\take1.mp3"},
        {u"C:\\a\\take1.MP3.wav", u"C:\\a\\take1.mp3", u"C:\\a\\take1.MP3"},
        {u"C:\\a\\sub\\x.flac.wav", u"sub\\x.flac", u"C:\\a\\sub\\x.flac"},
        {u"C:\\a\\take1.wav", u"take1", u"C:\\a\\take1.wav"},                 // no typed extension to keep
        {u"C:\\a\\take1.wav", u"take1.wav", u"C:\\a\\take1.wav"},             // nothing added
        {u"C:\\a\\other.mp3.wav", u"take1.mp3", u"C:\\a\\other.mp3.wav"},     // not what was typed
        {u"C:\\a\\take1.mp3.b.wav", u"take1.mp3", u"C:\\a\\take1.mp3.b.wav"}, // more than an extension added
        {u"C:\\a\\take1.mp3.wav", u"", u"C:\\a\\take1.mp3.wav"},
    };
    for (const auto& c : cases) EXPECT_EQ(WithTypedExtension(c.Answered, c.Typed), c.Expected) << ToUTF8(c.Answered);
}

} // namespace
} // namespace kestrin
