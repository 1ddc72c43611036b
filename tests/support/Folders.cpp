/*
 * Turns the paths that the build passes in as macros into Windows-style folder names, and makes
 * the folders that tests write to.
 */
#include "support/Folders.h"

#include "base/Files.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

#ifdef _WIN32
constexpr TStringView Drive = u"Z:"; // Where Wine shows the machine's own files.
#else
constexpr TStringView Drive;
#endif

// On Windows "/a/b" becomes "Z:\a\b\"; elsewhere there is no drive in front.
TString Folder(TStringView path) {
    return TString(Drive) + ReplaceAll(path, u"/", u"\\") + u"\\";
}

// Deletes files at every depth but leaves the folders themselves, now empty.
void RemoveFilesBelow(const TString& folder) {
    for (const TFolderEntry& entry : ReadFolder(folder)) {
        if (entry.IsFolder)
            RemoveFilesBelow(folder + entry.Name + u"\\");
        else
            RemoveFile(folder + entry.Name);
    }
}

} // namespace

TString SourceFolder() {
    return Folder(KESTRIN_SOURCE);
}

TString BuildFolder() {
    return Folder(KESTRIN_BUILD);
}

TString StageFolder() {
    return Folder(KESTRIN_STAGE);
}

TString PictureFolder() {
    const TString folder = BuildFolder() + u"pictures\\";
    ForceFolder(folder);
    return folder;
}

// Needs a running test, as current_test_info() is null outside one. Parameterised tests have
// slashes in their names, which would otherwise become subfolders.
TString FreshFolder() {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const TString name = FromUTF8(test.test_suite_name()) + u"." + FromUTF8(test.name());
    const TString folder = BuildFolder() + u"scratch\\" + ReplaceAll(name, u"/", u".") + u"\\";
    ForceFolder(folder);
    RemoveFilesBelow(folder);
    return folder;
}

} // namespace kestrin
