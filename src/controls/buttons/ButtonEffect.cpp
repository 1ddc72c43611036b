// The level that a button fades in and out, the bounce of its arrow and the flash of its pad.
#include "base/Animation.h"
#include "controls/buttons/QuickBtn.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

constexpr int BounceMs = 650;
constexpr int FlashMs = 450;

/// False once nothing is left.
bool Decay(float& value, int timeMs) {
    if (value > 0) value *= static_cast<float>(AnimDecay(timeMs));
    if (value <= 1.0f / 4096) value = 0;
    return value > 0;
}

} // namespace

void TCustomQuickBtn::SetFXType(TFXType type) {
    FFXType = type;
    GlyphChanged();
    if (FDown) {
        FFXLevel = FullFXLevel;
        FFXTarget = true;
    }
    if (HighVisibilitySetting() && HighVisibility() == HV_Always) SetFXState(true);
}

void TCustomQuickBtn::SetHighVisibility(THighVisibilityMode mode) {
    TCustomSelector::SetHighVisibility(mode);
    if (HighVisibilitySetting() && mode == HV_Always) SetFXState(true);
}

void TCustomQuickBtn::ApplyArrowDefaults() {
    if (!FOptions.Has(tbDownArrow)) return;
    if (FFXType == FX_None) {
        SetFXType(FX_Color);
        FFXWhen = FX_OnOver;
        FFXAttack = 85;
        FFXRelease = 64;
    }
    FOptions.Exclude(tbOnOver);
}

bool TCustomQuickBtn::CanAnimate() const {
    if (IsLoading() || IsDestroying() || !Parent() || !Parent()->HandleAllocated() || FancyAnimations() < 1)
        return false;
    return FOptions.Has(tbHiddenAnim) || !IsNotShowing();
}

void TCustomQuickBtn::SetFXState(bool target, bool once) {
    if (FFXType == FX_None || (FFXOnce && target != FFXTarget)) return;
    const bool heldOn =
        HighVisibilitySetting() && (HighVisibility() == HV_Always || (FDown && HighVisibility() == HV_OnDown));
    FFXOnce = once;
    FFXTarget = target || (heldOn && !once);
    if (CanAnimate() && StartAnimation(Method<&TCustomQuickBtn::FXTick>(this), true)) return;

    if (std::exchange(FFXOnce, false)) FFXTarget = !FFXTarget;
    FFXLevel = FFXTarget ? FullFXLevel : 0;
    Invalidate();
}

void TCustomQuickBtn::SnapFX() {
    FFXLevel = FFXTarget ? FullFXLevel : 0;
    FXTick();
}

void TCustomQuickBtn::StartBounce() {
    if (FancyAnimations() >= 2 && StartAnimation(Method<&TCustomQuickBtn::FXTick>(this))) FBounce = 1;
}

void TCustomQuickBtn::StartFlash(float amount) {
    if (CanAnimate() && StartAnimation(Method<&TCustomQuickBtn::FXTick>(this))) FFlash = Clamp(amount, 0, 1);
}

/// False when the level has come to rest.
bool TCustomQuickBtn::StepFXLevel() {
    const int64_t step = int64_t{GetAnimTickMs()} * (FFXTarget ? FFXAttack : -FFXRelease);
    FFXLevel = static_cast<int>(ClampInt64(FFXLevel + step, 0, FullFXLevel));
    if (FFXLevel != (FFXTarget ? FullFXLevel : 0)) return true;

    const bool blinking = (FFXBlink == FX_BlinkOnPress && FDown) || (FFXBlink == FX_BlinkOnOver && FMouseInside);
    if (!blinking && !FFXOnce) return false;
    FFXTarget = !FFXTarget;
    FFXOnce = false;
    return true;
}

void TCustomQuickBtn::FXTick() {
    const bool fading = StepFXLevel(), bouncing = Decay(FBounce, BounceMs), flashing = Decay(FFlash, FlashMs);
    Invalidate();
    if (!fading && !bouncing && !flashing) StopAnimation(Method<&TCustomQuickBtn::FXTick>(this));
}

} // namespace kestrin
