// The colours and widths of a vector frame, worked out before anything is drawn.
#pragma once

#include "controls/frames/BtnFrames.h"

#include <optional>

namespace kestrin {

/// Shades grow with the luminance of their colour, so that a dark face is as softly modelled as a light one.
float ShadeFactor(TABGR color);

struct TFrameBorder {
    TABGR Color;
    std::optional<TABGR> TopColor; ///< Makes it a gradient.
    TABGR Base;                    ///< The colour of which the border is a shade.
    float Reach = 0;               ///< How far its shadow or outer line extends beyond the rim.
    float Shadow = 0;              ///< How far the shadow is dropped.
};

/// From the outside in, a frame has a border, a rim and a fill. Rim and fill are shades of the face.
struct TFrameLook {
    explicit TFrameLook(const TBtnFrameShape& shape);

    bool Visible = true;
    TABGR Face;
    float Factor = 0; ///< What shades are multiplied by.
    float Inset = 0;  ///< The room of the border.
    float RimWidth = 0;
    float RimTop = 0; ///< The rim's shades, in channel values.
    float RimBottom = 0;
    float FillShade = 0; ///< The middle of the fill's ramp, before `Factor`.
    std::optional<TFrameBorder> Border;

private:
    void ChoosePad(const TBtnFrameShape& shape);
    void ChooseOutline(const TBtnFrameShape& shape);
    void ChooseShades(const TBtnFrameShape& shape);
    void ChooseBorder(const TBtnFrameShape& shape);
    void SetRim(double top, double bottom);

    // The border is at least this much darker, in 256ths, than the background and than the face.
    int FBackContrast = 60;
    int FFaceContrast = 60;
};

} // namespace kestrin
