#pragma once

#include "controls/knobs/CustomWheel.h"
#include "controls/knobs/WheelScene.h"

namespace kestrin {

/// What the drawn knob and slider share: a ruler, whose ticks can be pauses, and the colours of the rail.
class TBaseVectorWheel : public TCustomWheel {
public:
    explicit TBaseVectorWheel(TComponent* owner);

    TVectorWheelOptions VectorOptions() const { return FVectorOptions; }
    void SetVectorOptions(TVectorWheelOptions options);
    TColor RailColor() const { return FRailColor; }
    virtual void SetRailColor(TColor color);
    TColor RailRingColor() const { return FRailRingColor; }
    virtual void SetRailRingColor(TColor color);

    /// The even ruler, which is built when one of these is set and when the control has loaded: at first 8 by 4.
    int RulerBigSteps() const { return FRulerBigSteps; }
    int RulerSmallSteps() const { return FRulerSmallSteps; }
    void SetRulerBigSteps(int count) { SetRulerDivisions(count, FRulerSmallSteps); }
    void SetRulerSmallSteps(int count) { SetRulerDivisions(FRulerBigSteps, count); }
    void SetRulerDivisions(int big, int small);

    const TRuler& Ruler() const { return FRuler; }
    void BuildRuler(int big, int small, TRulerShape shape = rsEven);
    /// Adds a tick at a value, or replaces the one there. A negative level is a big tick.
    void AddRulerStep(int value, float level);
    /// Replaces the whole ruler by ticks at these values.
    void AddRulerSteps(const std::vector<int>& values, float level);
    /// Makes pauses of the ticks whose level is below the threshold.
    void PausesFromRuler(float threshold);

    /// Gives the control a look of chance.
    virtual void RandomizeStyle() = 0;
    /// Works out again where the parts lie and how far they reach.
    virtual void UpdateGeometry() {}

    void SetPauses(std::vector<int> values) override;
    void Resize() override;
    void Loaded() override;
    void Dispatch(TMessage& message) override;

protected:
    virtual void RulerChanged();
    /// Works out the colours that follow the parent's background.
    virtual void FollowParentColor();
    void SetPressed(bool pressed) override;

    /// The control as it is now, for its painter.
    TWheelScene WheelScene() const;
    int PauseMarkLevel(bool styleHasMarks) const { return !styleHasMarks || Pauses().empty() ? 0 : FFineMode ? 1 : 2; }

    TVectorWheelOptions FVectorOptions;

private:
    int FRulerBigSteps = 8;
    int FRulerSmallSteps = 4;
    TRuler FRuler;
    TColor FRailColor;
    TColor FRailRingColor = clNone;
};

} // namespace kestrin
