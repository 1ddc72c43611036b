#include "Build.h"
#include "hosting/HostingFixture.h"
#include "hosting/formats/VST3Format.h"
#include "support/Folders.h"
#include "support/Test.h"

namespace kestrin {
namespace {

TEST(PluginFormats, StripBitnessTagsOnlyAtTheEnd) {
    const std::pair<TStringView, TStringView> names[] = {
        {u"C:\\P\\Synth (x64).vst3", u"C:\\P\\Synth.vst3"}, {u"C:\\P\\Synth_64bit.dll", u"C:\\P\\Synth.dll"},
        {u"C:\\P\\X64 Synth.dll", u"C:\\P\\X64 Synth.dll"}, {u"C:\\P\\Synth[32].dll", u"C:\\P\\Synth.dll"},
        {u"C:\\P\\Synth.dll", u"C:\\P\\Synth.dll"},
    };
    for (const auto& [name, stripped] : names) EXPECT_EQ(StripBitnessSuffix(name), stripped);
}

TEST(PluginFormats, NormalizeKindsAndMakeClassIds) {
    EXPECT_EQ(NormalizeKind(8), 7);
    EXPECT_EQ(NormalizeKind(6), 6);
    EXPECT_EQ(NormalizeKind(4), 0);
    const TGUID id = MakeVST2ClassId(u"Abc", 0x41424344, false);
    EXPECT_EQ(id, TGUID::FromWords(0x56535441, 0x42434461, 0x62630000, 0));
}

TEST(PluginFormats, FindTheVST3FormatByKind) {
    EXPECT_EQ(PluginFormats().FindFormatByKind(-1), nullptr);
    EXPECT_EQ(PluginFormats().FindFormatByKind(2), nullptr);
    ASSERT_NE(PluginFormats().FindFormatByKind(8), nullptr);
    EXPECT_EQ(PluginFormats().FindFormatByKind(8)->Name(), u"VST3");
}

TEST(PluginFormats, CompareFilesByWhatBothKnow) {
    TPluginFormatVST3 format;
    TPluginFileInfo a, b;
    a.Kind = 7;
    b.Kind = 8;
    b.FileName = u"C:\\A.vst3";
    EXPECT_TRUE(format.SameFile(a, b));
    a.FileName = u"c:\\a.VST3";
    EXPECT_TRUE(format.SameFile(a, b));
    a.ClassId = TGUID::FromWords(1, 2, 3, 4);
    b.ClassId = TGUID::FromWords(1, 2, 3, 5);
    EXPECT_FALSE(format.SameFile(a, b));
}

TEST(PluginFormats, CallAnFxInstrumentAnEffect) {
    EXPECT_TRUE(IsInstrumentCategory(u"Instrument|Synth"));
    EXPECT_TRUE(IsInstrumentCategory(u"Mono|instrument"));
    EXPECT_FALSE(IsInstrumentCategory(u"Fx|Instrument"));
    EXPECT_FALSE(IsInstrumentCategory(u"Fx|Instrument|External"));
    EXPECT_FALSE(IsInstrumentCategory(u"Fx|Tools"));
}

TEST(PluginFormats, ScanBundleFoldersForTheirModules) {
    TPluginFormatVST3 format;
    std::vector<TPluginFileInfo> found;
    format.Scan(BuildFolder() + u"vst3\\", pkVST3, found);
    const auto synth = std::find_if(found.begin(), found.end(), [](auto& f) { return f.Name == u"TestSynth"; });
    ASSERT_NE(synth, found.end());
    EXPECT_TRUE(
        synth->FileName.ends_with(u"TestSynth.vst3\\Contents\\" + TString(ArchitectureFolder) + u"\\TestSynth.vst3"));
    EXPECT_GT(synth->FileSize, 0);
    EXPECT_GT(synth->FileDate, 40000.0);
    EXPECT_EQ(synth->CleanName, u"TestSynth");

    TPluginSearchResult result;
    TPluginFileInfo wanted;
    wanted.FileName = u"TestSynth.vst3";
    wanted.Bitness = bc64;
    // The native build's modules are no Windows images, so only the Windows build finds one by its bitness.
    const TString path = format.FindPluginFile({BuildFolder() + u"vst3\\"}, wanted, result);
    EXPECT_EQ(!path.empty(), IsWindowsBuild);
}

} // namespace
} // namespace kestrin
