#include "base/Files.h"
#include "hosting/HostingFixture.h"
#include "hosting/model/PluginEditor.h"
#include "hosting/vst3/PresetFile.h"
#include "support/Folders.h"
#include "support/Test.h"

namespace kestrin {
namespace {

using namespace vst3;

/// Interleaved stereo floats as sox writes them.
std::vector<float> ReadSignal(TStringView name) {
    const std::optional<TBytes> bytes = ReadFileBytes(BuildFolder() + u"hosting\\" + TString(name));
    if (!bytes) return {};
    std::vector<float> samples(bytes->size() / sizeof(float));
    std::memcpy(samples.data(), bytes->data(), samples.size() * sizeof(float));
    return samples;
}

/// Runs a signal through the plug-in in blocks, as a host does.
std::vector<float> ProcessSignal(TBaseAudioPlugin& plugin, const std::vector<float>& interleaved, int32_t block = 512) {
    const size_t frames = interleaved.size() / 2;
    std::vector<float> result(interleaved.size());
    std::vector<float> in[2] = {std::vector<float>(block), std::vector<float>(block)};
    std::vector<float> out[2] = {std::vector<float>(block), std::vector<float>(block)};
    for (size_t start = 0; start < frames; start += static_cast<size_t>(block)) {
        const auto count = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(block), frames - start));
        for (int32_t i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c) in[c][i] = interleaved[2 * (start + i) + c];
        const float* inputs[] = {in[0].data(), in[1].data()};
        float* outputs[] = {out[0].data(), out[1].data()};
        plugin.Process(inputs, outputs, count);
        for (int32_t i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c) result[2 * (start + i) + c] = out[c][i];
    }
    return result;
}

size_t Differences(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

TOwned<TVST3Plugin> LoadGain(TRecordingHost& host) {
    TAudioPluginSetup setup;
    setup.SampleRate = 48000;
    auto plugin = LoadModule(u"PeerGain", &host, setup);
    plugin->SetActive(true);
    return plugin;
}

TEST(PeerGain, LoadsFromItsBundleAndNamesItself) {
    auto host = Make<TRecordingHost>();
    auto plugin = LoadGain(*host);
    ASSERT_TRUE(plugin->Loaded());
    EXPECT_EQ(plugin->Name(), u"PeerGain");
    EXPECT_EQ(plugin->Vendor(), u"Kestrin Peers");
    EXPECT_EQ(plugin->GetCategoryText(), u"Fx|Tools");
    EXPECT_TRUE(plugin->IsEffect());
    EXPECT_TRUE(plugin->SingleComponent());
    ASSERT_EQ(plugin->ParamCount(), 1);
    EXPECT_EQ(plugin->GetParamName(0), u"Gain");
    EXPECT_EQ(plugin->GetParamUnits(0), u"x");
    EXPECT_FLOAT_EQ(plugin->GetParamValue(0), 0.5f);
    EXPECT_EQ(plugin->AudioInputBuses().size(), 1u);
    EXPECT_EQ(plugin->AudioOutputBuses()[0].ChannelCount, 2);
    // It makes no view, so its editor cannot be opened.
    ASSERT_EQ(plugin->EditorCount(), 1);
    plugin->GetEditor(0)->Open(nullptr, nullptr, 0, 0);
    EXPECT_FALSE(plugin->GetEditor(0)->Created());
    EXPECT_FALSE(plugin->GetEditor(0)->IsOpen());
}

TEST(PeerGain, ProcessesASineToWhatSoxsVolGives) {
    const std::vector<float> sine = ReadSignal(u"sine.f32");
    ASSERT_EQ(sine.size(), 48000u / 4 * 2);
    const std::pair<float, TStringView> gains[] = {{0.25f, u"vol_0.5.f32"}, {0.75f, u"vol_1.5.f32"}};
    for (const auto& [normalized, reference] : gains) {
        auto host = Make<TRecordingHost>();
        auto plugin = LoadGain(*host);
        plugin->SetParamValue(0, normalized, false, false);
        EXPECT_EQ(Differences(ProcessSignal(*plugin, sine), ReadSignal(reference)), 0u) << ToUTF8(reference);
    }
}

TEST(PeerGain, CarriesItsParameterThroughItsStateAndAPresetFile) {
    const std::vector<float> sine = ReadSignal(u"sine.f32");
    auto host = Make<TRecordingHost>();
    TMemoryStream saved;
    TBytes component;
    {
        auto plugin = LoadGain(*host);
        plugin->SetParamValue(0, 0.25f, false, false);
        ProcessSignal(*plugin, sine);
        plugin->SaveLoadState(saved, true, nullptr);
        TRef<TVST3BStream> state = TVST3BStream::Make();
        plugin->Component()->getState(state.Get());
        component = state->Memory().Bytes();
    }
    auto restored = LoadGain(*host);
    saved.SetPosition(0);
    restored->SaveLoadState(saved, false, nullptr);
    EXPECT_FLOAT_EQ(restored->GetParamValue(0), 0.25f);
    EXPECT_EQ(Differences(ProcessSignal(*restored, sine), ReadSignal(u"vol_0.5.f32")), 0u);

    // The same state in a preset file of the user's preset folder, which the plug-in lists as a program.
    const TString base = FreshFolder();
    PresetBaseFolders() = {base, {}, {}};
    const TString folder = base + u"VST3 Presets\\Kestrin Peers\\PeerGain\\";
    ForceFolder(folder);
    TMemoryStream file;
    file.WriteBuffer("VST3", 4);
    file.WriteValue<int32_t>(1);
    file.WriteBuffer(FUID{restored->Info().ClassId}.ToString().data(), 32);
    file.WriteValue<int64_t>(48 + std::ssize(component));
    file.WriteBytes(component);
    file.WriteBuffer("List", 4);
    file.WriteValue<int32_t>(1);
    file.WriteBuffer("Comp", 4);
    file.WriteValue<int64_t>(48);
    file.WriteValue<int64_t>(std::ssize(component));
    SaveFileSafely(folder + u"Half.vstpreset", [&](TStream& out) { out.WriteBytes(file.Bytes()); });

    auto fresh = LoadGain(*host);
    ASSERT_EQ(fresh->ProgramCount(), 1);
    EXPECT_EQ(fresh->GetProgramName(0), u"VST - User\\Half");
    EXPECT_FLOAT_EQ(fresh->GetParamValue(0), 0.5f);
    fresh->SetProgram(0);
    EXPECT_FLOAT_EQ(fresh->GetParamValue(0), 0.25f);
    EXPECT_EQ(Differences(ProcessSignal(*fresh, sine), ReadSignal(u"vol_0.5.f32")), 0u);
    PresetBaseFolders() = {};
}

TEST(PeerNoteEcho, ReceivesNotesWithTheirOffsetsAndSendsThemBack) {
    auto host = Make<TRecordingHost>();
    auto plugin = LoadModule(u"PeerNoteEcho", host.get());
    ASSERT_TRUE(plugin->Loaded());
    ASSERT_EQ(plugin->EventInputBuses().size(), 1u);
    plugin->SetActive(true);
    plugin->NoteOn(0, -1, 0, 60, 100, 0, 0, 0, 10);
    plugin->NoteOn(0, -1, 0, 64, 90, 0, 0, 0, 100);
    plugin->NoteOff(0, -1, 60, 0, 0, 0, 300);
    std::vector<float> silence(2 * 512);
    ProcessSignal(*plugin, silence);
    const std::vector<Event>& echoed = plugin->OutputEvents();
    ASSERT_EQ(echoed.size(), 3u);
    EXPECT_EQ(echoed[0].type, kNoteOnEvent);
    EXPECT_EQ(echoed[0].sampleOffset, 10);
    EXPECT_EQ(echoed[0].noteOn.pitch, 60);
    EXPECT_EQ(echoed[1].sampleOffset, 100);
    EXPECT_EQ(echoed[1].noteOn.pitch, 64);
    EXPECT_EQ(echoed[2].type, kNoteOffEvent);
    EXPECT_EQ(echoed[2].sampleOffset, 300);
    plugin->SetActive(false);
}

} // namespace
} // namespace kestrin
