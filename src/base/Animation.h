#pragma once

#include "base/Delegate.h"

class IAnimTimer;

namespace kestrin {

// The one clock that all animations run on. Its handlers are called on the main thread, inside whatever message loop
// is running, and may start and stop animations. Main thread only.

using TAnimHandler = TDelegate<void()>;

/// The services library's timer, acquired at the first call. Null without the library.
IAnimTimer* AcquireAnimTimer();

/// Adds a handler; with `runNow` a new one is also called at once. False when there is no clock.
bool StartAnimation(TAnimHandler handler, bool runNow = false);

/// These answer whether there was anything to remove.
bool StopAnimation(TAnimHandler handler);
bool StopAnimationsOf(const void* object);

/// The frames and the milliseconds that the running tick stands for.
int GetAnimTickCount();
int GetAnimTickMs();

/// What to multiply a value by at this tick so that it falls to 1 % in `timeMs`.
double AnimDecay(int timeMs);

/// The next tick's time is measured from now, so that a new animation does not start with a jump.
void ResetAnimClock();

int AnimPeriod();
void SetAnimPeriod(int milliseconds);

/// The user's "Smoothing factor"; 0 makes smoothed values jump.
int SmoothingFactor();
void SetSmoothingFactor(int factor);

/// The share of the way to its target that a smoothed value goes at each tick.
float SmoothingCoefficient();

/// The milliseconds that `frames` + 1 display frames take: positive when the compositor says so, and negated when it
/// is a guess from the refresh rate.
int GetAnimFramePeriod(int frames);

/// The same from given rates in Hz; a numerator of 0 means that there is no compositor.
int AnimFramePeriodFor(int frames, unsigned compositorNumerator, unsigned compositorDenominator, int displayRate);

/// Lets go of the timer, at shutdown.
void ReleaseAnimTimer();

} // namespace kestrin
