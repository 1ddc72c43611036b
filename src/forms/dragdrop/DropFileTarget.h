#pragma once

#include "forms/controls/WinControl.h"
#include "forms/dragdrop/DroppedFiles.h"

#include <optional>

namespace kestrin {

/// `point` is in the client coordinates of the registered control. `effect` comes as the one DROPEFFECT_ flag that
/// the keys ask for (Shift moves, Shift and Ctrl link, else a copy), and may be changed; DROPEFFECT_NONE refuses.
using TDropTargetEvent = TDelegate<void(TObject* sender, TShiftState shift, TPoint point, DWORD& effect)>;

/// Takes files that are dragged onto a control's window. Main thread only.
class TDropFileTarget : public TComponent {
public:
    TDragTypes DragTypes{dtCopy, dtMove, dtLink};
    /// On a move `OnDrop` disposes of the files itself, and the source is told to leave them alone.
    bool OptimizedMove = false;

    TDropTargetEvent OnEnter;
    TDropTargetEvent OnGetDropEffect; ///< At every move of the pointer, and once more before the drop.
    TNotifyEvent OnLeave;
    TDropTargetEvent OnDrop;

    using TComponent::TComponent;
    ~TDropFileTarget() override { Unregister(); }

    /// For the window that the control has now: call these from its `CreateWnd` and `DestroyWnd`.
    void Register(TWinControl& control);
    void Unregister();

    /// The files of the drag in progress, from its entering on.
    const std::vector<TString>& Files() const { return FFiles; }

    /// What the source of the drag in progress allows, as DROPEFFECT_ flags, so that a handler can choose another.
    DWORD AllowedEffects() const { return FAllowed; }

    /// The window that takes the drops; null while unregistered.
    HWND Window() const { return FWindow; }

    /// What the system talks to; null while unregistered.
    IDropTarget* Receiver() const { return FReceiver.Get(); }

private:
    class TReceiver;

    std::optional<TOleScope> FOle;
    TComPtr<IDropTarget> FReceiver;
    HWND FWindow = nullptr;
    std::vector<TString> FFiles;
    DWORD FAllowed = DROPEFFECT_NONE;
};

} // namespace kestrin
