/*
 * Loads the map and reverb defaults from the stage folder and checks their kind and rough shape
 * through a few sampled values, so a swapped or damaged file is noticed.
 */
#include "audio/formats/SampleLoader.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "tools/audio/EQMap.h"
#include "tools/audio/EQTool.h"

namespace kestrin {
namespace {

TEST(StagedData, TheToolsDefaultsLoadAsTheirKinds) {
    const TString maps = StageFolder() + u"Data/Maps/";
    const auto blur = Make<TMMap>();
    ASSERT_TRUE(blur->SaveLoadFile(maps + u"Blur - Default.znv", false));
    EXPECT_FLOAT_EQ(blur->GetValueAt(0.5), 1); // A bell.
    EXPECT_FLOAT_EQ(blur->GetValueAt(0), 0);

    for (const TStringView name : {u"EQ - default.znv", u"Denoiser - default.znv", u"Spectral mask - default.znv"}) {
        SCOPED_TRACE(ToUTF8(name));
        EXPECT_FALSE(blur->SaveLoadFile(maps + TString(name), false)); // Curves over frequency are no plain maps.
        const auto curve = Make<TMEQMap>();
        // The scale is set up before loading, because the loaded curve is cut to the range of this
        // sample rate.
        curve->SetupScale(44100, 1);
        curve->FromHz(true);
        ASSERT_TRUE(curve->SaveLoadFile(maps + TString(name), false));
        EXPECT_NEAR(curve->GetLength(), 1, 1e-6); // Cut at this rate's Nyquist frequency.
        // The mask is expected to be open at 100 Hz and shut at 10 kHz, while the other two curves
        // sit at 0.5 for both.
        const bool mask = name.starts_with(u"Spectral");
        EXPECT_FLOAT_EQ(curve->GetValueAt(curve->HzToPosition(100)), mask ? 1 : 0.5f);
        EXPECT_FLOAT_EQ(curve->GetValueAt(curve->HzToPosition(10000)), mask ? 0 : 0.5f);
    }

    TWAVSample impulse;
    ASSERT_EQ(LoadSampleFile(impulse, StageFolder() + u"Data/Reverb/Default.wav"), FileOK);
    const int tenth = impulse.Length() / 10;
    EXPECT_GT(impulse.GetRMS(0, tenth), 30 * impulse.GetRMS(9 * tenth, 10 * tenth)); // It decays.
}

} // namespace
} // namespace kestrin
