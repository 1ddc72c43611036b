// The fonts of the toolkit, by name. They are cut for Segoe UI where Windows has it, and for Open Sans elsewhere.
#include "base/Files.h"
#include "graphics/text/FontClient.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {

// Registers the presets in an order that matters: a copy finds its original by name, so the
// original must be there first. The helpers return the registered font, which lets a line go on to
// adjust it.
class TPresetBuilder {
public:
    void Build() const {
        const TStringView text = FHasSegoe ? u"segoeui" : u"OpenSans-Regular";
        const float narrowing = FHasSegoe ? 1 : 0.96f;
        constexpr TQFFontParams Symbols{.Filter = QFF_Sharper, .Hinting = QFH_Internal, .Flags = ffSymbol};

        // The weight doubles as spacing here: 0.65 also puts 0.65 pixels between letters.
        AddSpacedByWeight(u"P_SmallBold", text, {.Height = 9, .Weight = 0.65f});
        Add(u"P_Small", text, {.Height = 9, .Weight = 0.1f}).XSpacing = FHasSegoe ? 0.1f : 0.3;
        Add(u"P_Tiny", FHasSegoe ? u"segoeui" : u"tahoma",
            {.Height = 7, .Aspect = 0.8f, .Weight = FHasSegoe ? 1 : 0.7f, .Sharpness = 1.5f})
            .XSpacing = FHasSegoe ? 2 : 1.7;
        // Differs from its original only in the aspect, 0.9 instead of 0.8; the spacing comes
        // along.
        AddCopy(u"P_Tiny2", u"P_Tiny").SetAspect(0.9f);
        Add(u"P_Normal", text, {.Height = 11, .Aspect = narrowing, .Weight = FHasSegoe ? 0 : -0.075f});
        Lighten(AddCopy(u"P_NormalLight", u"P_Normal"));
        AddSpacedByWeight(u"P_NormalBold", text, {.Height = 11, .Aspect = narrowing, .Weight = 0.5f});
        AddCopy(u"P_Large", u"P_Normal").SetHeight(13);
        AddCopy(u"P_LargeBold", u"P_NormalBold").SetHeight(13);
        AddSpacedByWeight(u"P_TitleBar", text, {.Height = 11, .Aspect = narrowing, .Weight = 0.5f});
        AddCopy(u"P_LargeTitleBar", u"P_TitleBar").SetHeight(13);
        AddSpacedByWeight(u"P_DigitWheel", u"OpenSans-CondLight", {.Height = 18, .Weight = 0.2f});
        Add(u"P_Monospaced", FHasSegoe ? u"consola" : u"lucon", {.Height = 11});
        Add(u"P_OVGlyphs", u"OVGlyphsEx.ovfont", Symbols);
        Add(u"P_WebSymbols", u"WebSymbols-Regular.otf", Symbols).SetFontFlags(ffSymbol | ffWebSymbol);
    }

private:
    // Looks in the system's folder alone, so a copy among our own fonts does not count.
    static bool SystemHas(const char16_t* fileName) { return FileExistsQuiet(FontFolders().front() + fileName); }

    static TQuickFont& Register(std::unique_ptr<TQuickFont> font, TStringView name) {
        // The reference outlives the move, because only the pointer changes hands and the font
        // stays where it is.
        TQuickFont& preset = *font;
        // Has to happen before registration, which looks for an older preset of this name. A copy
        // would otherwise still bear its original's name and replace it.
        preset.FName = name;
        RegisterFontPreset(std::move(font));
        return preset;
    }

    static TQuickFont& Add(TStringView name, TStringView file, const TQFFontParams& params) {
        auto font = std::make_unique<TQuickFont>();
        // Written without `Changed`, as a new font is already marked dirty.
        font->FParams = params;
        font->SetFileName(file);
        return Register(std::move(font), name);
    }

    /// Weight leaves the advances alone, so heavier letters need the room added.
    static void AddSpacedByWeight(TStringView name, TStringView file, const TQFFontParams& params) {
        Add(name, file, params).XSpacing = params.Weight;
    }

    static TQuickFont& AddCopy(TStringView name, TStringView original) {
        auto font = std::make_unique<TQuickFont>();
        // Finds the original among the presets and takes over all its settings but the colour.
        font->SetName(original);
        return Register(std::move(font), name);
    }

    // Prefers the real light face and then changes only the file. Without it, the strokes get
    // thinner by a weight of -0.2 and the letters move 0.2 pixels closer.
    static void Lighten(TQuickFont& font) {
        if (SystemHas(u"segoeuisl.ttf")) return font.SetFileName(u"segoeuisl");
        font.SetWeight(-0.2f);
        font.XSpacing = font.Weight();
    }

    bool FHasSegoe = SystemHas(u"segoeui.ttf");
};

void BuildFontPresets() {
    TPresetBuilder().Build();
}

} // namespace kestrin
