/*
 * Keeps a font's settings and turns them into a glyph object of the library when one is first
 * needed. A changed rendering setting marks the font dirty and fires the event; `FontObject`
 * checks that mark and the library's epoch, and fetches a new object if either is out of date.
 * Drawing, measuring and layout all fill a job and pass it through `Render`, then read the bounds
 * from the job's rectangle.
 */
#include "graphics/text/QuickFont.h"

#include "graphics/text/FontClient.h"
#include "graphics/text/FontTable.h"

namespace kestrin {
namespace {

constexpr double PixelsPerPoint = 4.0 / 3;
constexpr double EndlessRoom = 1 << 20;
/// What would make a measure depend on the rectangle.
constexpr TTextFlags PlacementFlags = tfRight | tfCenter | tfVerticalMask | tfEllipsisMask | tfWrapMask | tfFillWidth;

/// The preset that stands in for one of the small faces of system dialogs, or nothing.
TStringView PresetFor(const TSystemFontLook& font, float height) {
    const bool isTahoma = font.Name == u"Tahoma";
    // Must come before the next test, which would also catch this case. Bold Tahoma at 10 pixels
    // does become `P_Small`.
    if (isTahoma && height == 9 && font.Bold) return u"P_SmallBold";
    if (isTahoma && height <= 10) return u"P_Small";
    if ((isTahoma && height <= 12) || font.Name == u"MS Sans Serif") return u"P_Normal";
    if (font.Name == u"Arial" && height <= 12 && font.Bold) return u"P_NormalBold";
    return {};
}

} // namespace

TQuickFont::TQuickFont() {
    SetDefaults();
}

TOwned<TQuickFont> TQuickFont::CreateLinked() {
    auto font = Make<TQuickFont>();
    font->FName.clear();
    return font;
}

TQuickFont::~TQuickFont() {
    ReleaseFontObject();
}

void TQuickFont::SetDefaults() {
    FName = u"arial";
    FFileName = (FontFolders().empty() ? TString() : FontFolders().front()) + u"arial.ttf";
    FParams = {};
    XSpacing = 0;
    YSpacing = 1;
    MaxXSpacing = 8;
    FColor = NoFontColor;
    FDirty = true;
}

// Settings

void TQuickFont::SetName(TStringView name) {
    // A preset wins over an installed face of the same name.
    if (const int preset = FindFontPreset(name); preset >= 0) return AssignFont(*FontPresets()[preset]);
    FName = TString(name);
    const TFontMatch installed = FindFontFile(FName, {});
    // A name that is no installed face is tried as a file: "consola" becomes "consola.ttf".
    SetFileName(installed.Font ? installed.Font->FileName : FName);
}

void TQuickFont::SetFileName(TStringView name) {
    if (!name.empty()) Change(FFileName, ResolveFontFile(name));
}

bool TQuickFont::IsPreset() const {
    return FindFontPreset(FName) >= 0;
}

void TQuickFont::SetHeight(float height) {
    // -16 becomes 16, and 0 becomes 1.
    Change(FParams.Height, Clamp(std::fabs(height), 1, 1000));
}

float TQuickFont::Size() const {
    return static_cast<float>(Height() / PixelsPerPoint);
}

void TQuickFont::SetSize(float points) {
    // 12 points make 16 pixels.
    SetHeight(static_cast<float>(Clamp(std::fabs(points * PixelsPerPoint), 1, 1000)));
}

void TQuickFont::SetColor(TColor color) {
    if (FColor == color) return;
    FColor = color;
    DoChange();
}

// The glyph object is not shared: `Changed` makes this font fetch its own. The name comes along,
// so a copy of a preset counts as that preset.
void TQuickFont::AssignFont(const TQuickFont& source) {
    FName = source.FName;
    FFileName = source.FFileName;
    FParams = source.FParams;
    XSpacing = source.XSpacing;
    YSpacing = source.YSpacing;
    MaxXSpacing = source.MaxXSpacing;
    YOffset = source.YOffset;
    Changed();
}

void TQuickFont::AssignWithColor(const TQuickFont& source) {
    // Set first, so that the one event from `AssignFont` finds the new colour in place.
    FColor = source.FColor;
    AssignFont(source);
}

void TQuickFont::Assign(TPersistent* source) {
    if (const auto* font = dynamic_cast<TQuickFont*>(source)) return AssignWithColor(*font);
    TPersistent::Assign(source);
}

void TQuickFont::AssignFromFont(const TSystemFontLook& font) {
    SetDefaults();
    SetName(font.Name);
    SetHeight(static_cast<float>(font.Height));
    if (font.Bold)
        SetWeight(1.0f / 3);
    else
        SetAspect(0.96f);
    if (font.Italic) SetItalic(0.5f);

    // A preset overwrites the height, weight, aspect and slant set above.
    if (const TStringView preset = PresetFor(font, Height()); !preset.empty()) {
        SetName(preset);
    } else {
        if (font.Name == u"Segoe UI") SetName(u"segoeui");
        if (Height() == 10) SetHeight(9);
        if (Height() == 12) SetHeight(13);
    }
    // Comes last because `SetDefaults` cleared the colour and presets do not bring one.
    SetColor(font.Color);
}

void TQuickFont::SyncWithFont(const TSystemFontLook& font) {
    // Once the copy has given this font a name, later calls can only fill in a missing colour.
    if (FName.empty())
        AssignFromFont(font);
    else if (FColor == NoFontColor)
        SetColor(font.Color);
}

void TQuickFont::Changed() {
    FDirty = true;
    DoChange();
}

// The library's font object

void TQuickFont::AcquireFont() const {
    // Must run before `FEpoch` is renewed, or an object of an earlier library would pass for a
    // current one and be released.
    ReleaseFontObject();
    FFontObject = AcquireFontObject(FFileName, FParams);
    FEpoch = FontLibraryEpoch();
    // Cleared even when no object came back, so a failed request is not repeated until a setting
    // or the epoch changes.
    FDirty = false;
}

void TQuickFont::ReleaseFontObject() const {
    if (FFontObject && FEpoch == FontLibraryEpoch()) FFontObject->Release();
    FFontObject = nullptr;
}

TFontObject* TQuickFont::FontObject() const {
    if (FDirty || FEpoch != FontLibraryEpoch()) AcquireFont();
    return FFontObject;
}

// The spacing travels with each job and is no part of the glyph object, so changing it needs no
// new one.
void TQuickFont::Render(TQFTextJob& job) const {
    job.XSpacing = XSpacing;
    job.YSpacing = YSpacing;
    job.MaxXSpacing = MaxXSpacing;
    if (TFontObject* font = FontObject()) return font->Render(&job);
    if (!(job.Flags & tfBoundsMask)) return;
    job.Right = job.Left;
    job.Bottom = job.Top;
}

// Measures

TQFMetrics TQuickFont::GetMetrics() const {
    TQFMetrics metrics;
    if (TFontObject* font = FontObject()) font->GetMetrics(&metrics);
    return metrics;
}

int TQuickFont::GetLineSpacing() const {
    return Round(GetLineHeight() * YSpacing);
}

int TQuickFont::GetCenterHeight() const {
    const TQFMetrics metrics = GetMetrics();
    // A base line at 15 and capitals of 11 give 30 - 11 - 1 = 18.
    return 2 * metrics.BaseLine - Round(metrics.TextHeight) - 1;
}

int TQuickFont::GetRowHeight(float factor) const {
    const double textHeight = GetTextHeight();
    const int capitals = Round(textHeight);
    // The lowest bit makes the surplus odd: capitals of 12 give 30 - 12 = 18, then 19, and a row
    // of 31.
    return capitals + ((Round(textHeight * 2.5 * factor) - capitals) | 1);
}

TRectD TQuickFont::Measure(const TString& text, TTextFlags flags) const {
    TQFTextJob job{.Right = EndlessRoom, .Bottom = EndlessRoom, .Text = text.c_str()};
    // Bounds are requested either way, by the caller's flag or by `tfLayoutBox`. Without the
    // library, `Render` then empties the rectangle instead of leaving it endless.
    job.Flags = (flags & ~PlacementFlags) | tfNoDraw | (flags & tfBoundsMask ? tfLeft : tfLayoutBox);
    Render(job);
    return {job.Left, job.Top, job.Right, job.Bottom};
}

TSize TQuickFont::MeasureText(const TString& text, TTextFlags flags) const {
    const TRectD bounds = Measure(text, flags);
    // Takes the right edge, not the width, so a gap before the ink counts too.
    return {CeilToInt(bounds.Right), Round(bounds.Bottom)};
}

TTextExtent TQuickFont::MeasureTextF(const TString& text, TTextFlags flags, bool fromOrigin) const {
    const TRectD bounds = Measure(text, flags);
    // Ink from 2 to 12 is 10 wide, or 12 from the origin.
    return {fromOrigin ? bounds.Right : bounds.Width(), bounds.Height()};
}

void TQuickFont::LayoutText(const TString& text, std::vector<TQFCharPos>& positions, TRectD& rect,
                            TTextFlags flags) const {
    // The extra entry is for the end of the text. The job keeps a bare pointer into this vector,
    // so it must have its full size before that is taken.
    positions.assign(text.size() + 1, {});
    TQFTextJob job{.Left = rect.Left, .Top = rect.Top, .Right = rect.Right, .Bottom = rect.Bottom};
    job.Text = text.c_str();
    job.Flags = flags | tfNoDraw | tfPositions;
    job.Positions = positions.data();
    Render(job);
    rect = {job.Left, job.Top, job.Right, job.Bottom};

    // The library stops at a zero; whatever follows one stands at the end of the text.
    const auto end = positions.begin() + std::char_traits<char16_t>::length(text.c_str());
    // For five units with a zero at index 2, entries 3 to 5 repeat entry 2.
    std::fill(end + 1, positions.end(), *end);
}

} // namespace kestrin
