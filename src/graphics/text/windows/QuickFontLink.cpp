// How a TQuickFont follows the class library's fonts.
#include "forms/drawing/Font.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {
namespace {

TSystemFontLook LookOf(const TFont& font) {
    return {font.Name(), font.Height(), font.Style().Has(fsBold), font.Style().Has(fsItalic), font.Color()};
}

} // namespace

void TQuickFont::AssignFromFont(const TFont& font) {
    AssignFromFont(LookOf(font));
}

void TQuickFont::SyncWithFont(const TFont* font) {
    if (font) SyncWithFont(LookOf(*font));
}

} // namespace kestrin
