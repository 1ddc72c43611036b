#pragma once

#include "base/ThreadBank.h"
#include "dsp/Smoothing.h"
#include "graphics/layered/windows/LayeredControl.h"

namespace kestrin {

/// A picture of what is being dragged. It trails the cursor, leans into the movement, dims where nothing takes the
/// drop, and flies off at the end, after which it frees itself. Main thread only.
class TDragThumbForm : public TThreadedLayeredControlEx {
public:
    /// Called at every tick in place of following the cursor; it may set the four members below.
    TDelegate<void(TDragThumbForm& thumb)> OnPosition;
    TPointD Target; ///< Of the centre, on the screen.
    TPointD Offset;
    float TargetScale = 0.5; ///< Half the size: 0.5 shows the picture as it is.
    float BaseAngle = 0;

    /// The cursor is over nothing that takes the drop.
    bool NoTarget = false;

    explicit TDragThumbForm(TComponent* owner);

    /// These show the picture with its top left corner at a screen point.
    bool StartWithGraphic(int x, int y, TGraphic& graphic);
    bool StartWithImageList(int x, int y, const TDIBmpList& images, int index);

    /// At the drop, before its outcome is known.
    void ScatterAway();
    /// After the drag: flies up when `dropped`, else tips over and falls.
    void Finish(bool dropped);

    double TotalTime() const { return FTotalTime; }
    float Angle() const { return FAngle; }

    void Show() override;

protected:
    void AnimTick() override;
    void PaintContent() override;
    bool AnimationDone() override;

private:
    bool Start(int x, int y);
    void FollowCursor();
    void PlaceAt(TPointD centre);
    void DrawThumb(const TRect& clip);
    void DrawBand(const TThreadBankSlot& slot);

    TDIB FPicture{8, 8};
    TThreadBankWork FBands;
    TSmoother FSmoother;
    TSmoothState FSmoothX, FSmoothY;
    TQuad FCorners{}; // In the window.
    TPointD FHalfSize;
    float FScale = 0.5, FAngle = 0, FTargetAngle = 0, FExactOpacity = 0;
    float FScaleEasing = 0, FAngleEasing = 0, FOpacityEasing = 0;
    double FTotalTime = 0;
    bool FFinishing = false;
};

} // namespace kestrin
