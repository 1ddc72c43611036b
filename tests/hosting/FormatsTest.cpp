/*
 * Checks how plug-in files are listed, compared and classified before one of them is loaded. A
 * fake factory feeds the class enumeration, plain strings and file records feed the helpers for
 * names, kinds, ids and categories, and the last test scans the bundles that the build made. The
 * tests share no state; each builds its own records and format object.
 */
#include "Build.h"
#include "hosting/HostingFixture.h"
#include "hosting/formats/VST3Format.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "tembrel/VST3Interfaces.h"

#include <climits>
#include <cstring>

namespace kestrin {
namespace {

/// A factory with one processor class, which claims a count of its choosing.
class TBoastingFactory final : public vst3::IPluginFactory {
public:
    // What countClasses reports, however many classes getClassInfo really describes.
    int32_t Claimed = 0;
    // Counts the calls of getClassInfo, refused ones included, so that a test sees how far the
    // enumeration went.
    int32_t Asked = 0;
    vst3::tresult queryInterface(const uint8_t*, void** obj) override {
        *obj = nullptr;
        return vst3::kNoInterface;
    }
    // The factory lives on the test's stack, so references are not counted and a release must not
    // delete it.
    uint32_t addRef() override { return 1; }
    uint32_t release() override { return 1; }
    vst3::tresult getFactoryInfo(vst3::PFactoryInfo* info) override {
        *info = {};
        return vst3::kResultOk;
    }
    int32_t countClasses() override { return Claimed; }
    vst3::tresult getClassInfo(int32_t index, vst3::PClassInfo* info) override {
        ++Asked;
        *info = {};
        if (index != 0) return vst3::kInvalidArgument;
        // The 19 bytes are 18 characters and the terminating zero; the name below is copied the
        // same way, 4 + 1.
        std::memcpy(info->category, "Audio Module Class", 19);
        std::memcpy(info->name, "Only", 5);
        info->cid[0] = 1;
        return vst3::kResultOk;
    }
    vst3::tresult createInstance(const uint8_t*, const uint8_t*, void**) override { return vst3::kNoInterface; }
};

TEST(PluginFormats, AFactorysClassCountIsNotBelieved) {
    // The table ends at the first index that the factory refuses, and the count is bounded and logged beyond that.
    for (const int32_t claimed : {1, 3, INT32_MAX}) {
        TBoastingFactory factory;
        factory.Claimed = claimed;
        std::vector<TPluginFileInfo> list;
        std::vector<TString> lines;
        EXPECT_TRUE(EnumerateFactoryClasses(factory, u"x.vst3", list, true,
                                            [&](TStringView line) { lines.emplace_back(line); }));
        ASSERT_EQ(list.size(), 1u) << claimed;
        EXPECT_EQ(list[0].Name, u"Only");
        // Index 0 is accepted and index 1 refused, so even a claim of INT32_MAX costs no more than
        // two calls.
        EXPECT_LE(factory.Asked, 2) << claimed;
        EXPECT_EQ(lines.size(), claimed > MaxFactoryClasses ? 1u : 0u) << claimed;
    }
}

TEST(PluginFormats, StripBitnessTagsOnlyAtTheEnd) {
    // Three spellings of the tag go while the extension stays; a tag at the front of the name is
    // part of it and is kept.
    const std::pair<TStringView, TStringView> names[] = {
        {u"C:\\P\\Synth (x64).vst3", u"C:\\P\\Synth.vst3"}, {u"C:\\P\\Synth_64bit.dll", u"C:\\P\\Synth.dll"},
        {u"C:\\P\\X64 Synth.dll", u"C:\\P\\X64 Synth.dll"}, {u"C:\\P\\Synth[32].dll", u"C:\\P\\Synth.dll"},
        {u"C:\\P\\Synth.dll", u"C:\\P\\Synth.dll"},
    };
    for (const auto& [name, stripped] : names) EXPECT_EQ(StripBitnessSuffix(name), stripped);
}

TEST(PluginFormats, NormalizeKindsAndMakeClassIds) {
    // Kind 8 folds into 7, 6 stays as it is and 4 becomes 0.
    EXPECT_EQ(NormalizeKind(8), 7);
    EXPECT_EQ(NormalizeKind(6), 6);
    EXPECT_EQ(NormalizeKind(4), 0);
    const TGUID id = MakeVST2ClassId(u"Abc", 0x41424344, false);
    // The id is the bytes of "VST" (56 53 54), then the four bytes of the number (41 42 43 44),
    // then the name in lower case (61 62 63), filled up with zeros.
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
    // The kinds 7 and 8 do not keep the files apart, and a name that only one side has is not
    // compared.
    EXPECT_TRUE(format.SameFile(a, b));
    a.FileName = u"c:\\a.VST3";
    // Paths are compared without regard to case.
    EXPECT_TRUE(format.SameFile(a, b));
    a.ClassId = TGUID::FromWords(1, 2, 3, 4);
    b.ClassId = TGUID::FromWords(1, 2, 3, 5);
    // Now both sides have a class id, and different ids outweigh equal paths: one file can hold
    // several classes.
    EXPECT_FALSE(format.SameFile(a, b));
}

TEST(PluginFormats, CallAnFxInstrumentAnEffect) {
    EXPECT_TRUE(IsInstrumentCategory(u"Instrument|Synth"));
    EXPECT_TRUE(IsInstrumentCategory(u"Mono|instrument"));
    // A leading Fx wins over Instrument, whatever follows; without it, Instrument counts in any
    // case and also in second place.
    EXPECT_FALSE(IsInstrumentCategory(u"Fx|Instrument"));
    EXPECT_FALSE(IsInstrumentCategory(u"Fx|Instrument|External"));
    EXPECT_FALSE(IsInstrumentCategory(u"Fx|Tools"));
}

TEST(PluginFormats, ScanBundleFoldersForTheirModules) {
    TPluginFormatVST3 format;
    std::vector<TPluginFileInfo> found;
    format.Scan(BuildFolder() + u"vst3\\", pkVST3, found);
    const auto synth = std::find_if(found.begin(), found.end(), [](auto& f) { return f.Name == u"TestSynth"; });
    // Must stop the test here, since the checks below dereference the iterator.
    ASSERT_NE(synth, found.end());
    EXPECT_TRUE(
        synth->FileName.ends_with(u"TestSynth.vst3\\Contents\\" + TString(ArchitectureFolder) + u"\\TestSynth.vst3"));
    EXPECT_GT(synth->FileSize, 0);
    EXPECT_GT(synth->FileDate, 40000.0);
    EXPECT_EQ(synth->CleanName, u"TestSynth");

    TPluginSearchResult result;
    TPluginFileInfo wanted;
    // Only the bare file name is given, so the search has to find its folder itself.
    wanted.FileName = u"TestSynth.vst3";
    wanted.Bitness = bc64;
    // The native build's modules are no Windows images, so only the Windows build finds one by its bitness.
    const TString path = format.FindPluginFile({BuildFolder() + u"vst3\\"}, wanted, result);
    EXPECT_EQ(!path.empty(), IsWindowsBuild);
}

} // namespace
} // namespace kestrin
