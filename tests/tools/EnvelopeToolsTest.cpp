/*
 * Runs the envelope tools on a test editor that shows a three-point map. A tool is built on the
 * editor's core, its settings are changed, and Apply then works on the map in place, so the checks
 * read the map itself. Apply(true, false) previews, Apply(false, false) cancels and Apply(true,
 * true) accepts. The last test needs no editor: it sends settings through an ini store and back.
 */
#include "tools/envelope/EnvelopeTools.h"
#include "envelope/MEnvelope.h"
#include "support/Envelopes.h"
#include "support/Test.h"
#include "support/TestEditor.h"

namespace kestrin {
namespace {

class EnvelopeTools : public testing::Test {
protected:
    // Members are initialised before this body runs, so Map is filled and Core refers to a built
    // editor. The editor gets a raw pointer; Map is declared before Editor and is therefore
    // destroyed after it.
    EnvelopeTools() { Core.SetEnvelope(Map.get()); }

    std::vector<float> Values() const {
        std::vector<float> values;
        for (const TMEnvPoint& point : Map->Points()) values.push_back(point.Value);
        return values;
    }

    TOwned<TMMap> Map = MakeEnvelope({{0, 0.25f}, {0.5, 0.6f}, {1, 0.9f}});
    TTestEditor Editor;
    TEditorCore& Core = Editor.Core;
};

TEST_F(EnvelopeTools, ScaleLevelsPreviewsAndCancelsOrAcceptsAsOneStep) {
    const std::vector<float> original = Values();
    for (const bool accept : {false, true}) {
        TScaleLevelsTool tool(Core);
        EXPECT_EQ(tool.DefaultCenter(), 0);
        tool.Settings.CenterWheel = 4096;
        tool.Settings.MulWheel = 16384;
        tool.Apply(true, false);
        // Centre 4096 is 0.5 and multiplier 16384 is 2, so 0.6 becomes (0.6 - 0.5) * 2 + 0.5 =
        // 0.7. In the second round this also shows that the cancel restored the map: starting from
        // 0.7 would give 0.9.
        EXPECT_NEAR(Values()[1], 0.7f, 1e-6);
        tool.Apply(accept, accept);
    }
    EXPECT_EQ(Values()[0], 0);
    EXPECT_NEAR(Values()[1], 0.7f, 1e-6);
    EXPECT_EQ(Values()[2], 1);
    EXPECT_EQ(Core.Undo.UndoCount(), 2);
    Core.Undo.UndoToggle();
    EXPECT_EQ(Values(), original);
    EXPECT_EQ(Editor.OpenBrackets, 0);
}

TEST_F(EnvelopeTools, CreateSequenceOnAMapHidesTheStepLength) {
    TCreateSequenceTool tool(Core);
    EXPECT_FALSE(tool.HasArpBreaks());
    EXPECT_FALSE(tool.ShowsTimeMultiplier());
    tool.Apply(true, false);
    EXPECT_EQ(Map->PointCount(), 33);
    tool.Apply(false, false);
    EXPECT_EQ(Map->PointCount(), 3);

    const auto envelope = Make<TMEnvelope>();
    Core.SetEnvelope(envelope.get());
    const TCreateSequenceTool other(Core);
    EXPECT_TRUE(other.HasArpBreaks());
    EXPECT_TRUE(other.ShowsTimeMultiplier());
}

TEST_F(EnvelopeTools, FilterGivesItsImpulseBackAlsoAfterACancel) {
    FreeFilterImpulse();
    {
        TEnvFilterTool tool(Core);
        SetPoints(tool.Impulse(), {{0, 1}, {0.5, 0.5f}, {1, 1}});
        tool.Apply(true, false);
        tool.Apply(false, false);
    }
    EXPECT_EQ(Values(), (std::vector{0.25f, 0.6f, 0.9f}));
    // The tool is gone by now, so its three edited points must be back in the shared impulse.
    EXPECT_EQ(FilterImpulse().PointCount(), 3);
    FreeFilterImpulse();
}

TEST(ToolSettings, SaveAndLoadWithinTheControlsRanges) {
    TQuickRegIniFile ini(u"Software\\Orvanta\\Tests\\Tools");
    TSequenceSettings saved{.ModeSel = smPingPong, .TimeMulWheel = 7, .GateWheel = 300};
    SaveLoadToolControls(saved, TSequenceSettings::Controls, ini, TSequenceSettings::FormName, true);
    TSequenceSettings loaded;
    SaveLoadToolControls(loaded, TSequenceSettings::Controls, ini, TSequenceSettings::FormName, false);
    EXPECT_EQ(loaded, saved);

    // A value from outside that no control could hold is kept in range, so it never indexes past a table.
    ini.WriteInteger(ToolSettingsSection(TSequenceSettings::FormName), u"TimeMulWheel", 99);
    SaveLoadToolControls(loaded, TSequenceSettings::Controls, ini, TSequenceSettings::FormName, false);
    EXPECT_EQ(loaded.TimeMulWheel, 10);
    ini.EraseSection(ToolSettingsSection(TSequenceSettings::FormName));
}

} // namespace
} // namespace kestrin
