#include "forms/drawing/Picture.h"

#include "base/FileNames.h"

#include <vector>

namespace kestrin {
namespace {

/// A file format has an extension, a clipboard format a number.
struct TFormat {
    TString Extension;
    TString Description;
    uint32_t ClipboardFormat = 0;
    TGraphicClass Class = nullptr;
};

std::vector<TFormat>& Formats() {
    static std::vector<TFormat> formats;
    return formats;
}

TGraphicClass LatestClass(auto matches) {
    const auto found = std::find_if(Formats().rbegin(), Formats().rend(), matches);
    return found == Formats().rend() ? nullptr : found->Class;
}

TGraphicClass ClassForClipboard(uint32_t number) {
    return LatestClass([&](const TFormat& format) { return number != 0 && format.ClipboardFormat == number; });
}

} // namespace

void TPicture::SetGraphic(TOwned<TGraphic> graphic) {
    FGraphic = std::move(graphic);
    if (FGraphic) FGraphic->OnChange = [this](TObject*) { OnChange(this); };
    OnChange(this);
}

void TPicture::LoadFromFile(const TString& fileName) {
    const TString extension = ExtractFileExt(fileName);
    const TGraphicClass make = LatestClass([&](const TFormat& format) {
        return format.ClipboardFormat == 0 && SameText(u"." + format.Extension, extension);
    });
    if (!make) throw EInvalidGraphic(u"Unknown picture file extension (" + extension + u")");
    TOwned<TGraphic> graphic = make();
    graphic->LoadFromFile(fileName);
    SetGraphic(std::move(graphic));
}

void TPicture::LoadFromClipboardFormat(const TClipboardPicture& picture) {
    const TGraphicClass make = ClassForClipboard(picture.Format);
    if (!make) throw EInvalidGraphic(u"Unsupported clipboard format");
    TOwned<TGraphic> graphic = make();
    graphic->LoadFromClipboardFormat(picture);
    SetGraphic(std::move(graphic));
}

void TPicture::AssignTo(TPersistent& dest) {
    dest.Assign(FGraphic.get());
}

void TPicture::RegisterFileFormat(const TString& extension, const TString& description, TGraphicClass graphicClass) {
    Formats().push_back({extension, description, 0, graphicClass});
}

void TPicture::RegisterClipboardFormat(uint32_t format, TGraphicClass graphicClass) {
    Formats().push_back({{}, {}, format, graphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass) {
    std::erase_if(Formats(), [&](const TFormat& format) { return format.Class == graphicClass; });
}

bool TPicture::SupportsClipboardFormat(uint32_t format) {
    return ClassForClipboard(format) != nullptr;
}

} // namespace kestrin
