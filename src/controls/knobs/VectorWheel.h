#pragma once

#include "controls/knobs/BaseVectorWheel.h"
#include "controls/knobs/KnobStyle.h"

namespace kestrin {

enum TKnobColorIndex { kcFill, kcFillPressed, kcGear, kcCap, kcCapPressed };

/// The rotary knob. It is meant to be square.
///
///     knob->SetStyle({.RailStyle = VWR_Line, .CapStyle = VWC_Chrome, .PointerStyle = VWP_ShortLine});
class TVectorWheel : public TBaseVectorWheel {
public:
    /// These two are asked at each painting.
    TOnAdjustParams_VectorWheel OnAdjustParams;
    TOnGhostVectorCircle OnGhostVectorCircle;

    explicit TVectorWheel(TComponent* owner);

    const TKnobStyle& Style() const { return FStyle; }
    void SetStyle(const TKnobStyle& style);
    void SetGearStyle(TVectorWheelGearStyle style);
    /// Leaves a gap of that share of the circle, centred at the bottom.
    void SetAngleSpan(float gap);
    void SetColorByIndex(TKnobColorIndex index, TColor color);
    /// The cap's colour. Setting it colours rail, gear and cap alike.
    TColor Color() const { return FStyle.CapColor; }
    void SetColor(TColor color);
    /// The outline of gear and cap, which otherwise follows the rail's colour or the parent's.
    void SetRailShade(TColor color);

    /// Counted between pixel centres, as mouse positions are.
    TPointF GetCenter() const;

    void SetRailColor(TColor color) override;
    int GetPauseMarkLevel() const override { return PauseMarkLevel(FStyle.HasPauseMarks()); }
    void RandomizeStyle() override;
    void UpdateGeometry() override;
    TRect GetRect_Outside() const override { return FOutsideRect; }
    void Paint() override;
    void ChangeScale(int m, int d) override;
    void Dispatch(TMessage& message) override;

protected:
    std::optional<TValueJump> ValueAtPoint(int x, int y) const override;
    int IncrementAt(int pos) override;
    void FollowParentColor() override;

private:
    TKnobScene Scene();
    bool HitsDisc(TPoint point) const;

    TKnobStyle FStyle;
    TColor FRailShade;
    TRect FOutsideRect;
};

} // namespace kestrin
