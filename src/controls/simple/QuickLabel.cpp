/*
 * Draws a caption over an optional background and keeps two areas in step with it: the control's
 * own bounds, and FTextBounds, which is reported as the outside area because text can reach past
 * the control. Changes of caption, font, options, alignment or scale lead to FitToText, which
 * resizes a self-sizing label and then measures the text again. Painting and measuring share
 * TextRect and TextFlags, so both must change together.
 */
#include "controls/simple/QuickLabel.h"

#include "controls/core/ControlRoutines.h"

namespace kestrin {
namespace {

constexpr double Unlimited = 1 << 20;
constexpr int TextOpacity = 272;

} // namespace

TQuickLabel::TQuickLabel(TComponent* owner) : TQuickGraphicControl(owner) {
    SetNoFlicker(true);
    Canvas()->FreeUnusedResources();
    NeedQuickFont();
    SetSize(64, 16);
    UpdateTextBounds();
}

void TQuickLabel::SetStyle(TQuickLabelStyle style) {
    if (style != FStyle) ChangeOutside([&] { FStyle = style; });
}

void TQuickLabel::SetAlignment(TAlignment alignment) {
    // SetOptions refits the label, and with loHCenter on it puts the alignment back to taCenter.
    if (std::exchange(FAlignment, alignment) != alignment) SetOptions(FOptions);
}

void TQuickLabel::SetLayout(TLabelLayout layout) {
    if (std::exchange(FLayout, layout) != layout) Invalidate();
}

void TQuickLabel::SetOptions(TQuickLabelOptions options) {
    FOptions = options;
    SetTransparent(options.Has(loTransparent));
    SetSolid(!options.Has(loNoClicks));
    if (options.Has(loHCenter)) FAlignment = taCenter;
    Invalidate();
    FitToText();
}

TTextFlags TQuickLabel::TextFlags() const {
    TTextFlags flags = tfLiteral | TextFlagsFor(FAlignment);
    if (FOptions.Has(loWordWrap)) flags |= tfWordWrap;
    if (FOptions.Has(loEndEllipsis)) flags |= tfEndEllipsis;
    if (FOptions.Has(loPathEllipsis)) flags |= tfMiddleEllipsis;
    if (FOptions.Has(loKeepInside) && FAlignment != taCenter) flags |= tfKeepInside;
    // loVCenterUpper wins when both centring options are set.
    return flags | (FOptions.Has(loVCenterUpper) ? tfVCenterCapitals : FOptions.Has(loVCenter) ? tfVCenter : tfTop);
}

TRectD TQuickLabel::TextRect() const {
    TRectD rect = ToRectD(GetLocalRect(*this));
    // A self-sizing label leaves open the side towards which its text runs, so the present width
    // does not limit the line.
    if (SizesItself() && FAlignment == taLeftJustify) rect.Right = Unlimited;
    if (SizesItself() && FAlignment == taRightJustify) rect.Left = -Unlimited;
    // The engraved copy is drawn one pixel lower, and this leaves it that row.
    if (FOptions.Has(loShowDisabled)) rect.Bottom -= 1;
    if (!FOptions.Has(loNoMoveUp)) rect.Top -= 1;
    return rect;
}

TRect TQuickLabel::MeasureTextBounds() const {
    const TRect local = GetLocalRect(*this);
    if (!SizesItself() || Caption().empty()) return local.Inflated(1, 0);

    // In the very rectangle that the text is drawn in, so that none of it is cut off.
    TRectD box = TextRect();
    std::vector<TQFCharPos> positions;
    const TTextFlags bounds = FOptions.Has(loAutoSize) ? tfLayoutBox | tfInkBox : tfInkBox;
    QuickFont()->LayoutText(Caption(), positions, box, TextFlags() | tfNoDraw | bounds);
    const int engraving = FOptions.Has(loShowDisabled);
    // Rounding goes outwards to include partly covered pixels: a box from -0.3 to 40.2 becomes -1
    // to 41, or 42 with the engraved copy.
    const TRect text{FloorToInt(box.Left), FloorToInt(box.Top), CeilToInt(box.Right) + engraving,
                     CeilToInt(box.Bottom) + engraving};
    // An opaque label also paints its background, so its whole area counts even where the text is
    // smaller.
    return Transparent() ? text : text.United(local);
}

void TQuickLabel::UpdateTextBounds() {
    if (const TRect bounds = MeasureTextBounds(); bounds != FTextBounds) ChangeOutside([&] { FTextBounds = bounds; });
}

void TQuickLabel::FitToText() {
    // Nothing is fitted in these states; Loaded and ChangeScale call this again once they are
    // over.
    if (IsLoading() || FScaling) return;
    if (SizesItself() && !QuickFont()->Name().empty()) {
        TSize size =
            QuickFont()->MeasureText(Caption(), tfLiteral | tfLayoutBox | tfInkBox | (TextFlags() & tfKeepInside));
        size.Height = FOptions.Has(loAutoSize) ? size.Height + FOptions.Has(loShowDisabled) : Height();
        const int growth = size.Width - Width();
        // The aligned edge or the middle stays in place: when the width grows from 60 to 80, a
        // right-aligned label moves left by 20 and a centred one by 10.
        const int shift = FAlignment == taRightJustify ? growth : FAlignment == taCenter ? growth / 2 : 0;
        const TWeak<TControl> alive(this);
        SetBoundsKeepAnchors(*this, Left() - shift, Top(), size.Width, size.Height);
        if (!alive) return;
    }
    // Needed even when the size stays the same, since a new text can have other ink bounds.
    UpdateTextBounds();
}

void TQuickLabel::PaintBackground(TDIB& bitmap) const {
    const TRect r = GetLocalRect(*this);
    if (FStyle == QL_Square) return bitmap.FillRect(r, ToARGB(Color()));
    const int radius = (FStyle == QL_RoundedSubtle ? 2 : 4) * Metrics().LineWidth();
    const TRoundCorners corners = FStyle == QL_RoundedTop      ? TopCorners
                                  : FStyle == QL_RoundedBottom ? BottomCorners
                                                               : AllCorners;
    bitmap.FillRoundRect(r, radius, ToARGB(Color()), FullOpacity, corners);
}

void TQuickLabel::Paint() {
    if (!DIB()) return;
    if (!Transparent()) PaintBackground(*DIB());

    TColor ink = QuickFont()->Color() == NoFontColor ? Font().Color() : QuickFont()->Color();
    if (FOptions.Has(loShowDisabled)) {
        TColor light;
        GetShadeColors(Color(), ink, light, 86, 60);
        // The light copy goes first so that the ink lies on top of it.
        DIB()->DrawTextF(*QuickFont(), Caption(), TextRect().Moved(2.0 / 3, 1), TextFlags(), ToARGB(light));
    }
    DIB()->DrawTextF(*QuickFont(), Caption(), TextRect(), TextFlags(), ToARGB(ink), TextOpacity);
}

TRect TQuickLabel::GetRect_Opacity() const {
    // Rounded shapes leave corners uncovered, so they report no opaque area.
    return FStyle == QL_Square ? TQuickGraphicControl::GetRect_Opacity() : TRect{};
}

void TQuickLabel::Resize() {
    const TWeak<TControl> alive(this);
    TQuickGraphicControl::Resize();
    if (alive) UpdateTextBounds();
}

void TQuickLabel::ChangeScale(int m, int d) {
    {
        // The flag holds back FitToText while the base class rescales. The inner block resets it,
        // even on an exception, before the call below, which would otherwise return at once.
        FScaling = true;
        const TFinally done = [this] { FScaling = false; };
        TQuickGraphicControl::ChangeScale(m, d);
    }
    FitToText();
}

void TQuickLabel::Loaded() {
    TQuickGraphicControl::Loaded();
    FitToText();
}

void TQuickLabel::Dispatch(TMessage& message) {
    // These two messages end here and are not passed on to the base class.
    if (message.Msg != CM_TEXTCHANGED && message.Msg != CM_FONTCHANGED) return TQuickGraphicControl::Dispatch(message);
    Invalidate();
    FitToText();
}

} // namespace kestrin
