#pragma once

#include "base/Color.h"
#include "base/Delegate.h"
#include "base/Geometry.h"
#include "base/Text.h"
#include "forms/Persistent.h"
#include "tembrel/TembrelFonts.h"

#include <vector>

namespace kestrin {

class TFont;

/// The colour of a `TQuickFont` that has none of its own.
inline constexpr TColor NoFontColor{0xFFFFFFFF};

/// What a `TQuickFont` takes over from a system font.
struct TSystemFontLook {
    TString Name;
    int Height = 0; ///< In pixels; the sign does not matter.
    bool Bold = false;
    bool Italic = false;
    TColor Color;
};

struct TTextExtent {
    double Width = 0;
    double Height = 0;
};

/// A font for `TDIB::DrawText`: a face, the way it is rendered, and the spacing of its text. Changing it is cheap; the
/// glyphs live in the services library, which is asked for them at the next use. Main thread only.
///
///     TQuickFont font;
///     font.SetName(u"P_Normal");
///     dib.DrawText(font, u"Velocity", box, tfCenter | tfVCenterCapitals | tfLiteral, white, 256);
class TQuickFont : public TPersistent {
public:
    /// Fires after every change but those of the four spacing values.
    TNotifyEvent OnChange;

    double XSpacing = 0;    ///< Pixels added between letters, or `AutomaticSpacing`.
    double YSpacing = 1;    ///< The distance of lines, in line heights.
    double MaxXSpacing = 8; ///< The widest letter spacing that `tfFillWidth` may choose.
    double YOffset = 0;     ///< Pixels by which drawn text is moved down.

    /// Arial, 16 pixels.
    TQuickFont();
    /// The same without a name, so that the first `SyncWithFont` copies a control's font.
    static TOwned<TQuickFont> CreateLinked();
    ~TQuickFont() override;
    TQuickFont(const TQuickFont&) = delete;
    TQuickFont& operator=(const TQuickFont&) = delete;

    /// Goes back to the state of a new font, except for `YOffset` and `OnChange`. Fires nothing.
    void SetDefaults();

    const TString& Name() const { return FName; }
    /// Takes a preset ("P_Normal"; see FontPresets.cpp), which sets everything but the colour, an installed face, or a
    /// font file, which is looked for in the font folders.
    void SetName(TStringView name);
    const TString& FileName() const { return FFileName; }
    /// Chooses the file without touching the name. ".ttf" and the folder may be left out.
    void SetFileName(TStringView name);
    /// Whether the name is a preset's. It then stands for all the other settings but the colour, which need no saving.
    bool IsPreset() const;

    /// The em in pixels, 1..1000; the sign is dropped.
    float Height() const { return FParams.Height; }
    void SetHeight(float height);
    /// The same in points.
    float Size() const;
    void SetSize(float points);

    // `TQFFontParams` explains these.
    float Aspect() const { return FParams.Aspect; }
    void SetAspect(float aspect) { Change(FParams.Aspect, aspect); }
    float Weight() const { return FParams.Weight; }
    void SetWeight(float weight) { Change(FParams.Weight, weight); }
    float WeightAspect() const { return FParams.WeightAspect; }
    void SetWeightAspect(float aspect) { Change(FParams.WeightAspect, aspect > 0 ? aspect : 0.0f); }
    float Italic() const { return FParams.Italic; }
    void SetItalic(float italic) { Change(FParams.Italic, italic); }
    float Sharpness() const { return FParams.Sharpness; }
    void SetSharpness(float sharpness) { Change(FParams.Sharpness, sharpness); }
    TQFFilter Filter() const { return FParams.Filter; }
    void SetFilter(TQFFilter filter) { Change(FParams.Filter, filter); }
    TQFHinting Hinting() const { return FParams.Hinting; }
    void SetHinting(TQFHinting hinting) { Change(FParams.Hinting, hinting); }
    /// Bits of `TQFFontFlag`.
    int FontFlags() const { return FParams.Flags; }
    void SetFontFlags(int flags) { Change(FParams.Flags, flags); }

    /// The font does not draw with it: it is kept here for the control that does.
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TARGB GetColorARGB() const { return ToARGB(FColor); }

    /// Copies everything but the colour and the event.
    void AssignFont(const TQuickFont& source);
    /// Copies everything but the event.
    void AssignWithColor(const TQuickFont& source);
    /// `AssignWithColor` for another `TQuickFont`.
    void Assign(TPersistent* source) override;
    /// Becomes the nearest match of a system font; the small dialog faces become presets.
    void AssignFromFont(const TSystemFontLook& font);
    /// Follows a control's font: wholly while this one has no name, else in colour while it has none.
    void SyncWithFont(const TSystemFontLook& font);
    void AssignFromFont(const TFont& font); ///< Windows only.
    void SyncWithFont(const TFont* font);   ///< Windows only. Null does nothing.

    /// Has the glyphs fetched anew at the next use, and fires `OnChange`.
    void Changed();
    /// Only fires `OnChange`.
    void DoChange() { OnChange(this); }
    /// Fetches the glyphs now. Every use does so when needed.
    void AcquireFont() const;

    TQFMetrics GetMetrics() const;
    /// The height of the capitals.
    float GetTextHeight() const { return GetMetrics().TextHeight; }
    float GetLineHeight() const { return GetMetrics().LineHeight; }
    /// From one base line to the next.
    int GetLineSpacing() const;
    /// The height of a box in whose middle the capitals stand when text is drawn at its top.
    int GetCenterHeight() const;
    /// A comfortable height for a row of a list or a menu, times `factor`. It exceeds the capitals by an odd number.
    int GetRowHeight(float factor = 1) const;

    /// The room that a text takes, without wrapping or eliding it; the width is rounded up.
    TSize MeasureText(const TString& text, TTextFlags flags = tfLiteral) const;
    /// The same unrounded. With `tfInkBox` the width starts at the ink, or at the pen when `fromOrigin` is set.
    TTextExtent MeasureTextF(const TString& text, TTextFlags flags = tfLiteral, bool fromOrigin = false) const;
    /// Finds where each unit of the text would be drawn; `positions` gets one entry more than the text has units.
    /// `rect` receives the bounds when the flags ask for them.
    void LayoutText(const TString& text, std::vector<TQFCharPos>& positions, TRectD& rect, TTextFlags flags) const;

    /// Adds the font's spacing to a job and has the library do it. Without the library the bounds are empty.
    void Render(TQFTextJob& job) const;

private:
    friend class TPresetBuilder;

    template <class T>
    void Change(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed();
    }

    TFontObject* FontObject() const;
    void ReleaseFontObject() const;
    TRectD Measure(const TString& text, TTextFlags flags) const;

    TString FName;
    TString FFileName;
    TQFFontParams FParams;
    TColor FColor = NoFontColor;

    mutable TFontObject* FFontObject = nullptr;
    /// The `FontLibraryEpoch` that the object belongs to: a font may outlive the library.
    mutable int FEpoch = 0;
    mutable bool FDirty = true;
};

} // namespace kestrin
