#pragma once

#include "base/Delegate.h"

#include <memory>

namespace kestrin {

/// Brings a signal from any thread to the thread that made this object.
class IDoorbell {
public:
    virtual ~IDoorbell() = default;
    virtual bool Ring() = 0;
};

/// Calls a function at a steady rate on a thread of its own, until it is destroyed.
class IPulse {
public:
    virtual ~IPulse() = default;
};

// Both are null in the native build, whose clock is always manual.

std::unique_ptr<IDoorbell> MakeDoorbell(TDelegate<void()> answer);
std::unique_ptr<IPulse> MakePulse(int periodMs, TDelegate<void()> beat);

} // namespace kestrin
