/*
 * Makes one shared glyph font on demand and frees it along with the name histories; references
 * handed out earlier dangle after FreeNameEditResources.
 */
#include "controls/dialogs/IconGlyphFont.h"

#include "controls/dialogs/NameHistory.h"
#include "graphics/text/Glyphs.h"

#include <memory>

namespace kestrin {

namespace {

std::unique_ptr<TQuickFont> GlyphFont;

} // namespace

TQuickFont& IconGlyphFont() {
    if (!GlyphFont) {
        GlyphFont = std::make_unique<TQuickFont>();
        GlyphFont->SetFileName(GlyphFontFile);
    }
    return *GlyphFont;
}

void FreeNameEditResources() {
    GlyphFont.reset();
    FreeNameHistory();
}

} // namespace kestrin
