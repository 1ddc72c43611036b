#include "forms/drawing/Graphic.h"

#include "base/Files.h"

namespace kestrin {
namespace {

constexpr TStringView NoClipboardFormat = u"This kind of picture has no clipboard format";

} // namespace

void TGraphic::LoadFromFile(const TString& fileName) {
    TFileStream file(fileName, fmOpenRead);
    LoadFromStream(file);
}

void TGraphic::SaveToFile(const TString& fileName) {
    SaveFileSafely(fileName, [this](TStream& file) { SaveToStream(file); });
}

void TGraphic::LoadFromClipboardFormat(const TClipboardPicture&) {
    throw EInvalidGraphic(NoClipboardFormat);
}

TClipboardPicture TGraphic::SaveToClipboardFormat() {
    throw EInvalidGraphic(NoClipboardFormat);
}

void TGraphic::Changed() {
    FModified = true;
    OnChange(this);
}

} // namespace kestrin
