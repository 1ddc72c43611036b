#include "controls/core/RepeatTimer.h"

#include "base/windows/QuickTimer.h"

namespace kestrin {
namespace {

constinit TQuickTimer* Timer = nullptr;

bool StopIf(auto serves) {
    if (!Timer || !Timer->Enabled() || !serves(Timer->OnTimer)) return false;
    Timer->SetEnabled(false);
    return true;
}

} // namespace

void StartRepeatTimer(int intervalMs, TNotifyEvent handler) {
    if (!Timer) {
        Timer = Make<TQuickTimer>(nullptr).release();
        Timer->NoOverflow = true;
    }
    Timer->SetInterval(intervalMs);
    Timer->OnTimer = handler;
    Timer->SetEnabled(true);
}

bool StopRepeatTimer(TNotifyEvent handler) {
    return StopIf([&](TNotifyEvent running) { return running == handler; });
}

bool StopRepeatTimerOf(const void* client) {
    return StopIf([&](TNotifyEvent running) { return running.Data() == client; });
}

void StopAnyRepeatTimer() {
    if (Timer) Timer->SetEnabled(false);
}

void FreeRepeatTimer() {
    if (Timer) std::exchange(Timer, nullptr)->Free();
}

} // namespace kestrin
