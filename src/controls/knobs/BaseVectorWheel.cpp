/*
 * Edits of the ruler lead to RulerChanged, which, if the options ask for it, snaps ticks to whole
 * values and hands those to SetPauses, where the geometry is worked out again. Changes of options,
 * size or parent colour reach derived classes through the virtual FollowParentColor and
 * UpdateGeometry. WheelScene gathers the resulting state in one struct for painting and measuring.
 */
#include "controls/knobs/BaseVectorWheel.h"

#include "controls/core/ControlRoutines.h"

namespace kestrin {

TBaseVectorWheel::TBaseVectorWheel(TComponent* owner) : TCustomWheel(owner) {
    SetQuickFlag(qfKeepDC, true);
    SetTransparent(true);
}

void TBaseVectorWheel::SetVectorOptions(TVectorWheelOptions options) {
    FVectorOptions = options;
    if (Parent()) FollowParentColor();
    UpdateGeometry();
    Invalidate();
}

void TBaseVectorWheel::SetRailColor(TColor color) {
    FRailColor = color;
    Invalidate();
}

void TBaseVectorWheel::SetRailRingColor(TColor color) {
    FRailRingColor = color;
    Invalidate();
}

void TBaseVectorWheel::SetRulerDivisions(int big, int small) {
    FRulerBigSteps = big;
    FRulerSmallSteps = small;
    BuildRuler(big, small);
}

// Leaves the stored division counts alone, so a later Loaded replaces this ruler by the even one.
void TBaseVectorWheel::BuildRuler(int big, int small, TRulerShape shape) {
    FRuler = MakeRuler(big, small, shape);
    RulerChanged();
}

void TBaseVectorWheel::AddRulerStep(int value, float level) {
    PutRulerStep(FRuler, {float(Range().PositionOf(value)), level});
    RulerChanged();
}

void TBaseVectorWheel::AddRulerSteps(const std::vector<int>& values, float level) {
    FRuler.clear();
    // Ticks are appended as they come, so the values must be ascending to keep the ruler in order.
    for (const int value : values) FRuler.push_back({float(Range().PositionOf(value)), level});
    RulerChanged();
}

void TBaseVectorWheel::PausesFromRuler(float threshold) {
    SetPauses(SnapRulerToValues(FRuler, Range(), threshold));
}

void TBaseVectorWheel::RulerChanged() {
    constexpr float BigTicks = 0, AllTicks = 1000;
    // Big ticks have negative levels, so a threshold of 0 takes just them, while 1000 also lets in
    // small ticks, whose level from MakeRuler is at most 1.
    if (Options().HasAny({wwRulerPauses, wwRulerPauses_Small}))
        PausesFromRuler(Options().Has(wwRulerPauses_Small) ? AllTicks : BigTicks);
    Invalidate();
}

void TBaseVectorWheel::SetPauses(std::vector<int> values) {
    TCustomWheel::SetPauses(std::move(values));
    UpdateGeometry();
}

void TBaseVectorWheel::SetPressed(bool pressed) {
    if (pressed != Pressed()) Invalidate();
    TCustomWheel::SetPressed(pressed);
}

void TBaseVectorWheel::Resize() {
    UpdateGeometry();
    TCustomWheel::Resize();
}

void TBaseVectorWheel::Loaded() {
    TCustomWheel::Loaded();
    FollowParentColor();
    UpdateGeometry();
    // Comes after the base class has loaded, because snapping ticks to pauses needs the final
    // range.
    BuildRuler(FRulerBigSteps, FRulerSmallSteps);
}

void TBaseVectorWheel::Dispatch(TMessage& message) {
    // Handling a message can destroy the control, so its members are touched afterwards only if
    // the weak reference still holds.
    const TWeak<TControl> alive(this);
    TCustomWheel::Dispatch(message);
    if (alive && message.Msg == CM_PARENTCOLORCHANGED) FollowParentColor();
}

void TBaseVectorWheel::FollowParentColor() {
    if (FVectorOptions.Has(vwAutoRailColor)) SetRailColor(ColorAddLuma(GetParentBackColor(*this), -8));
}

TWheelScene TBaseVectorWheel::WheelScene() const {
    TWheelScene scene{.Width = Width(),
                      .Height = Height(),
                      .Metrics = Metrics(),
                      .Options = Options(),
                      .VectorOptions = FVectorOptions,
                      .RailColor = FRailColor,
                      .RailRingColor = FRailRingColor,
                      .Ruler = FRuler,
                      .HasRange = FMin < FMax,
                      .SmoothPos = FSmoothPos,
                      .ValuePos = float(GetPosition()),
                      .FXLevel = FXLevel(),
                      .Pressed = Pressed(),
                      .FineMode = FFineMode,
                      .OnPause = IsOnPause()};
    for (const int pause : Pauses()) scene.Pauses.push_back(float(Range().PositionOf(pause)));
    return scene;
}

} // namespace kestrin
