/*
 * Checks saving, naming, finding and recognising files, then library lookup and stored settings.
 * Most tests build a small tree in a fresh folder through Touch and look at the result on disk or
 * at the returned path. The shared folders are state common to the whole process, so the test that
 * changes them puts them back.
 */
#include "base/Files.h"

#include "base/ExecutableFiles.h"
#include "base/Object.h"
#include "base/Settings.h"
#include "base/SharedLibrary.h"
#include "support/Folders.h"
#include "support/Test.h"

namespace kestrin {
namespace {

void Touch(const TString& fileName, const TBytes& bytes = {}) {
    // SaveFileSafely does not create a missing folder, so it is made first.
    ForceFolder(ExtractFilePath(fileName));
    SaveFileSafely(fileName, [&](TStream& file) { file.WriteBytes(bytes); });
}

} // namespace

TEST(Files, AFailedSaveLeavesTheOldFileAndNothingElse) {
    const TString folder = FreshFolder(), name = folder + u"s\u00F8ng \u4F4E.bin";
    Touch(name, {1, 2, 3});
    // Four bytes are written before the failure, so a save straight into the target would have
    // spoilt the old content.
    const auto failHalfway = [](TStream& file) {
        file.WriteValue<int32_t>(7);
        throw EStreamError(u"Disk full");
    };
    EXPECT_THROW(SaveFileSafely(name, failHalfway), EStreamError);
    EXPECT_EQ(ReadFileBytes(name), (TBytes{1, 2, 3}));
    // A single entry means that no temporary file was left behind.
    EXPECT_EQ(ReadFolder(folder).size(), 1u);

    EXPECT_THROW(SaveFileSafely(folder + u"missing\\a.bin", [](TStream&) {}), EStreamError);
    Touch(name, {4});
    EXPECT_EQ(ReadFileBytes(name), TBytes{4});
    EXPECT_FALSE(ReadFileBytes(folder));
}

TEST(Files, UniqueNamesCountOn) {
    const TString folder = FreshFolder();
    for (const auto* name : {u"take.wav", u"take_7.wav", u"take_8.wav"}) Touch(folder + name);
    EXPECT_EQ(MakeUniqueFileName(folder + u"free.wav"), folder + u"free.wav");
    EXPECT_EQ(MakeUniqueFileName(folder + u"take.wav"), folder + u"take_2.wav");
    // Counting goes on from the number already in the name: 7 and 8 are taken, so 9 is next.
    EXPECT_EQ(MakeUniqueFileName(folder + u"take_7.wav"), folder + u"take_9.wav");
}

TEST(Files, ListingAndSearchingATree) {
    const TString folder = FreshFolder();
    for (const auto* name : {u"10 b.wav", u"9 c.WAV", u"a9.wav", u"a10.wav", u"notes.txt", u"sub\\deep\\x.wav"})
        Touch(folder + name);
    const TStringView wav[] = {u".WAV"};

    std::vector<TString> list;
    // With lfOnlyTest the result tells whether there is a match, and the list stays empty.
    EXPECT_TRUE(ListFilesByExtension(folder, wav, list, {lfSubFolders, lfOnlyTest}));
    EXPECT_TRUE(list.empty());
    ListFilesByExtension(folder, wav, list, {lfSubFolders, lfRelativeNames, lfNoExtensions});
    // Subfolders come first. Numbers at the start of a name sort by value, 9 before 10, but a10
    // sorts before a9 as text.
    EXPECT_EQ(list, (std::vector<TString>{u"sub\\deep\\x", u"9 c", u"10 b", u"a10", u"a9"}));

    EXPECT_EQ(FindFileInTree(u"x.wav", folder), folder + u"sub\\deep\\x.wav");
    // A callback that returns true ends the search without a result.
    EXPECT_EQ(FindFileInTree(u"x.wav", folder, [] { return true; }), u"");
    EXPECT_EQ(FindFileInTree(u"x.wav", folder, {}, if64BitImages), u"");
}

TEST(Streams, ACountFromOutsideCannotClaimMemory) {
    TMemoryStream stream(TBytes(10));
    // The count must be checked against the 10 bytes there are before memory is asked for;
    // otherwise the allocation would fail with another exception.
    EXPECT_THROW(stream.ReadBytes(size_t{1} << 50), EStreamError);
}

TEST(ExecutableFiles, KindsByTheirHeaders) {
    const auto kindOf = [](const TBytes& newHeader) {
        TBytes bytes(64);
        // Offset 60 of the DOS header says where the new header starts: at 64, right behind it.
        bytes[0] = 'M', bytes[1] = 'Z', bytes[60] = 64;
        bytes.insert(bytes.end(), newHeader.begin(), newHeader.end());
        TViewStream stream(bytes);
        return GetStreamImageKind(stream);
    };
    TBytes pe = {'P', 'E', 0, 0, 0x4C, 0x01};
    EXPECT_EQ(kindOf(pe), ikDOSProgram); // Cut short.
    // The signature takes 4 bytes and the file header 20; with fewer than 24 the file counts as a
    // plain DOS program.
    pe.resize(24);
    EXPECT_EQ(kindOf(pe), ikProgram32);
    // The machine becomes 0x8664, low byte first, and byte 23, the high half of the
    // characteristics, gets the library flag 0x2000.
    pe[4] = 0x64, pe[5] = 0x86, pe[23] = 0x20;
    EXPECT_EQ(kindOf(pe), ikLibrary64);
    EXPECT_EQ(kindOf({'N', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}), ikLibrary16);
    EXPECT_EQ(kindOf({'L', 'E'}), ikLinearExecutable);
    EXPECT_EQ(kindOf({}), ikDOSProgram);
}

TEST(SharedLibrary, NamesResolveInTheSharedFoldersOnly) {
    const TSharedFolders saved = SharedFolders();
    const TFinally restore = [&] { SharedFolders() = saved; };
    const TString folder = FreshFolder();
    Touch(folder + u"engine\\Codec_x64.dll");
    SharedFolders() = {u"", folder + u"engine\\", folder};

    // A given folder is ignored and the _x64 suffix is added where it is missing.
    for (const auto* name : {u"Codec", u"Codec.dll", u"Codec_x64.dll", u"C:\\elsewhere\\Codec.dll"})
        EXPECT_EQ(ResolveSharedLibraryPath(name), folder + u"engine\\Codec_x64.dll");
    // A name found nowhere comes back without a folder.
    EXPECT_EQ(ResolveSharedLibraryPath(u"Other.dll"), u"Other_x64.dll");
}

TEST(Settings, ValuesComeBackAndUnusableOnesGiveTheDefault) {
    TQuickRegIniFile settings(u"Software\\Orvanta\\Tests");
    settings.WriteInteger(u"A\\B", u"Number", -12);
    settings.WriteString(u"A\\B", u"Text", u"twelve \u4F4E");
    EXPECT_EQ(settings.ReadInteger(u"a\\b", u"number", 0), -12);
    EXPECT_EQ(settings.ReadString(u"A\\B", u"Text"), u"twelve \u4F4E");
    // Text that is no number gives the caller's default, not 0.
    EXPECT_EQ(settings.ReadInteger(u"A\\B", u"Text", 5), 5);
    // Erasing A takes its nested section A\B along.
    settings.EraseSection(u"A");
    EXPECT_FALSE(settings.ValueExists(u"A\\B", u"Number"));
}

} // namespace kestrin
