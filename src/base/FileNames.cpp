/*
 * Splits and joins file names purely as text. `NameStart` and `ExtensionStart` find the two
 * cutting points, and the extracting functions take what lies before or after them.
 */
#include "base/FileNames.h"

namespace kestrin {
namespace {

bool EndsWithSlash(TStringView path) {
    return path.ends_with(u'\\') || path.ends_with(u'/');
}

size_t NameStart(TStringView path) {
    // A colon separates too, so in "C:a.txt" the name starts at 2.
    const size_t separator = path.find_last_of(u"\\/:");
    return separator == path.npos ? 0 : separator + 1;
}

size_t ExtensionStart(TStringView path) {
    const size_t dot = path.rfind(u'.');
    // A dot in a folder's name does not count: "a.b\c" has no extension, and the result is then
    // the length of the path.
    return dot == path.npos || dot < NameStart(path) ? path.size() : dot;
}

} // namespace

TString ExtractFilePath(TStringView path) {
    return TString(path.substr(0, NameStart(path)));
}

TString ExtractFileDir(TStringView path) {
    const TString folder = ExtractFilePath(path);
    // "\" and "C:\" keep their slash, since "C:" alone would mean the current folder of that
    // drive.
    const bool isRoot = folder.size() == 1 || (folder.size() == 3 && folder[1] == u':');
    return isRoot ? folder : WithoutTrailingBackslash(folder);
}

TString ExtractFileName(TStringView path) {
    return TString(path.substr(NameStart(path)));
}

TString ExtractFileNameNoExt(TStringView path) {
    return ExtractFileName(path.substr(0, ExtensionStart(path)));
}

TString ExtractFileNameLower(TStringView path) {
    return LowerCase(ExtractFileName(path));
}

TString ExtractFileExt(TStringView path) {
    return TString(path.substr(ExtensionStart(path)));
}

TString ChangeFileExt(TStringView path, TStringView extension) {
    // The extension is added as given, so it must bring its own dot. An empty one just removes the
    // old.
    return TString(path.substr(0, ExtensionStart(path))).append(extension);
}

void AddTrailingBackslash(TString& folder) {
    if (!folder.empty() && !EndsWithSlash(folder)) folder += u'\\';
}

TString WithTrailingBackslash(TStringView folder) {
    TString result(folder);
    AddTrailingBackslash(result);
    return result;
}

TString WithoutTrailingBackslash(TStringView folder) {
    // The bool counts as 0 or 1, so at most one slash goes and an empty text stays empty.
    return TString(folder.substr(0, folder.size() - EndsWithSlash(folder)));
}

bool IsRealFolderName(TStringView name) {
    return name != u"." && name != u"..";
}

} // namespace kestrin
