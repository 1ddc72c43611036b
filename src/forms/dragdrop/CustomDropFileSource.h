#pragma once

#include "base/Component.h"
#include "forms/dragdrop/DroppedFiles.h"

namespace kestrin {

enum TDragResult { drDropCopy, drDropMove, drDropLink, drCancel, drOutMemory, drUnknown };

/// Drags files out to other windows and programs. Main thread only.
class TCustomDropFileSource : public TComponent {
public:
    std::vector<TString> Files;
    TDragTypes DragTypes{dtCopy};

    /// At every move, with the DROPEFFECT_ flag that the window under the pointer offers.
    TDelegate<void(TObject* sender, DWORD effect, bool& useDefaultCursors)> OnFeedback;
    /// The button is released and the target is about to take the files: the last moment to write them.
    /// Clearing `continueDrop` cancels.
    TDelegate<void(TObject* sender, TDragType type, bool& continueDrop)> OnDrop;
    TDelegate<void(TObject* sender, TDragResult result)> OnAfterDrop;

    using TComponent::TComponent;

    /// Runs the system's drag loop until the button that is down is released, or Escape is pressed.
    virtual TDragResult Execute();
    bool DragInProgress() const { return FDragInProgress; }
    DWORD FeedbackEffect() const { return FFeedbackEffect; }

protected:
    /// Fires `OnDrop` for the present `FeedbackEffect`, and answers whether the drop is to go ahead.
    bool ConfirmDrop();

private:
    class TSource;

    DWORD FFeedbackEffect = DROPEFFECT_NONE;
    bool FDragInProgress = false;
};

} // namespace kestrin
