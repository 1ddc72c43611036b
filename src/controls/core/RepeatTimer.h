// The one timer that repeats an action while a button is held. It serves one handler at a time. Main thread only.
#pragma once

#include "base/Delegate.h"

namespace kestrin {

/// Replaces whatever is being repeated. A handler may call this to change its pace.
void StartRepeatTimer(int intervalMs, TNotifyEvent handler);

/// These stop the timer only if it serves that handler, or that object, and answer whether it did.
bool StopRepeatTimer(TNotifyEvent handler);
bool StopRepeatTimerOf(const void* client);

void StopAnyRepeatTimer();

/// At shutdown.
void FreeRepeatTimer();

} // namespace kestrin
