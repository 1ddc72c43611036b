#include "editor/windows/FrameDropTarget.h"

#include "base/windows/Shell.h"
#include "editor/drop/FileDrop.h"
#include "forms/Building.h"

namespace kestrin {

void TFrameDropTarget::Create(TComponent& owner) {
    TDropFileTarget* target = Own<TDropFileTarget>(&owner);
    target->SetName(u"DropFileTarget");
    target->DragTypes = {dtCopy, dtMove, dtLink};
    target->OptimizedMove = true;
    target->OnGetDropEffect = Method<&TFrameDropTarget::GetDropEffect>(this);
    target->OnDrop = Method<&TFrameDropTarget::Drop>(this);
    FTarget = target;
}

void TFrameDropTarget::Register(TWinControl& frame) {
    if (TDropFileTarget* target = FTarget.Get(); target && frame.HandleAllocated()) target->Register(frame);
}

void TFrameDropTarget::Unregister() {
    if (TDropFileTarget* target = FTarget.Get()) target->Unregister();
}

bool TFrameDropTarget::TakesInput() const {
    const TDropFileTarget* target = FTarget.Get();
    const HWND root = target && target->Window() ? GetAncestor(target->Window(), GA_ROOT) : nullptr;
    return !root || IsWindowEnabled(root);
}

DWORD TFrameDropTarget::DecideEffect(const std::vector<TString>& files, DWORD allowed, DWORD proposed) const {
    // A modal dialog, a tool's among them, disables the window that the frame lies in, and a drop meanwhile would
    // change the envelope under it.
    if (OwnDragRunning || !TakesInput()) return DROPEFFECT_NONE;
    if (files.empty()) return proposed;
    // Samples take files in their own way, which this frame does not offer yet.
    if (FCore.Document.SampleMode() || ClassifyDroppedFile(FCore, files.front()) == dfRefused) return DROPEFFECT_NONE;
    // Nothing here needs the file moved or linked, and a copy leaves it alone.
    return allowed & DROPEFFECT_COPY ? DWORD{DROPEFFECT_COPY} : proposed;
}

void TFrameDropTarget::GetDropEffect(TObject* sender, TShiftState, TPoint, DWORD& effect) {
    const auto& target = static_cast<TDropFileTarget&>(*sender);
    effect = DecideEffect(target.Files(), target.AllowedEffects(), effect);
}

void TFrameDropTarget::Drop(TObject* sender, TShiftState, TPoint, DWORD& effect) {
    const auto& target = static_cast<TDropFileTarget&>(*sender);
    effect = DecideEffect(target.Files(), target.AllowedEffects(), effect);
    if (effect == DROPEFFECT_NONE || target.Files().empty()) return;
    const TString fileName = target.Files().front();
    if (!DropFileOnEnvelope(FCore, fileName)) {
        effect = DROPEFFECT_NONE;
        return;
    }
    // The source leaves a moved file to the target, and only a file taken in whole may go.
    if (effect == DROPEFFECT_MOVE) SendToRecycleBin(fileName);
}

} // namespace kestrin
