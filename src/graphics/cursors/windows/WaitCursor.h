// Showing that the program is busy. All of these nest. Main thread only.
#pragma once

#include "graphics/layered/windows/LayeredControl.h"

namespace kestrin {

/// The wait cursor, or at the highest animation level the arrow with the waiting animation.
void BeginWaitCursor();
void EndWaitCursor();
/// How many begins are open.
int WaitCursorDepth();

class [[nodiscard]] TWaitCursor {
public:
    TWaitCursor() { BeginWaitCursor(); }
    ~TWaitCursor() { EndWaitCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

/// Dots that circle beside the cursor, on a thread of their own.
class TWaitAnimForm : public TThreadedLayeredControl {
public:
    explicit TWaitAnimForm(TComponent* owner);

    int TickCount() const { return FTicks; }
    void Show() override;

protected:
    void AnimTick() override;

private:
    const int FSize;
    const float FDotRadius;
    std::atomic<int> FTicks = 0;
};

/// Shows nothing while another plug-in or program is showing the same animation.
void BeginWaitAnimation();
void EndWaitAnimation();
/// Null while there is none.
TWaitAnimForm* WaitAnimForm();

bool IsOwnProcessForeground();

/// Ends every wait, at shutdown.
void DoneWaitCursor();

} // namespace kestrin
