#pragma once

#include "controls/core/QuickGraphicControl.h"

namespace kestrin {

enum TVectorBevelStyle {
    VB_Single, ///< Draws nothing.
    VB_OpaqueSingle,
    VB_Plain,
    VB_ShadowSplit_Up,
    VB_ShadowSplit_Down,
    VB_PlainRounded,
    VB_OpaqueDouble,
    VB_OpaqueDoubleRounded,
    VB_OpaqueSingleRounded,
    VB_PlainRoundedTop,
    VB_PlainRoundedBottom,
    VB_PlainRoundedGradient,
};

/// A separator, a frame or a plate behind other controls, in its `Color`. Clicks pass through it.
class TVectorBevel : public TQuickGraphicControl {
public:
    explicit TVectorBevel(TComponent* owner);

    TVectorBevelStyle Style() const { return FStyle; }
    void SetStyle(TVectorBevelStyle style);

    void Paint() override;

private:
    void PaintShadowSplit(TDIB& bitmap, int row) const;

    TVectorBevelStyle FStyle = VB_OpaqueSingle;
};

} // namespace kestrin
