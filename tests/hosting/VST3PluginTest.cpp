/*
 * Loads the test plug-in module through the host code and checks both sides of each exchange: what
 * the host reports and what the plug-in's probe recorded. Many tests set something on the plug-in,
 * run ProcessBlock and then read the probe, since notes, parameter changes and time reach the
 * processor with the next block. State is tested by saving to a memory stream and loading it back,
 * whole or with changed bytes. Some expected counts include calls made while loading, so they
 * depend on the probe starting afresh.
 */
#include "hosting/HostingFixture.h"
#include "hosting/model/ShellPlugins.h"
#include "hosting/vst3/Chunks.h"
#include "hosting/vst3/ContextMenus.h"
#include "hosting/vst3/VST3Editor.h"
#include "support/Test.h"

#include <cstring>

namespace kestrin {
namespace {

using namespace vst3;

// The ids the test plug-in gives its parameters. The host's own calls address the same parameters
// by index 0, 1 and 2.
constexpr ParamID VolumeId = 100, ProgramId = 200, MeterId = 300;

struct TSynth : testing::Test {
    // Declared first, so that it is built before the plug-in that uses it and destroyed after it.
    TOwned<TRecordingHost> Host = Make<TRecordingHost>();
    TOwned<TVST3Plugin> Plugin = LoadModule(u"TestSynth", Host.get());
    // ProbeOf looks for a module that is already loaded, so this must follow Plugin.
    TTestProbe& Probe = ProbeOf(u"TestSynth");

    /// One block of stereo silence through the plug-in.
    void ProcessBlock(int32_t frames = 64) {
        // The vectors start as zeros. Three outputs are needed: two channels of the main bus and
        // one of the mono aux bus.
        std::vector<float> left(frames), right(frames), outLeft(frames), outRight(frames), aux(frames);
        const float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {outLeft.data(), outRight.data(), aux.data()};
        Plugin->Process(inputs, outputs, frames);
    }
};

TEST_F(TSynth, LoadsAndDescribesItself) {
    ASSERT_TRUE(Plugin->Loaded());
    EXPECT_EQ(Plugin->Name(), u"Test Synth");
    EXPECT_EQ(Plugin->Vendor(), u"Kestrin/Tests");
    EXPECT_EQ(Plugin->VendorEmail(), u"tests@kestrin.invalid");
    EXPECT_EQ(Plugin->GetCategoryText(), u"Instrument|Synth");
    EXPECT_EQ(Plugin->GetVersionText(), u"VST 3.7.14");
    EXPECT_TRUE(Plugin->IsInstrument());
    EXPECT_FALSE(Plugin->IsEffect());
    EXPECT_FALSE(Plugin->SingleComponent());
    EXPECT_FALSE(Plugin->Info().ClassId.IsZero());
    EXPECT_TRUE(Plugin->HasEditor());
    // The component and the controller each count one connect call.
    EXPECT_EQ(Probe.Connected, 2);
    EXPECT_EQ(Probe.Host, static_cast<FUnknown*>(&Plugin->HostApplication()));

    ASSERT_EQ(Plugin->ParamCount(), 3);
    EXPECT_EQ(Plugin->GetParamName(0), u"Volume");
    EXPECT_EQ(Plugin->GetParamUnits(0), u"dB");
    // The plug-in's own text for the value 0.5, padded to three digits.
    EXPECT_EQ(Plugin->GetParamDisplay(0), u"050%");
    EXPECT_FLOAT_EQ(Plugin->GetParamValue(0), 0.5f);

    // The second output bus cannot be described: the third takes its place.
    ASSERT_EQ(Plugin->AudioOutputBuses().size(), 2u);
    EXPECT_STREQ(Plugin->AudioOutputBuses()[1].Name, "Aux Mono");
    EXPECT_EQ(Plugin->AudioOutputBuses()[1].ChannelCount, 1);
    // The plug-in flags only the first bus of a direction as active by default.
    EXPECT_FALSE(Plugin->AudioOutputBusStates()[1].Active);
    EXPECT_TRUE(Plugin->AudioInputBusStates()[0].Active);
    EXPECT_EQ(Plugin->EventInputBuses().size(), 1u);
    EXPECT_EQ(Plugin->Latency(), 32);
    EXPECT_EQ(Plugin->Capabilities(), 0x100u | 0x200 | 0x47381E | pcFloat32 | pcManyOutputs);

    EXPECT_TRUE(Host->Logged(u"Finished (TVST3Plugin.LoadPlugin)"));
    Plugin.reset();
    // Read after the plug-in is gone, so that what unloading adds must be balanced too.
    EXPECT_EQ(Host->Nesting, 0);
}

TEST_F(TSynth, GivesTheProcessorNotesChangesAndTime) {
    Plugin->SetSampleRate(48000);
    EXPECT_EQ(Probe.LastSetup.sampleRate, 48000);
    Plugin->SetTimeBase({12, 4, 96});
    Plugin->SetActive(true);
    // The pitch 60.25 must arrive as key 60 with a tuning of 25 cents, and the last argument is
    // the sample offset in the block.
    Plugin->NoteOn(0, 7, 0, 60.25f, 64, 1, 100, 1, 17);
    Plugin->SetParamValue(0, 0.25f, false, false);
    Plugin->SetParamValue(0, 0.75f, false, false);
    Plugin->SetSongPosition(4800, false);
    Host->Time.SongPositionQuarters = 7.5;
    Host->Time.SamplesPerClock = 1000;
    ProcessBlock(64);

    ASSERT_EQ(Probe.Events, 1);
    const Event& note = Probe.FirstEvent;
    EXPECT_EQ(note.type, kNoteOnEvent);
    EXPECT_EQ(note.sampleOffset, 17);
    EXPECT_EQ(note.flags, kIsLive);
    EXPECT_EQ(note.noteOn.pitch, 60);
    EXPECT_FLOAT_EQ(note.noteOn.tuning, 25);
    // 64 arrives as 64 / 128, not as 64 / 127 the way a controller value does.
    EXPECT_FLOAT_EQ(note.noteOn.velocity, 0.5f);
    EXPECT_EQ(note.noteOn.noteId, 7);
    // Both changes of one block at one offset leave one point with the second value.
    EXPECT_EQ(Probe.InputChanges, 1);
    EXPECT_EQ(Probe.ChangedId, VolumeId);
    EXPECT_EQ(Probe.ChangedValue, 0.75);

    const ProcessContext& context = Probe.Context;
    EXPECT_EQ(context.state, 0xBF00u); // No continuous time, so that bit stays clear.
    EXPECT_EQ(context.projectTimeSamples, 4800);
    EXPECT_EQ(context.timeSigNumerator, 3);
    EXPECT_EQ(context.timeSigDenominator, 4);
    // 12 / 4 gives three quarters to the bar, so 7.5 quarters lie in the bar that starts at 2 * 3
    // = 6.
    EXPECT_EQ(context.barPositionMusic, 6.0);
    // A clock falls every 1000 samples, so the next one after 4800 is at 5000.
    EXPECT_EQ(context.samplesToNextClock, 200);

    // The next block has no changes left, and the echoed note came back.
    EXPECT_EQ(Plugin->OutputEvents().size(), 1u);
    Plugin->SetPlaying(true);
    // 14 / 4 is 3.5 quarters to the bar, and the whole-number numerator becomes 4.
    Plugin->SetTimeBase({14, 4, 96});
    ProcessBlock(64);
    EXPECT_EQ(Probe.InputChanges, 0);
    EXPECT_EQ(Probe.Events, 0);
    EXPECT_EQ(Probe.Context.state, 0xBF02u); // Playing, without a cycle.
    EXPECT_EQ(Probe.Context.timeSigNumerator, 4);
    // A loop with an end adds the cycle bit: 0xBF02 + 4 = 0xBF06.
    Host->Time.LoopEndQuarters = 8;
    ProcessBlock(64);
    EXPECT_EQ(Probe.Context.state, 0xBF06u);
    Plugin->SetActive(false);
}

TEST_F(TSynth, TellsTheHostWhenItRefusesASetUp) {
    Plugin->SetActive(true);
    const int active = Probe.ActiveChanges;
    // The test plug-in's setupProcessing refuses a rate that is not above zero.
    Plugin->SetSampleRate(0);
    ASSERT_EQ(Host->Texts, std::vector<TString>{u"setup processing failed!"});
    EXPECT_EQ(Probe.ActiveChanges, active + 2); // Switched off and on again around the attempt.
    // A refused set-up must not leave the plug-in switched off.
    EXPECT_TRUE(Plugin->Active());

    Plugin->SetIOLatency(64, 128);
    EXPECT_EQ(Probe.LatencyIn, 64u);
    EXPECT_EQ(Probe.LatencyOut, 128u);
    Plugin->SetActive(false);
}

TEST_F(TSynth, TurnsMidiIntoNotesAndMappedChanges) {
    // The status is the low byte: 0x407F91 is a note-on for channel 1, key 127, velocity 64.
    Plugin->SendMidiEvent(0, 0x407F91, 100); // A note-on keeps offset 0.
    // Controller 7 with the value 64 on channel 0, which the plug-in's MIDI mapping ties to
    // VolumeId.
    Plugin->SendMidiEvent(0, 0x4007B0, 100); // Volume, mapped, at its own offset.
    Plugin->SendMidiEvent(0, 0x0000C0, 0);   // Dropped.
    ProcessBlock();
    EXPECT_EQ(Probe.Events, 1);
    EXPECT_EQ(Probe.FirstEvent.sampleOffset, 0);
    EXPECT_EQ(Probe.FirstEvent.noteOn.channel, 1);
    EXPECT_EQ(Probe.ChangedId, VolumeId);
    EXPECT_EQ(Probe.ChangedOffset, 100);
    EXPECT_DOUBLE_EQ(Probe.ChangedValue, 64 / 127.0);
}

TEST_F(TSynth, GivesOutputChangesToTheControllerOneBlockLater) {
    ProcessBlock();
    Plugin->FlushParamChanges();
    EXPECT_EQ(Probe.ParamSet[2], 0.0);
    ProcessBlock();
    Plugin->FlushParamChanges();
    // The processor writes its block count divided by 100, so the second block's own value would
    // be 0.02.
    EXPECT_EQ(Probe.ParamSet[2], 0.01); // What the processor wrote in the first block.
}

TEST_F(TSynth, SavesItsStateInChunksAndRestoresIt) {
    TMemoryStream saved;
    Plugin->SaveLoadState(saved, true, nullptr);
    saved.SetPosition(0);
    // Reading the version leaves the stream at the first chunk, where the loop below starts.
    EXPECT_EQ(saved.ReadValue<int32_t>(), 1);
    std::vector<std::pair<int32_t, int64_t>> chunks;
    for (TChunk chunk; ReadChunkHeader(saved, chunk); SkipChunk(saved, chunk))
        chunks.emplace_back(chunk.Id, chunk.Size);
    // Chunk 3 is the component's double and chunk 2 the controller's float. The order is checked
    // as well: the component's state comes before the controller's.
    EXPECT_EQ(chunks, (std::vector<std::pair<int32_t, int64_t>>{{1, 64}, {3, 8}, {2, 4}}));

    const int before = Probe.ComponentStates;
    saved.SetPosition(0);
    Plugin->SaveLoadState(saved, false, nullptr);
    EXPECT_EQ(Probe.ComponentStates, before + 1);
    EXPECT_EQ(Probe.ControllerComponentStates, 2); // Once at load, once now.
    EXPECT_EQ(Probe.ControllerStates, 1);

    // A later version is ignored whole.
    TMemoryStream later(saved.Bytes());
    // The low byte of the version, which turns 1 into 2.
    later.Bytes()[0] = 2;
    Plugin->SaveLoadState(later, false, nullptr);
    EXPECT_EQ(Probe.ComponentStates, before + 1);
}

TEST_F(TSynth, RefusesEveryDamagedStateWhole) {
    // The state is saved with the option off, and the option is then switched on again. A damaged
    // state applied even in part could so switch it off, which the check at the end would show.
    Plugin->SetOption(poStateOption, false);
    TMemoryStream saved;
    Plugin->SaveLoadState(saved, true, nullptr);
    Plugin->SetOption(poStateOption, true);
    const TBytes good = saved.Bytes();
    const int states = Probe.ComponentStates;
    // Every cut that ends inside a chunk, and a chunk that claims more than there is.
    for (size_t size = 5; size < good.size(); ++size) {
        TMemoryStream cut(TBytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(size)));
        // At 80 and at 100 bytes the state ends after its first or second chunk and is a valid
        // shorter state. The whole is 116 bytes long.
        if (size == 4 + 12 + 64 || size == 4 + 12 + 64 + 12 + 8) continue; // These end between chunks.
        Plugin->SaveLoadState(cut, false, nullptr);
    }
    TBytes lying = good;
    // Byte 84 is the low byte of that size. It now claims 64 bytes where 20 are left after the
    // header.
    lying[4 + 12 + 64 + 4] = 0x40; // The component chunk's size.
    TMemoryStream lyingStream(lying);
    Plugin->SaveLoadState(lyingStream, false, nullptr);
    EXPECT_EQ(Probe.ComponentStates, states);
    EXPECT_TRUE(Plugin->GetOption(poStateOption));
    EXPECT_TRUE(Host->Logged(u"The VST3 state is damaged"));
}

TEST_F(TSynth, RestoresOnlyWhatTheStateHolds) {
    TMemoryStream only;
    only.WriteValue<int32_t>(0); // Version 0 reads as 1.
    const float cutoff = 0.5f;
    WriteChunk(only, 2, sizeof cutoff, &cutoff);
    only.SetPosition(0);
    const int states = Probe.ComponentStates;
    // The state below holds the controller's chunk alone, so this setting must survive the load.
    Plugin->SetOption(poStateOption, false);
    Plugin->SaveLoadState(only, false, nullptr);
    EXPECT_EQ(Probe.ComponentStates, states);
    EXPECT_EQ(Probe.ControllerStates, 1);
    EXPECT_FLOAT_EQ(Plugin->GetParamValue(2), 0.5f);
    EXPECT_FALSE(Plugin->GetOption(poStateOption));
}

TEST_F(TSynth, KeepsASnapshot) {
    Plugin->StoreSnapshot();
    EXPECT_TRUE(Plugin->GetOption(poSnapshotHeld));
    const int states = Probe.ComponentStates;
    // The component and the controller each get their state back once.
    Plugin->RestoreSnapshot();
    EXPECT_EQ(Probe.ComponentStates, states + 1);
    EXPECT_EQ(Probe.ControllerStates, 1);
}

TEST_F(TSynth, ListsItsProgramsAndChoosesThemInTheirList) {
    ASSERT_EQ(Plugin->ListProgramCount(), 3);
    EXPECT_EQ(Plugin->ProgramCount(), 3);
    EXPECT_EQ(Plugin->GetProgramName(1), u"Bright");
    // Index 3 is one past the last program and gives an empty name.
    EXPECT_EQ(Plugin->GetProgramName(3), u"");
    // The list's unit is the one that names the list, not the unit at the list's index.
    EXPECT_EQ(Plugin->PresetInfos()[2].UnitId, 1);
    Plugin->SetProgram(2);
    ProcessBlock();
    // The choice goes out as a change of the program parameter, normalised over its two steps: 2 /
    // 2 = 1.0.
    EXPECT_EQ(Probe.ChangedId, ProgramId);
    EXPECT_EQ(Probe.ChangedValue, 1.0); // Program 2 of 0..2.
    EXPECT_EQ(Plugin->GetCurrentProgram(), 0);
    TString name = u"Mine";
    Plugin->EditProgramName(0, name, true);
    // The name passed in is overwritten with the list's own name for program 0.
    EXPECT_EQ(name, u"Warm");
}

TEST_F(TSynth, AnswersForTheHostAsAWhole) {
    // Not null, so that the null after the refused query below must have been written by the call.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(Plugin->UnitHandler().queryInterface(IHostApplication_iid.Bytes, &object), kResultOk);
    EXPECT_EQ(object, static_cast<IHostApplication*>(&Plugin->HostApplication()));
    // The answered query counted a reference, which the caller gives back.
    static_cast<FUnknown*>(object)->release();
    EXPECT_EQ(Plugin->HostApplication().queryInterface(IPlugView_iid.Bytes, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);

    void* message = nullptr;
    ASSERT_EQ(Plugin->HostApplication().createInstance(IMessage_iid.Bytes, IMessage_iid.Bytes, &message), kResultOk);
    void* second = nullptr;
    Plugin->HostApplication().createInstance(IMessage_iid.Bytes, IMessage_iid.Bytes, &second);
    EXPECT_NE(message, second);
    // The caller holds the sole reference, so one release brings the count to zero.
    EXPECT_EQ(static_cast<IMessage*>(message)->release(), 0u);
    static_cast<IMessage*>(second)->release();
    String128 name;
    // Set beforehand, so that an untouched buffer cannot pass for an empty name.
    name[0] = u'x';
    EXPECT_EQ(Plugin->HostApplication().getName(name), kResultOk);
    EXPECT_EQ(name[0], u'\0');
}

TEST_F(TSynth, PassesThePluginsOwnEditsOnAndRestartsBetweenBlocks) {
    IComponentHandler& handler = Plugin->ComponentHandler();
    EXPECT_EQ(handler.performEdit(VolumeId, 0.3), kResultOk);
    ASSERT_EQ(Host->Changed.size(), 1u);
    // The plug-in speaks of id 100, and the host is told index 0.
    EXPECT_EQ(Host->Changed[0].first, 0);
    ProcessBlock();
    EXPECT_EQ(Probe.ChangedId, VolumeId);
    EXPECT_EQ(Probe.ChangedValue, 0.3);

    // A restart from inside the block changes the buses only once the block has ended.
    Host->Watched = &Probe;
    // The value 1.0 on this parameter makes the component ask for kIoChanged while it is still in
    // process.
    Plugin->SetParamValue(2, 1.0f, false, false);
    ProcessBlock();
    EXPECT_EQ(Host->IOChanges, 1);
    EXPECT_EQ(Host->IOChangesInsideBlocks, 0);
    // The buses are read afresh and not added to the old ones, so there are still two.
    EXPECT_EQ(Plugin->AudioOutputBuses().size(), 2u);

    const int displays = Host->DisplayChanges;
    // Two flags in one call must each reach the host.
    EXPECT_EQ(handler.restartComponent(kParamTitlesChanged | kLatencyChanged), kResultOk);
    EXPECT_EQ(Host->DisplayChanges, displays + 1);
    EXPECT_EQ(Host->LatencyChanges, 1);
}

} // namespace
} // namespace kestrin
