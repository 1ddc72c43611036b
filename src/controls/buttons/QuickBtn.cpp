// A button's life, its settings and its down state.
#include "controls/buttons/QuickBtn.h"

#include "graphics/bitmap/DIBmp.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {

// `FCells` can be computed from `FOptions` because that is declared earlier and already has its
// defaults. The maximum of 1 limits the value to up and down.
TCustomQuickBtn::TCustomQuickBtn(TComponent* owner) : TCustomSelector(owner), FCells(TGlyphCells::From(FOptions)) {
    NeedQuickFont();
    SetNoFlicker(true);
    ControlStyle().Exclude({csClickEvents, csDoubleClicks});
    SetBounds(0, 0, 32, 32);
    SetMax(1);
    SetDefaultValue(0);
    ColorChanged();
}

// Defined here because the header only declares `TDIBmp`, which `FOwnGlyph` owns.
TCustomQuickBtn::~TCustomQuickBtn() = default;

// The caption comes last because `OnGetText` may free the button, after which no member may be
// touched.
void TCustomQuickBtn::Loaded() {
    TCustomSelector::Loaded();
    ShareSourceGlyph();
    ApplyArrowDefaults();
    Canvas()->FreeUnusedResources();
    if (IsVectorStyle(FStyle)) ReleaseGlyph();
    ShrinkToGlyph();
    FetchCaption();
}

void TCustomQuickBtn::ChangeScale(int m, int d) {
    TCustomSelector::ChangeScale(m, d);
    if (m == d) return;
    // A spacing of 2 scaled by 144 / 96 becomes 3.
    FSpacing = SaturateToInt(MulDiv64(FSpacing, m, d));
    if (TDIBmpList* list = BmpList()) {
        list->SetDPI(Metrics().PPI());
        SetBmpList(list);
    } else if (FOwnGlyph) {
        FOwnGlyph->SetDPI(Metrics().PPI());
    }
}

// Settings

void TCustomQuickBtn::SetOptions(TTransBtnOptions options) {
    // The new options are stored first, since `UpdateTransparency` reads the field. The exclusive
    // or leaves just the options that differ.
    const TTransBtnOptions changed = std::exchange(FOptions, options) ^ options;
    if (changed.Has(tbTransparent)) UpdateTransparency();
    if (changed.HasAny({tbHasDownGlyph, tbHasDisabledGlyph, tbHasOnOverGlyph})) FCells = TGlyphCells::From(options);
    if (!changed.IsEmpty()) Invalidate();
}

void TCustomQuickBtn::SetStyle(TBtnFrameStyle style) {
    // Must precede `UpdateTransparency`, which looks at the style.
    FStyle = style;
    UpdateTransparency();
    SetQuickFlag(qfKeepDC, IsVectorStyle(style));
    Invalidate();
}

void TCustomQuickBtn::UpdateTransparency() {
    SetTransparent(FOptions.Has(tbTransparent) || FStyle == FS_Transparent || FStyle == FS_VectorTransparent);
    InvalidateParentPaintList(*this);
}

void TCustomQuickBtn::SetBorderStyle(TQuickBorderStyle style) {
    if (style != bsUnknown) SetBorderStyleEx(BorderStyleToEx(style));
}

// Vector frames count their border in line widths, so a width of 2 takes 4 pixels where a line is
// 2 wide. Bitmap frames count in pixels.
int TCustomQuickBtn::BorderPixelWidth() const {
    if (!FOptions.Has(tbBorder)) return 0;
    return BorderExWidth(FBorderStyleEx) * (IsVectorStyle(FStyle) ? Metrics().LineWidth() : 1);
}

void TCustomQuickBtn::ColorChanged() {
    FShades.Init(Color(), 86);
}

int TCustomQuickBtn::MeasureCaption() const {
    return QuickFont()->MeasureText(Caption(), tfLeft).Width;
}

// The down state

void TCustomQuickBtn::SetDown(bool down) {
    if (down == FDown) return;
    FDown = down;
    if (down && FOptions.Has(tbDownArrow)) StartBounce();

    const bool highlighted = HighVisibilitySetting() && HighVisibility() != HV_Off;
    // An effect meant for hovering also follows the press when high visibility is on, both in the
    // settings and for this button.
    if (FFXType != FX_None && (FFXWhen == FX_OnPress || highlighted)) {
        if (!down) FFXLevel = FullFXLevel; // Even the shortest press fades from full.
        SetFXState(down);
    }
    Invalidate();
}

// The setter is virtual and may reach `OnGetText`, whose handler may free the button, hence the
// check before `Click`.
void TCustomQuickBtn::SetDownEx(bool down, bool notify) {
    if (down == FDown) return;
    const TWeak<TCustomQuickBtn> alive(this);
    SetDown(down);
    if (alive && notify) Click();
}

void TCustomQuickBtn::ReleaseAtOnce() {
    // Has to be read before `SetDown`, which may set the level to full. A button caught in
    // mid-fade is left to fade out; otherwise the effect is cut to 0.
    const bool fading = FFXLevel > 0 && FFXLevel < FullFXLevel;
    const TWeak<TCustomQuickBtn> alive(this);
    FDownBeforePress.reset();
    SetDown(false);
    if (!alive || fading) return;
    FFXTarget = false;
    FFXLevel = 0;
    SetFXType(FFXType);
}

// An unchanged value returns early, so the handler is not asked again for the same state.
void TCustomQuickBtn::MirrorValue() {
    if (FValue == int{FDown}) return;
    FValue = FDown;
    FetchCaption();
}

void TCustomQuickBtn::FetchCaption() {
    if (!OnGetText) return;
    const TWeak<TCustomQuickBtn> alive(this);
    // The handler edits a local copy, which stays valid even if it frees the button.
    TString text = Caption();
    OnGetText(this, FValue, text);
    if (alive) SetCaption(text);
}

// The base class leaves the value alone, so it is mirrored here, after `FDown` has changed.
void TQuickBtn::SetDown(bool down) {
    TCustomQuickBtn::SetDown(down);
    MirrorValue();
}

} // namespace kestrin
