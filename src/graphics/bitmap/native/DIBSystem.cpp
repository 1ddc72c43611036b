// Off Windows a bitmap is its pixels alone: there are no device contexts, palettes or clipboard.

#include "graphics/bitmap/DIB.h"
#include "graphics/bitmap/DIBSection.h"

namespace kestrin {

std::unique_ptr<TDIBSection> NewDIBSection() {
    return nullptr;
}

std::shared_ptr<HPALETTE__> AcquireSharedPalette(std::span<const uint32_t>) {
    return nullptr;
}

void TDIB::SetPalette(HPALETTE__*) {}
void TDIB::UnbindCanvas() {}
void TDIB::Draw(TCanvas&, const TRect&) {}
void TDIB::DrawToDC(HDC__*, int, int, const TRect&) const {}
void TDIB::AlphaBlendToDC(HDC__*, int, int, const TRect&, int) {}

bool TDIB::AssignForeign(TPersistent&) {
    return false;
}

void TDIB::AssignTo(TPersistent& dest) {
    TGraphic::AssignTo(dest);
}

void TDIB::LoadFromClipboardFormat(const TClipboardPicture& picture) {
    TGraphic::LoadFromClipboardFormat(picture);
}

TClipboardPicture TDIB::SaveToClipboardFormat() {
    return TGraphic::SaveToClipboardFormat();
}

} // namespace kestrin
