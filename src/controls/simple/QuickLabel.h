#pragma once

#include "controls/core/QuickGraphicControl.h"
#include "controls/core/TextAlignment.h"

namespace kestrin {

/// The shape of the background.
enum TQuickLabelStyle { QL_Square, QL_Rounded, QL_RoundedTop, QL_RoundedBottom, QL_RoundedSubtle };

enum TQuickLabelOption {
    loAutoSize,
    loAutoWidth,
    loKeepInside,
    loVCenter,
    loVCenterUpper, ///< Centres the capitals.
    loWordWrap,
    loEndEllipsis,
    loPathEllipsis,
    loTransparent,
    loNoFlicker, ///< Without effect: a label never flickers.
    loNoClicks,
    loShowDisabled, ///< Engraved in the background.
    loNoMoveUp,     ///< Otherwise the text sits one pixel higher.
    loHCenter,      ///< Sets the alignment to `taCenter`.
};
using TQuickLabelOptions = TFlags<TQuickLabelOption>;

/// Shows its `Caption` in its quick font, in that font's colour. It sizes itself only once that font has a name.
class TQuickLabel : public TQuickGraphicControl {
public:
    explicit TQuickLabel(TComponent* owner);

    TQuickLabelStyle Style() const { return FStyle; }
    void SetStyle(TQuickLabelStyle style);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    /// Only kept: the options place the text vertically.
    TLabelLayout Layout() const { return FLayout; }
    void SetLayout(TLabelLayout layout);
    TQuickLabelOptions Options() const { return FOptions; }
    void SetOptions(TQuickLabelOptions options);

    void Paint() override;
    TRect GetRect_Outside() const override { return FTextBounds; }
    TRect GetRect_Opacity() const override;
    void Resize() override;
    void ChangeScale(int m, int d) override;
    void Loaded() override;
    void Dispatch(TMessage& message) override;

private:
    bool SizesItself() const { return FOptions.HasAny({loAutoSize, loAutoWidth}); }
    TTextFlags TextFlags() const;
    TRectD TextRect() const;
    TRect MeasureTextBounds() const;
    void UpdateTextBounds();
    void FitToText();
    void PaintBackground(TDIB& bitmap) const;

    TQuickLabelStyle FStyle = QL_Square;
    TAlignment FAlignment = taLeftJustify;
    TLabelLayout FLayout = tlTop;
    TQuickLabelOptions FOptions = loAutoSize;
    TRect FTextBounds;
    bool FScaling = false;
};

} // namespace kestrin
