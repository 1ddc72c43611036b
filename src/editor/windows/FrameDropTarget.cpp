#include "editor/windows/FrameDropTarget.h"

#include "audio/formats/SampleLoader.h"
#include "base/windows/Shell.h"
#include "editor/commands/SampleFileCommands.h"
#include "editor/drop/FileDrop.h"
#include "editor/drop/SampleDrop.h"
#include "forms/Building.h"

namespace kestrin {

void TFrameDropTarget::Create(TComponent& owner) {
    TDropFileTarget* target = Own<TDropFileTarget>(&owner);
    target->SetName(u"DropFileTarget");
    target->DragTypes = {dtCopy, dtMove, dtLink};
    target->OptimizedMove = true;
    target->OnEnter = Method<&TFrameDropTarget::Enter>(this);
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
    // A sample takes audio files as the drag proposes them: copied, moved or linked.
    if (FCore.Document.SampleMode())
        return GetSampleFileKind(files.front()) == TSampleFileKind::Unknown ? DWORD{DROPEFFECT_NONE} : proposed;
    if (ClassifyDroppedFile(FCore, files.front()) == dfRefused) return DROPEFFECT_NONE;
    // Nothing here needs the file moved or linked, and a copy leaves it alone.
    return allowed & DROPEFFECT_COPY ? DWORD{DROPEFFECT_COPY} : proposed;
}

namespace {

/// Shift appends to a sample, Ctrl replaces the selected region.
TSampleDropState SampleDropStateOf(TShiftState shift) {
    return {.Shift = shift.Has(ssShift), .Ctrl = shift.Has(ssCtrl)};
}

TDropEffect DropEffectOf(DWORD effect) {
    switch (effect) {
    case DROPEFFECT_COPY: return TDropEffect::Copy;
    case DROPEFFECT_MOVE: return TDropEffect::Move;
    case DROPEFFECT_LINK: return TDropEffect::Link;
    default: return TDropEffect::None;
    }
}

} // namespace

std::optional<TPoint> TFrameDropTarget::DisplayPoint(TPoint point) const {
    const TDropFileTarget* target = FTarget.Get();
    if (!FDisplay || !target || !target->Window()) return std::nullopt;
    POINT screen{point.X, point.Y};
    ClientToScreen(target->Window(), &screen);
    const TPoint local = FDisplay->ScreenToClient({screen.x, screen.y});
    if (!FDisplay->ClientRect().Contains(local)) return std::nullopt;
    return local;
}

void TFrameDropTarget::GetDropEffect(TObject* sender, TShiftState shift, TPoint point, DWORD& effect) {
    const auto& target = static_cast<TDropFileTarget&>(*sender);
    effect = DecideEffect(target.Files(), target.AllowedEffects(), effect);
    if (effect == DROPEFFECT_NONE || !FCore.Document.SampleMode()) return;
    const std::optional<TPoint> over = DisplayPoint(point);
    if (!over) return;
    const int region = FSampleDrop.Region;
    FSampleDrop = SampleDropStateOf(shift);
    FSampleDrop.Region = region;
    TrackSampleDrop(FCore, FSampleDrop, *over);
    FCore.Document.ShowHint(SampleDropHint(FCore, FSampleDrop, target.Files().front()));
}

void TFrameDropTarget::Drop(TObject* sender, TShiftState shift, TPoint, DWORD& effect) {
    const auto& target = static_cast<TDropFileTarget&>(*sender);
    effect = DecideEffect(target.Files(), target.AllowedEffects(), effect);
    if (effect == DROPEFFECT_NONE || target.Files().empty()) return;
    const TString fileName = target.Files().front();
    // The drop does what the hint said while the file was held over the display, or what the keys say now.
    TSampleDropState state = SampleDropStateOf(shift);
    state.Shift |= FSampleDrop.Shift, state.Ctrl |= FSampleDrop.Ctrl;
    state.Region = FSampleDrop.Region;
    FSampleDrop = {};
    const bool taken = FCore.Document.SampleMode() ? DropFileOnSample(FCore, fileName, state, &ReplaceSelectionByFile)
                                                   : DropFileOnEnvelope(FCore, fileName);
    // The source leaves a moved file to the target, and only a file taken in whole may go.
    if (RecycleDroppedFile(DropEffectOf(effect), taken)) SendToRecycleBin(fileName);
    if (!taken) effect = DROPEFFECT_NONE;
}

} // namespace kestrin
