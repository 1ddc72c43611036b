/*
 * Checks how an export mode and its integer value become a quality number, a caption and a bit
 * depth, and that the choice made without a dialog agrees with them. One table drives the quality
 * and caption checks, and its caption also labels a failure.
 */
#include "tools/sample/ExportOptions.h"
#include "editor/commands/SampleFiles.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TEST(ExportOptions, QualitiesAndTextsOfEachMode) {
    const struct {
        TExportMode Mode;
        int Value;
        float Quality;
        TStringView Text;
    } cases[] = {
        {emOgg, 5000, -0.5f, u"0.50"},
        {emOgg, 10000, -1, u"1.00"},
        {emOgg, 0, 0, u"0.00"},
        {emWavPack, 25, 0, u"lossless"},
        {emWavPack, 24, -24, u"24bits"},
        {emWavPack, 3, -3, u"3bits"},
        {emWavPack, 1, -1, u"1bit"},
        {emFlac, 8, 1, u"8"},
        {emFlac, 0, 0, u"0"},
    };
    // Ogg gives -value / 10000, so 5000 becomes -0.5 while its text stays positive. WavPack gives
    // minus the bits, except that 25 means lossless and gives 0. FLAC gives value / 8.
    for (const auto& test : cases) {
        EXPECT_FLOAT_EQ(ExportQuality(test.Mode, test.Value), test.Quality) << ToUTF8(test.Text);
        EXPECT_EQ(ExportValueText(test.Mode, test.Value), test.Text);
    }
    // For FLAC the second argument is an index: 0 is 16 bits, 1 is 24, and -1 gives 0.
    EXPECT_EQ(ExportBitDepth(emFlac, 0), 16);
    EXPECT_EQ(ExportBitDepth(emFlac, 1), 24);
    EXPECT_EQ(ExportBitDepth(emFlac, -1), 0);
    // A save that cannot ask the dialog takes what the dialog offers at first.
    for (const auto& [mode, kind] : {std::pair{emOgg, TSaveKind::Ogg}, std::pair{emWavPack, TSaveKind::WavPack},
                                     std::pair{emFlac, TSaveKind::FLAC}}) {
        EXPECT_FLOAT_EQ(DefaultExportChoice(kind).Quality, ExportQuality(mode, ExportModes[mode].Default)) << mode;
        EXPECT_EQ(DefaultExportChoice(kind).BitDepth, ExportBitDepth(mode, 0)) << mode;
    }
    EXPECT_EQ(DefaultExportChoice(TSaveKind::MP3).Bitrate, MP3Export::DefaultBitrate);
    EXPECT_EQ(ExportBitDepth(emOgg, 1), 0);
    EXPECT_EQ(ExportBitDepth(emWavPack, 0), 0);
    EXPECT_TRUE(ExportIsLossless(emWavPack, 25));
    EXPECT_FALSE(ExportIsLossless(emWavPack, 24));
    EXPECT_EQ(MP3Export::BitrateText(160), u"160kbps");
}

} // namespace
} // namespace kestrin
