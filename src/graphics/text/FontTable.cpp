/*
 * Turns the system's font list into records of name, file and style, and finds the record that
 * suits a wanted face best. Each entry is split into faces, whose style words move from the name
 * into a set, so that a search can compare names exactly and styles by distance.
 */
#include "graphics/text/FontTable.h"

#include "base/FileNames.h"
#include "graphics/text/SystemFonts.h"

#include <cstdlib>

namespace kestrin {
namespace {

constexpr TStringView OutlineExtensions[] = {u".ttf", u".ttc", u".otf"};
constexpr std::pair<TStringView, TFaceStyle> StyleWords[] = {
    {u" Bold", fcBold}, {u" Italic", fcItalic}, {u" Underline", fcUnderline}, {u" Strikeout", fcStrikeout}};

constinit TFontArray Installed;

bool RemoveOnce(TString& text, TStringView word) {
    const size_t place = text.find(word);
    if (place != TString::npos) text.erase(place, word.size());
    return place != TString::npos;
}

// Gives 0 to 2. Bold and italic weigh the same; underline and strikeout count for nothing.
int WeightOf(TFaceStyles style) {
    return style.Has(fcBold) + style.Has(fcItalic);
}

} // namespace

TFontArray& InstalledFonts() {
    return Installed;
}

void BuildFontTable() {
    Installed.clear();
    for (const TSystemFontEntry& entry : ReadSystemFontList())
        AddFontRecords(Installed, entry.Description, entry.FileName);
}

void AddFontRecords(TFontArray& fonts, TStringView description, TStringView fileName) {
    TString faces(description);
    if (!RemoveOnce(faces, u"(TrueType)") && !RemoveOnce(faces, u"(OpenType)")) return;
    if (IndexOfText(LowerCase(ExtractFileExt(fileName)), OutlineExtensions) < 0) return;

    // The last face ends at the size, so the next start is one past it and the loop stops.
    for (size_t start = 0; start <= faces.size();) {
        const size_t end = std::min(faces.find(u'&', start), faces.size());
        TString face = Trim(TStringView(faces).substr(start, end - start));
        start = end + 1;
        if (face.empty()) continue;

        TFaceStyles style;
        // "Arial Bold Italic" leaves "Arial" with both styles set.
        for (const auto& [word, member] : StyleWords)
            if (RemoveOnce(face, word)) style.Include(member);
        fonts.push_back({Trim(face), TString(fileName), style});
    }
}

TFontMatch FindFontFile(TStringView name, TFaceStyles style, const TFontArray& fonts) {
    const auto distance = [&](const TFontRecord& font) { return std::abs(WeightOf(font.Style) - WeightOf(style)); };
    const TFontRecord* nearest = nullptr;
    const TFontRecord* regular = nullptr;
    for (const TFontRecord& font : fonts) {
        if (font.Name != name) continue;
        if (font.Style == style) return {&font, true};
        // On a tie the earlier record stays.
        if (!nearest || distance(font) < distance(*nearest)) nearest = &font;
        if (WeightOf(font.Style) == 0) regular = &font;
    }
    // With regular and bold installed, bold italic gets the regular face, as bold is still 1 away.
    // Bold with regular and italic gets the italic, at distance 0.
    return {regular && distance(*nearest) > 0 ? regular : nearest, false};
}

} // namespace kestrin
