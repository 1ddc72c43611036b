/*
 * Loads scripted loop files through the ordinary sample loader and checks what arrives: slices,
 * signal, tempo and comment. LoadScript swaps the shared library folder for the duration of one
 * load.
 */
#include "../Fixtures.h"
#include "audio/formats/rex/REXLibrary.h"

namespace kestrin {

static int LoadScript(TWAVSample& sample, std::vector<int32_t> numbers) {
    const TString folder = std::exchange(SharedFolders().SharedDLLs, BuildFolder() + u"scripted\\");
    const TFinally restore = [&] {
        // The library is let go before the folder goes back, so the next load looks it up afresh.
        REXUninitialize();
        SharedFolders().SharedDLLs = folder;
    };
    const TString fileName = FreshFolder() + u"loop.rx2";
    WriteFile(fileName, {reinterpret_cast<const uint8_t*>(numbers.data()), 4 * numbers.size()});
    return LoadSampleFile(sample, fileName);
}

TEST(REX, SlicesFollowEachOther) {
    TWAVSample sample;
    // Starts are 0, 1000 and 1013. Four beats fill 16000 frames at 8000 Hz, or 2 seconds, hence
    // tempo 120.
    ASSERT_EQ(LoadScript(sample, {6, 1000, 13, 14987}), FileOK);
    ASSERT_EQ(ExtentsOf(sample), (TExtents{{0, MarkerEnd}, {1000, MarkerEnd}, {1013, MarkerEnd}}));
    EXPECT_EQ((TSignal{sample.GetValue(999, 0), sample.GetValue(1000, 0), sample.GetValue(15999, 1)}),
              (TSignal{1, 0, -3}));
    EXPECT_EQ(std::tuple(sample.Regions()[2].Text, sample.Regions()[2].Value, sample.Tempo()),
              std::tuple("REX slice #3", 2.0, 120.0));
    EXPECT_EQ(sample.Comment(), u"Created by: Ann\r\nCopyright: hers\r\nURL: web\r\nEmail: mail\r\n\r\nEnjoy.");

    // A negative slice length adds no frames.
    ASSERT_EQ(LoadScript(sample, {1, -5, 2}), FileOK);
    EXPECT_EQ(ValuesOf(sample), (TSignal{2, 2}));
}

TEST(REX, RefusesWhatItCannotUse) {
    TWAVSample sample;
    EXPECT_EQ(LoadScript(sample, {}), FileLibraryFailed);
    // These lengths add up beyond 32 bits.
    EXPECT_EQ(LoadScript(sample, {2, MaxInt, MaxInt, 3}), FileLibraryFailed);
    EXPECT_EQ(CheckREXVersion(1, 1, 0), TREXResult::TooOld);
    EXPECT_EQ(CheckREXVersion(2, 0, 0), TREXResult::TooNew);
}

} // namespace kestrin
