/*
 * Holds the settings of eight audio tools against their own control tables. One template walks a
 * tool's static Controls table and reads each setting through the member pointer stored there, so
 * a new control is checked without a change here. A separate test covers values that the drum
 * settings derive from their controls.
 */
#include "analysis/DrumStretcher.h"
#include "support/Test.h"
#include "tools/audio/AmpTool.h"
#include "tools/audio/BlurTool.h"
#include "tools/audio/DrumTool.h"
#include "tools/audio/EQTool.h"
#include "tools/audio/LoopTuner.h"
#include "tools/audio/PeriodCutter.h"
#include "tools/audio/ReverbTool.h"
#include "tools/audio/StretchTool.h"

#include <set>

namespace kestrin {
namespace {

/// A new settings value stands at every control's default, inside its range, and each control has its own name.
template <class TSettings>
void ExpectDefaultsInTheTable() {
    const TSettings fresh{};
    // A fresh set for each settings type, so two tools may share a control name but one tool may
    // not repeat it.
    std::set<std::u16string_view> names;
    for (const TToolControl<TSettings>& control : TSettings::Controls) {
        SCOPED_TRACE(ToUTF8(control.Name));
        EXPECT_EQ(fresh.*control.Value, control.Default);
        EXPECT_LE(control.Min, control.Default);
        EXPECT_LE(control.Default, control.Max);
        EXPECT_TRUE(names.insert(control.Name).second);
    }
}

TEST(AudioToolSettings, StartAtTheDefaultsOfTheirControls) {
    ExpectDefaultsInTheTable<TAmpSettings>();
    ExpectDefaultsInTheTable<TBlurSettings>();
    ExpectDefaultsInTheTable<TLoopTunerSettings>();
    ExpectDefaultsInTheTable<TStretchSettings>();
    ExpectDefaultsInTheTable<TPeriodCutterSettings>();
    ExpectDefaultsInTheTable<TDrumStretchSettings>();
    ExpectDefaultsInTheTable<TReverbSettings>();
    ExpectDefaultsInTheTable<TEQSettings>();
}

TEST(AudioToolSettings, TheDrumToolsEnvelopeAndTailFollowTheirControls) {
    TDrumStretchSettings settings;
    EXPECT_DOUBLE_EQ(settings.TailSlope(), 1);
    settings.TailSlopeWheel = 0;
    EXPECT_DOUBLE_EQ(settings.TailSlope(), 4);
    // Setting the field is followed by an explicit EnvelopeModeChanged(), which brings the fill
    // mode and blur box in line.
    settings.EnvModeSelect = 0;
    settings.EnvelopeModeChanged();
    EXPECT_EQ(settings.FillModeSelect, int(TDrumFill::Stretch));
    EXPECT_FALSE(settings.BlurBox);
}

} // namespace
} // namespace kestrin
