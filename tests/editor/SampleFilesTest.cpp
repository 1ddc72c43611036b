/*
 * Checks how sample files are named, typed, written and remembered, by calling the functions
 * directly with no editor in between. Names are worked out first and checked as plain strings; the
 * writing tests then put files into a fresh folder and load them back, so a reported success is
 * checked against what is on disk. Saving and region export hand back result records, which
 * SaveReport turns into the words for the user or which list the files written and not written.
 */
#include "editor/commands/SampleFiles.h"
#include "audio/formats/SampleLoader.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "support/Folders.h"
#include "support/Samples.h"

#include <set>

namespace kestrin {
namespace {

// The extension wins where it is known: a.mp3 stays MP3 under filter 6, which gives FLAC to a name
// without one. A .wav asks the filter too, 1 for plain and 2 or 4 for compressed. With filter 0 an
// unknown extension becomes WAV.
TEST(SampleFiles, SaveKindComesFromTheExtensionThenTheFilter) {
    const struct {
        TStringView Name;
        int Filter;
        TSaveKind Kind;
    } cases[] = {
        {u"a.flac", 1, TSaveKind::FLAC},         {u"a.Ogg", 1, TSaveKind::Ogg}, {u"a.mp3", 6, TSaveKind::MP3},
        {u"a.wv", 1, TSaveKind::WavPack},        {u"a.wav", 1, TSaveKind::WAV}, {u"a.wav", 2, TSaveKind::CompressedWAV},
        {u"a.wav", 4, TSaveKind::CompressedWAV}, {u"a.snd", 4, TSaveKind::MP3}, {u"a", 6, TSaveKind::FLAC},
        {u"a.snd", 0, TSaveKind::WAV},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ChooseSaveKind(test.Name, test.Filter), test.Kind) << ToUTF8(test.Name) << " " << test.Filter;
}

TEST(SampleFiles, RegionNamesStayInsideTheChosenFolder) {
    const TString folder = u"C:\\Songs\\Loops\\";
    for (const TStringView name : {u"a/b", u"..\\x", u"con", u"\"q\"", u"c:d", u"tab\there", u"*?<>|"}) {
        for (const TStringView chosen : {u"beat.wav", u".wav"}) {
            const TString file = RegionFileName(folder + TString(chosen), name);
            EXPECT_EQ(ExtractFilePath(file), folder) << ToUTF8(file);
            const TString bare = ExtractFileName(file);
            // The tab stands for control characters, which Windows refuses in names like the
            // punctuation before it.
            EXPECT_EQ(bare.find_first_of(u"\\/:*?\"<>|\t"), TString::npos) << ToUTF8(bare);
        }
    }
    EXPECT_EQ(RegionFileName(folder + u"beat.wav", u"Kick"), folder + u"beat - Kick.wav");
    // Without a stem before the extension the region's name stands alone, so the device name con
    // needs its underscore. Behind "beat - " it would be harmless.
    EXPECT_EQ(RegionFileName(folder + u".wav", u"con"), folder + u"_con.wav");
    EXPECT_EQ(RegionFileName(folder + u"beat.wav", u"a/b"), folder + u"beat - a_b.wav");
}

// Names far longer than the file system takes are cut, to names that stay unique, and every region is written.
TEST(SampleFiles, LongRegionNamesAreCutToFilesThatCanBeWritten) {
    const TString folder = FreshFolder();
    ForceFolder(folder);
    TTestSample sample(Sine(4800, 500), 2, TSampleFormat::Int16);
    const std::string longName(300, 'x');
    for (int i = 0; i < 12; ++i) {
        // The first two names differ in their 301st character alone, which the cut removes, and
        // nine regions share the name r. Uniqueness thus has to come from the export.
        const std::string name = i < 2 ? longName + char('a' + i) : i == 2 ? std::string(290, 'y') + ". . ." : "r";
        sample.AddRegion(name, 200 * i, 200 * i + 199);
    }
    const TRegionExportResult result = ExportRegions(sample, folder + u"beat.wav", TRegionExport::Common);
    EXPECT_TRUE(result.NotWritten.empty());
    ASSERT_EQ(result.Written.size(), 12u);
    std::set<TString> names(result.Written.begin(), result.Written.end());
    EXPECT_EQ(names.size(), 12u);
    for (const TString& file : result.Written) {
        EXPECT_LE(ExtractFileName(file).size(), 255u);
        EXPECT_EQ(ExtractFilePath(file), folder);
        EXPECT_NE(ExtractFileNameNoExt(file).back(), u'.');
        TWAVSample loaded;
        EXPECT_EQ(LoadSampleFile(loaded, file), FileOK) << ToUTF8(file);
        EXPECT_EQ(loaded.Length(), 200);
    }
    // In a folder that leaves little room a name keeps a few characters, never half of one, and its extension.
    const TString deep = u"C:\\" + TString(230, u'd') + u"\\";
    // The drum takes two UTF-16 units. Folder and cut name make 234 + 19 = 253 units; the whole
    // drum would make 255.
    const TString cut = RegionFileName(deep + u"beat.wav", TString(8, u'k') + u"\U0001F941" + TString(100, u'k'));
    EXPECT_EQ(ExtractFilePath(cut), deep);
    EXPECT_EQ(ExtractFileName(cut), u"beat - kkkkkkkk.wav");
}

/// A stereo 16-bit sample of 300 frames with three regions, two of them named alike, keyed 36 and 38.
struct TRegionSample : TTestSample {
    // 600 interleaved values in two channels are 300 frames, so the three regions cover the sample
    // without a gap.
    TRegionSample() : TTestSample(Sine(600, 500), 2, TSampleFormat::Int16) {
        AddRegion("Kick", 0, 99);
        AddRegion("Kick", 100, 199);
        AddRegion("a/b", 200, 299);
        Regions()[0].Key = 36;
        Regions()[1].Key = 38;
        SetRootNote(50);
        SetLoop(10, 20);
    }
};

TEST(SampleFiles, ExportsEachRegionUnderAFreeName) {
    const TString folder = FreshFolder();
    TRegionSample sample;
    const TRegionExportResult result = ExportRegions(sample, folder + u"beat.wav", TRegionExport::Sampler);
    EXPECT_TRUE(result.NotWritten.empty());
    ASSERT_EQ(result.Written, (std::vector<TString>{folder + u"beat - Kick.wav", folder + u"beat - Kick_2.wav",
                                                    folder + u"beat - a_b.wav"}));
    // The files carry their regions' keys as root notes, but the source must keep its own 50.
    EXPECT_EQ(sample.RootNote(), 50);
    for (int i = 0; i < 3; ++i) {
        TWAVSample loaded;
        ASSERT_EQ(LoadSampleFile(loaded, result.Written[i]), FileOK);
        EXPECT_EQ(loaded.Length(), 100);
        EXPECT_EQ(loaded.RootNote(), sample.GetRegionKey(i));
        EXPECT_FALSE(loaded.HasLoop()); // A sampler takes the file as one sound.
    }
}

TEST(SampleFiles, AFailedWriteIsNeverReportedAsSaved) {
    const TString folder = FreshFolder();
    TRegionSample sample;
    // The folder is gone, or the name is taken by a folder.
    ForceFolder(folder + u"taken.wav");
    // The two targets fail in different ways: one has no folder to be written to, the other cannot
    // be replaced by a file.
    for (const TString& target : {folder + u"gone\\a.wav", folder + u"taken.wav"})
        for (const TSaveKind kind : {TSaveKind::WAV, TSaveKind::FLAC, TSaveKind::WavPack}) {
            const TSaveOutcome outcome = WriteSampleFile(sample, target, kind, {.BitDepth = 16});
            EXPECT_FALSE(outcome.Saved);
            EXPECT_TRUE(SaveReport(target, outcome).starts_with(u"Failed saving.")) << ToUTF8(outcome.Message);
        }
    EXPECT_TRUE(FolderExists(folder + u"taken.wav"));
    const TSaveOutcome exported = ExportSample24Bit(sample, folder + u"gone\\a.wav");
    EXPECT_EQ(SaveReport(u"a.wav", exported), u"Failed exporting.");
    const TSaveOutcome saved = WriteSampleFile(sample, folder + u"a.wav", TSaveKind::WAV, {});
    EXPECT_EQ(SaveReport(folder + u"a.wav", saved), u"a.wav saved.");
    TRegionExportResult regions = ExportRegions(sample, folder + u"gone\\beat.wav", TRegionExport::Common);
    EXPECT_EQ(regions.NotWritten.size(), 3u);
    EXPECT_TRUE(regions.Written.empty());
}

TEST(SampleFiles, RecentFilesKeepOneEntryAtTheFront) {
    std::vector<TString> recent;
    AddRecentFile(recent, u"a.wav"); // An empty list, before any settings were read.
    EXPECT_EQ(recent, std::vector<TString>{u"a.wav"});
    // The list is padded with empty names to its full size. Adding b, c and a then gives b a, c b
    // a, and a c b, as the old a is moved and not doubled.
    recent.resize(RecentFileCount);
    for (const TStringView name : {u"b.wav", u"c.wav", u"a.wav"}) AddRecentFile(recent, name);
    ASSERT_EQ(recent.size(), RecentFileCount);
    EXPECT_EQ(std::vector<TString>(recent.begin(), recent.begin() + 4),
              (std::vector<TString>{u"a.wav", u"c.wav", u"b.wav", u""}));
    for (int i = 0; i < 20; ++i) AddRecentFile(recent, IntToStr(i));
    EXPECT_EQ(recent.size(), RecentFileCount);
    EXPECT_EQ(recent.front(), u"19");
}

} // namespace
} // namespace kestrin
