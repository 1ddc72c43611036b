#pragma once

#include "controls/core/QuickGraphicControl.h"
#include "controls/frames/BorderStyles.h"

namespace kestrin {

/// A surface that its owner paints.
class TQuickPaintBox : public TQuickGraphicControl {
public:
    /// Draw into `DIB()`.
    TNotifyEvent OnPaint;

    explicit TQuickPaintBox(TComponent* owner);

    /// Only keeps room round the box, for a border that the owner draws.
    TQuickBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TQuickBorderStyle style);

    void Paint() override { OnPaint(this); }
    TRect GetRect_Outside() const override;
    TRect GetRect_Opacity() const override;
    void ChangeScale(int m, int d) override;

private:
    int MeasureBorder() const;
    void UpdateBorderMargin();

    TQuickBorderStyle FBorderStyle = bsNone;
    int FBorderMargin = 0;
};

} // namespace kestrin
