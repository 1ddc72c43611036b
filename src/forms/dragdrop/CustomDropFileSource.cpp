#include "forms/dragdrop/CustomDropFileSource.h"

#include "base/Errors.h"

namespace kestrin {
namespace {

TDragResult ResultOf(HRESULT outcome, DWORD effect) {
    if (outcome == DRAGDROP_S_CANCEL) return drCancel;
    if (outcome == E_OUTOFMEMORY) return drOutMemory;
    if (outcome != DRAGDROP_S_DROP) return drUnknown;
    if (effect & DROPEFFECT_COPY) return drDropCopy;
    if (effect & DROPEFFECT_MOVE) return drDropMove;
    return effect & DROPEFFECT_LINK ? drDropLink : drCancel;
}

} // namespace

class TCustomDropFileSource::TSource : public TComObject<IDropSource> {
public:
    explicit TSource(TCustomDropFileSource& owner) : FOwner(&owner) {}

    HRESULT WINAPI QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
        if (escapePressed || !FOwner) return DRAGDROP_S_CANCEL;
        if (keys & (MK_LBUTTON | MK_RBUTTON)) return S_OK;
        return GuardedOr(false, [this] { return FOwner->ConfirmDrop(); }) ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    }

    HRESULT WINAPI GiveFeedback(DWORD effect) override {
        bool useDefaultCursors = true;
        if (FOwner) {
            FOwner->FFeedbackEffect = effect & ~DROPEFFECT_SCROLL;
            Guarded([&] { FOwner->OnFeedback(FOwner, FOwner->FFeedbackEffect, useDefaultCursors); });
        }
        return useDefaultCursors ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
    }

private:
    TWeak<TCustomDropFileSource> FOwner;
};

bool TCustomDropFileSource::ConfirmDrop() {
    const TDragTypes offered = TDragTypes::FromBits(FFeedbackEffect);
    const TDragType type = offered.Has(dtMove) ? dtMove : offered.Has(dtLink) ? dtLink : dtCopy;
    bool continueDrop = offered.Has(type) && DragTypes.Has(type);
    OnDrop(this, type, continueDrop);
    return continueDrop;
}

TDragResult TCustomDropFileSource::Execute() {
    if (FDragInProgress || Files.empty()) return drCancel;
    const TOleScope ole;
    const TComPtr<IDataObject> data = MakeFileDataObject(Files);
    const TComPtr<TSource> source = MakeCom<TSource>(*this);

    const TWeak<TCustomDropFileSource> alive(this);
    FDragInProgress = true;
    FFeedbackEffect = DROPEFFECT_NONE;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT outcome = DoDragDrop(data.Get(), source.Get(), DragTypes.Bits(), &effect);
    const TDragResult result = ResultOf(outcome, effect);
    if (alive) {
        FDragInProgress = false;
        OnAfterDrop(this, result);
    }
    return result;
}

} // namespace kestrin
