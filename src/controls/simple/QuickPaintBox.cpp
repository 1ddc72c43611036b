/*
 * Keeps a margin round the box as wide as its border style asks, and counts it in the outside and
 * opaque areas.
 */
#include "controls/simple/QuickPaintBox.h"

#include "controls/core/BorderedControl.h"

namespace kestrin {

TQuickPaintBox::TQuickPaintBox(TComponent* owner) : TQuickGraphicControl(owner) {
    SetNoFlicker(true);
    SetSize(64, 64);
}

void TQuickPaintBox::SetBorderStyle(TQuickBorderStyle style) {
    FBorderStyle = style;
    UpdateBorderMargin();
}

TRect TQuickPaintBox::GetRect_Outside() const {
    return GetLocalRect(*this).Inflated(FBorderMargin);
}

TRect TQuickPaintBox::GetRect_Opacity() const {
    const TRect inner = TQuickGraphicControl::GetRect_Opacity();
    // Inflating an empty area would report an opaque strip where there is none.
    return inner.IsEmpty() ? inner : inner.Inflated(MeasureBorder());
}

void TQuickPaintBox::ChangeScale(int m, int d) {
    TQuickGraphicControl::ChangeScale(m, d);
    // The margin is measured from the metrics' line width, so it is worked out again after
    // scaling.
    UpdateBorderMargin();
}

int TQuickPaintBox::MeasureBorder() const {
    return BorderWidth(FBorderStyle) * Metrics().ThinLineWidth();
}

void TQuickPaintBox::UpdateBorderMargin() {
    if (FBorderMargin != MeasureBorder()) ChangeOutside([this] { FBorderMargin = MeasureBorder(); });
}

} // namespace kestrin
