#pragma once

#include "editor/EditorCore.h"
#include "editor/drop/SampleDrop.h"
#include "forms/dragdrop/DropFileTarget.h"

namespace kestrin {

/// Takes files dragged from the shell onto an editor frame's window. The frame registers it whenever it has a window.
/// A drop on an envelope copies where the source allows it, one on a sample keeps the drag's effect; a moved file goes
/// to the recycle bin once it has been taken in whole, and stays where it is otherwise. Main thread only.
class TFrameDropTarget {
public:
    /// While the frame drags a file out itself, it takes none in.
    bool OwnDragRunning = false;

    explicit TFrameDropTarget(TEditorCore& core) : FCore(core) {}
    TFrameDropTarget(const TFrameDropTarget&) = delete;
    TFrameDropTarget& operator=(const TFrameDropTarget&) = delete;

    /// Makes the target, which `owner` owns.
    void Create(TComponent& owner);
    /// For the frame's `CreateWnd` and `DestroyWnd`.
    void Register(TWinControl& frame);
    void Unregister();

    TDropFileTarget* Target() const { return FTarget.Get(); }
    /// The display, over which a file held finds the region that it would replace.
    void SetDisplay(TControl* display) { FDisplay = display; }

    /// The effect that a drag proposes, as it should be: none for what the editor does not take or while a modal
    /// dialog has disabled the frame's window, the proposed one for a sample, else a copy where the source allows one.
    DWORD DecideEffect(const std::vector<TString>& files, DWORD allowed, DWORD proposed) const;

private:
    bool TakesInput() const;
    void Enter(TObject*, TShiftState, TPoint, DWORD&) { FSampleDrop = {}; }
    void GetDropEffect(TObject*, TShiftState, TPoint, DWORD& effect);
    /// A point of the target's window in the display's pixels, or none outside the display.
    std::optional<TPoint> DisplayPoint(TPoint point) const;
    void Drop(TObject*, TShiftState, TPoint, DWORD& effect);

    TEditorCore& FCore;
    TWeak<TDropFileTarget> FTarget;
    TControl* FDisplay = nullptr;
    /// The keys of the last drag over a sample.
    TSampleDropState FSampleDrop;
};

} // namespace kestrin
