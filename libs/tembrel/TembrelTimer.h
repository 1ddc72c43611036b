#pragma once

#include "Export.h"

struct TTickRoutine {
    void (*Code)(void* data) = nullptr;
    void* Data = nullptr;

    bool operator==(const TTickRoutine&) const = default;
};

enum TAddTickResult : int { atFailed, atAdded, atAlreadyThere };

/// The clock of all animations in the process. Its thread runs only while somebody listens.
///
/// Handlers belong to the user-interface thread: they are added and removed there, and called there from inside any
/// message loop. Routines may come from any thread, and are called on the timer's own.
class IAnimTimer {
public:
    virtual int HandlerCount() = 0;

    /// The frames and the milliseconds that the running tick stands for.
    virtual int FrameCount() = 0;
    virtual int TickMilliseconds() = 0;

    virtual int Interval() = 0;
    virtual void SetPeriod(int milliseconds) = 0;
    virtual void Release() = 0;

    /// For tests: while the clock is manual, only `Advance` makes it tick.
    virtual void SetManual(bool manual) = 0;

    /// The next tick's time is measured from now.
    virtual void ResetClock() = 0;

    /// A handler may add and remove handlers; one that is removed is not called again.
    virtual TAddTickResult AddHandler(const TTickRoutine& handler) = 0;
    virtual bool RemoveHandler(const TTickRoutine& handler) = 0;
    virtual bool RemoveHandlersOf(const void* object) = 0;

    /// A routine must be brief and must not call the timer. Removing it waits for a running call.
    virtual TAddTickResult AddRoutine(const TTickRoutine& routine) = 0;
    virtual bool RemoveRoutine(const TTickRoutine& routine) = 0;
    virtual bool RemoveRoutinesOf(const void* data) = 0;

    /// One tick of that length for routines and handlers alike, on the calling thread.
    virtual void Advance(int milliseconds) = 0;

protected:
    ~IAnimTimer() = default;
};

/// Null when it cannot be made. Each call wants a `Release`.
KESTRIN_EXPORT IAnimTimer* AcquireSharedAnimTimer();
