#pragma once

#include "controls/core/QuickCustomControl.h"
#include "controls/forms/CaptionStyle.h"

#include <optional>

namespace kestrin {

enum TNewCaptionOption { NC_NoTextAnim };
using TNewCaptionOptions = TFlags<TNewCaptionOption>;

/// The caption bar of the form that owns it: it shows the form's text, follows its activation, and moves it.
class TNewCaption : public TQuickCustomControl {
public:
    bool EasyMove = true; ///< Dragging the bar moves the form.
    TNewCaptionOptions Options;
    int TextRightGap = 0;
    TNotifyEvent OnPaint;

    explicit TNewCaption(TComponent* owner);

    TNewCaptionStyle Style() const { return FStyle; }
    void SetStyle(TNewCaptionStyle style);

    TColor ActiveColor() const { return FActiveColor; }
    void SetActiveColor(TColor color) { ChangeColor(FActiveColor, color); }
    TColor InactiveColor() const { return FInactiveColor; }
    void SetInactiveColor(TColor color) { ChangeColor(FInactiveColor, color); }
    TColor TextActiveColor() const { return FTextActiveColor; }
    void SetTextActiveColor(TColor color) { ChangeColor(FTextActiveColor, color); }
    TColor TextInactiveColor() const { return FTextInactiveColor; }
    void SetTextInactiveColor(TColor color) { ChangeColor(FTextInactiveColor, color); }

    int TextLeft() const { return FTextLeft; }
    void SetTextLeft(int left);
    int TextTop() const { return FTextTop; }
    void SetTextTop(int top);

    /// From 0, inactive, to 1.
    float ActiveLevel() const { return FActiveLevel; }
    void SetActiveLevel(float level);
    void UpdateColors();

    void Paint() override;
    void Dispatch(TMessage& message) override;
    void Loaded() override;
    bool CanFocus() const override { return false; }
    void ChangeScale(int m, int d) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DblClick() override;
    void DoGesture(const TGestureEventInfo& info, bool& handled) override;

private:
    void ChangeColor(TColor& field, TColor color);
    TRectD TextRect() const;
    void DragForm(TPoint pointer);

    TNewCaptionStyle FStyle = CS_Normal;
    TColor FActiveColor = clActiveCaption;
    TColor FInactiveColor = clInactiveCaption;
    TColor FTextActiveColor = clCaptionText;
    TColor FTextInactiveColor = clInactiveCaptionText;
    int FTextLeft = 20;
    int FTextTop = 0;
    float FActiveLevel = 0;
    std::optional<TPoint> FDragStart;
    bool FDragging = false;
};

} // namespace kestrin
