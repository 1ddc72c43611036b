#include "hosting/model/AudioPlugin.h"
#include "hosting/model/MenuItemList.h"
#include "hosting/model/PluginEditor.h"
#include "hosting/model/ShellPlugins.h"
#include "support/Test.h"

#include <climits>

namespace kestrin {
namespace {

/// Records what reaches the host.
class TRecordingHost : public TBaseAudioPluginHost {
public:
    bool Accept = true;
    // Set by the destructor; it must outlive the host, which is why the test declares the flag
    // first.
    bool* Freed = nullptr;
    ~TRecordingHost() override {
        if (Freed != nullptr) *Freed = true;
    }
    bool AcceptParamChange(int32_t, float) override { return Accept; }
};

/// The base with its MIDI output recorded.
class TMidiPlugin : public TBaseAudioPlugin {
public:
    using TBaseAudioPlugin::TBaseAudioPlugin;
    std::vector<uint32_t> Sent;
    void SendMidiEvent(int32_t, uint32_t msg, int32_t) override { Sent.push_back(msg); }
};

TEST(PluginModel, OwnsOnlyTheHostItMade) {
    bool freed = false;
    auto host = Make<TRecordingHost>();
    host->Freed = &freed;
    // The plug-in is made and destroyed at once; a host that was passed in must survive this.
    Make<TBaseAudioPlugin>(host.get(), nullptr, TAudioPluginSetup{}).reset();
    EXPECT_FALSE(freed);

    auto alone = Make<TBaseAudioPlugin>(nullptr, nullptr, TAudioPluginSetup{});
    EXPECT_NE(dynamic_cast<TDummyHost*>(&alone->Host()), nullptr);
    EXPECT_TRUE(alone->Name().empty());
    EXPECT_EQ(alone->Info().Kind, 0);
    EXPECT_TRUE(alone->Info().ClassId.IsZero());
    // An empty info matches nothing, not even a plug-in whose own info is empty.
    EXPECT_FALSE(alone->MatchesInfo(TAudioPluginInfo{}));
}

TEST(PluginModel, ReportsAndChangesOptionsAsBits) {
    auto plugin = Make<TBaseAudioPlugin>(nullptr, nullptr, TAudioPluginSetup{});
    int32_t mask = 0, bits = 0;
    plugin->GetOptionBits(mask, bits);
    // All bits of the mask are set, so every option bit counts as reported.
    EXPECT_EQ(mask, -1);
    EXPECT_EQ(bits, 0x306);
    // The first argument selects the bits to change and the second gives their values: bit 2 is
    // cleared, 0x306 becomes 0x302 and the rest stays.
    plugin->SetOptionBits(1 << 2, 0);
    plugin->GetOptionBits(mask, bits);
    EXPECT_EQ(bits, 0x302);
}

TEST(PluginModel, PassesParameterChangesOnlyWhenBothAgree) {
    auto host = Make<TRecordingHost>();
    auto plugin = Make<TBaseAudioPlugin>(host.get(), nullptr, TAudioPluginSetup{});
    EXPECT_TRUE(plugin->AskParamChange(0, 0.5f));
    plugin->SetOption(poPassParamChanges, false);
    // The plug-in's option alone is enough to refuse, although the host would accept; below, the
    // host refuses although the option is on.
    EXPECT_FALSE(plugin->AskParamChange(0, 0.5f));
    plugin->SetOption(poPassParamChanges, true);
    host->Accept = false;
    EXPECT_FALSE(plugin->AskParamChange(0, 0.5f));
}

TEST(PluginModel, KeepsAPendingJumpUntilItIsConsumed) {
    auto plugin = Make<TBaseAudioPlugin>(nullptr, nullptr, TAudioPluginSetup{});
    plugin->SetSongPosition(1000, true);
    // An ordinary move updates the position but does not take back the jump reported before it.
    // Only ClearPositionJumped does, so a jump is not lost between two updates.
    plugin->SetSongPosition(2000, false);
    EXPECT_EQ(plugin->SongPosition(), 2000);
    EXPECT_TRUE(plugin->PositionJumped());
    plugin->ClearPositionJumped();
    plugin->SetSongPosition(3000, false);
    EXPECT_FALSE(plugin->PositionJumped());
}

TEST(PluginModel, SendsNotesAsMidiWithRoundedLimitedPitches) {
    auto plugin = Make<TMidiPlugin>(nullptr, nullptr, TAudioPluginSetup{});
    plugin->NoteOn(0, 1, 0, 60.4f, 100, 2, 0, 0, 0);
    plugin->NoteOn(0, 1, 0, 200.0f, 1, 0, 0, 0, 0);
    plugin->NoteOff(0, 1, -3.0f, 0, 0, 0, 0);
    plugin->NoteOn(0, 1, 0, 60.5f, 1, 0, 0, 0, 0); // Half to even.
    // Status is the low byte, then pitch, then velocity. The first note is 0x92 for channel 2,
    // 60.4 rounded to 0x3C, and 100 as 0x64. Pitch 200 is limited to 0x7F and -3 to 0.
    EXPECT_EQ(plugin->Sent, (std::vector<uint32_t>{0x643C92, 0x017F90, 0x000080, 0x013C90}));
}

TEST(PluginModel, ComputesTicksFromTheTimeBase) {
    TAudioPluginSetup setup;
    setup.SampleRate = 44100;
    setup.Tempo = 120;
    auto plugin = Make<TBaseAudioPlugin>(nullptr, nullptr, setup);
    // Before a time base is set, a tick is one sample.
    EXPECT_EQ(plugin->SamplesPerTick(), 1.0);
    plugin->SetTimeBase({16, 4, 96});
    // 96 ticks spread over 4 steps give 24.
    EXPECT_EQ(plugin->TicksPerStep(), 24.0);
    // At 120 beats a minute a beat lasts 44100 * 60 / 120 = 22050 samples, and 22050 / 96 =
    // 229.6875.
    EXPECT_EQ(plugin->SamplesPerTick(), 229.6875);
}

TEST(PluginEditor, ClosesBeforeItOpensAgainAndHasNoLimits) {
    auto plugin = Make<TBaseAudioPlugin>(nullptr, nullptr, TAudioPluginSetup{});
    struct TOpening : TBaseAudioPluginEditor {
        using TBaseAudioPluginEditor::TBaseAudioPluginEditor;
        // Starts as true, so false can only come from an Open that found the editor closed.
        bool WasOpen = true;
        void Open(TWinControl* control, void* window, int32_t left, int32_t top) override {
            TBaseAudioPluginEditor::Open(control, window, left, top);
            // Read after the base's Open, which closes an open editor first; the flag is set by
            // hand only afterwards.
            WasOpen = FOpen;
            FOpen = true;
        }
    };
    auto editor = Make<TOpening>(*plugin);
    editor->Open(nullptr, nullptr, 1, 2);
    editor->Open(nullptr, nullptr, 3, 4);
    EXPECT_FALSE(editor->WasOpen);
    TRect limits;
    // Preset to nonzero values to show that the call clears them.
    int32_t extra[2] = {7, 7};
    editor->GetSizeConstraints(limits, extra);
    EXPECT_EQ(limits, TRect(0, 0, INT_MAX, INT_MAX));
    EXPECT_EQ(extra[0] + extra[1], 0);
}

TEST(ShellPlugins, KeepOneEntryPerNameWhateverItsCase) {
    TShellPluginInfoList list;
    list.Add(u"Gamma", 7, 0, {}, 0, 0);
    list.Add(u"Synth", 7, 1, {}, 1, 2);
    // Updates the entry found under the same name: kind, index and values are the new ones, but
    // the spelling stays "Synth".
    list.Add(u"SYNTH", 8, 5, vst3::TUID::FromWords(1, 2, 3, 4), 3, 4);
    ASSERT_EQ(list.Count(), 2);
    // A name that is not found would give null here, since Get accepts an index outside the list.
    const TShellPluginInfo* synth = list.Get(list.IndexOf(u"synth"));
    ASSERT_NE(synth, nullptr);
    EXPECT_EQ(synth->Name, u"Synth");
    EXPECT_EQ(synth->Kind, 8);
    EXPECT_EQ(synth->Index, 5);
    EXPECT_EQ(synth->Value2, 4);
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(list.Count()), nullptr);
}

TEST(MenuItemList, DeletesInsideItselfKeepingTheOrder) {
    auto list = Make<TMenuItemList>();
    for (int i = 0; i < 3; ++i) list->Add(0, i, u"Item", pmEnabled);
    // An index past the end is ignored and the list stays whole.
    list->Delete(5);
    EXPECT_EQ(list->Count(), 3);
    // The entries behind the gap move up, so id 2 is now at position 1.
    list->Delete(1);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(0)->ItemId, 0);
    EXPECT_EQ(list->Items(1)->ItemId, 2);
}

} // namespace
} // namespace kestrin
