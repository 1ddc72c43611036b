/*
 * Runs all animations on one shared timer, which is acquired when first needed. The period is kept
 * here as well, so it can be set before the timer exists and is handed over on acquisition. Calls
 * that only stop, query or reset never acquire the timer; without one they do nothing or answer
 * with a default. Period and smoothing factor together determine the smoothing coefficient.
 */
#include "base/Animation.h"

#include "base/Numbers.h"
#include "base/ServicesLibrary.h"
#include "tembrel/TembrelTimer.h"

namespace kestrin {
namespace {

constexpr double LnOfOnePercent = -4.605170185988091;
constexpr double SmoothingMsPerStep = 1.07421875;

constinit IAnimTimer* Timer = nullptr;
constinit int Period = 16;
constinit int Smoothing = 128;
constinit float Coefficient = 1;

TTickRoutine ToRoutine(TAnimHandler handler) {
    return {handler.Code(), handler.Data()};
}

/// A period that comes out whole goes to the even number at or below it: 40 Hz counts as 24 ms.
int WholeMilliseconds(double period) {
    return Round(period - 0.49999999999999994);
}

} // namespace

IAnimTimer* AcquireAnimTimer() {
    decltype(&AcquireSharedAnimTimer) acquire;
    // After a failure `Timer` stays null, so the next call tries again.
    if (!Timer && ServicesLibrary().Bind(acquire, "AcquireSharedAnimTimer")) {
        Timer = acquire();
        if (Timer) Timer->SetPeriod(Period);
    }
    return Timer;
}

void ReleaseAnimTimer() {
    // The pointer is cleared before the release, so code that runs during it finds no timer.
    if (Timer) std::exchange(Timer, nullptr)->Release();
}

bool StartAnimation(TAnimHandler handler, bool runNow) {
    if (!handler || !AcquireAnimTimer()) return false;
    const TAddTickResult result = Timer->AddHandler(ToRoutine(handler));
    if (runNow && result != atAlreadyThere) handler();
    return result != atFailed;
}

bool StopAnimation(TAnimHandler handler) {
    return Timer && Timer->RemoveHandler(ToRoutine(handler));
}

bool StopAnimationsOf(const void* object) {
    return Timer && Timer->RemoveHandlersOf(object);
}

int GetAnimTickCount() {
    return Timer ? Timer->FrameCount() : 1;
}

int GetAnimTickMs() {
    return Timer ? Timer->TickMilliseconds() : Period;
}

double AnimDecay(int timeMs) {
    // The factors multiply to 0.01 over `timeMs`: with 16 ms ticks and 160 ms, each is about
    // 0.631, and ten of them leave 1 %. Times below 1 give 0, which also avoids dividing by zero.
    return timeMs < 1 ? 0 : std::exp(LnOfOnePercent * GetAnimTickMs() / timeMs);
}

void ResetAnimClock() {
    if (Timer) Timer->ResetClock();
}

int AnimPeriod() {
    return Period;
}

void SetAnimPeriod(int milliseconds) {
    Period = milliseconds;
    if (Timer) Timer->SetPeriod(milliseconds);
    // At the defaults 128 steps make 137.5 ms, so a 16 ms period leaves about 59 % of the distance
    // and the coefficient is about 0.41.
    const double remaining = Smoothing > 0 ? std::exp(LnOfOnePercent * Period / (Smoothing * SmoothingMsPerStep)) : 0;
    Coefficient = static_cast<float>(1 - remaining);
}

int SmoothingFactor() {
    return Smoothing;
}

void SetSmoothingFactor(int factor) {
    Smoothing = factor;
    SetAnimPeriod(Period);
}

float SmoothingCoefficient() {
    return Coefficient;
}

int AnimFramePeriodFor(int frames, unsigned compositorNumerator, unsigned compositorDenominator, int displayRate) {
    constexpr int ShortestFrame = 8, LongestFrame = 20, LowestRate = 50, HalvedRate = 120;
    const int count = frames + 1;
    if (compositorNumerator > 0) {
        // For one frame at 144 Hz this gives 6, which is doubled to 12 to reach the shortest
        // frame. A period of 0 must skip the loop, as doubling would never end it.
        int period = WholeMilliseconds(1000.0 * count * compositorDenominator / compositorNumerator);
        while (period > 0 && period < ShortestFrame * count) period *= 2;
        if (period > 0 && period <= LongestFrame * count) return period;
    }
    if (displayRate < LowestRate) displayRate = 60;
    while (displayRate >= HalvedRate) displayRate /= 2;
    return -WholeMilliseconds(1000.0 / displayRate * count);
}

} // namespace kestrin
