#pragma once

#include "controls/core/QuickCustomControl.h"
#include "controls/frames/BorderStyles.h"

namespace kestrin {

/// A windowed control with a classic border around its client area. Inside a paint root it has no such area, and the
/// subclass draws whatever frame it wants.
class TQuickBorderedControl : public TExtraQuickCustomControl {
public:
    explicit TQuickBorderedControl(TComponent* owner);

    TQuickBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TQuickBorderStyle style);

    /// How far the border's shades lie from the parent's colour.
    int BevelDepth() const { return FBevelDepth; }
    void SetBevelDepth(int depth);
    const TShadeColors& Shades() const { return FShades; }

    /// Where subclasses lay out their content.
    virtual TRect GetInnerClientRect() const { return GetClientRect(); }

    void Dispatch(TMessage& message) override;

private:
    int NonClientWidth() const;
    void PaintBorder(WPARAM updateRegion);

    TQuickBorderStyle FBorderStyle = bsNone;
    int FBevelDepth = 86;
    TShadeColors FShades;
};

/// 0, 1 or 2 line widths.
inline int BorderWidth(TQuickBorderStyle style) {
    return BorderExWidth(BorderStyleToEx(style));
}

} // namespace kestrin
