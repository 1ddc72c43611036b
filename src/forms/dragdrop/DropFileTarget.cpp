#include "forms/dragdrop/DropFileTarget.h"

#include "forms/application/Application.h"

namespace kestrin {
namespace {

DWORD ProposeEffect(DWORD keys, DWORD possible) {
    const DWORD asked = !(keys & MK_SHIFT) ? DROPEFFECT_COPY : keys & MK_CONTROL ? DROPEFFECT_LINK : DROPEFFECT_MOVE;
    for (const DWORD effect : std::initializer_list<DWORD>{asked, DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
        if (possible & effect) return effect;
    return DROPEFFECT_NONE;
}

} // namespace

/// The system may hold on to this after the target has gone, and any handler may free the target.
class TDropFileTarget::TReceiver : public TComObject<IDropTarget> {
public:
    explicit TReceiver(TDropFileTarget& target) : FTarget(&target) {}

    HRESULT WINAPI DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
        return Answer(*effect, [&] {
            FTarget->FFiles = ReadDroppedFiles(*data);
            Raise(&TDropFileTarget::OnEnter, keys, at, Propose(keys, *effect));
            return Decide(keys, at, *effect);
        });
    }

    HRESULT WINAPI DragOver(DWORD keys, POINTL at, DWORD* effect) override {
        return Answer(*effect, [&] { return Decide(keys, at, *effect); });
    }

    HRESULT WINAPI DragLeave() override {
        DWORD effect = DROPEFFECT_NONE;
        return Answer(effect, [&] {
            if (!std::exchange(FTarget->FFiles, {}).empty()) FTarget->OnLeave(FTarget);
            return effect;
        });
    }

    HRESULT WINAPI Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override {
        return Answer(*effect, [&] {
            FTarget->FFiles = ReadDroppedFiles(*data);
            const bool optimizedMove = FTarget->OptimizedMove;
            const DWORD done = Raise(&TDropFileTarget::OnDrop, keys, at, Decide(keys, at, *effect));
            if (FTarget) FTarget->FFiles.clear();
            // A source that hears of a move deletes the files.
            return done == DROPEFFECT_MOVE && optimizedMove ? DWORD{DROPEFFECT_NONE} : done;
        });
    }

private:
    HRESULT Answer(DWORD& effect, auto work) noexcept {
        const TComPtr<IDropTarget> keepAlive(this);
        try {
            effect = FTarget ? work() & effect : DROPEFFECT_NONE;
        } catch (...) {
            effect = DROPEFFECT_NONE;
            Application().HandleException();
        }
        return S_OK;
    }

    DWORD Propose(DWORD keys, DWORD allowed) {
        if (!FTarget) return DROPEFFECT_NONE;
        FTarget->FAllowed = allowed & FTarget->DragTypes.Bits();
        if (FTarget->FFiles.empty()) return DROPEFFECT_NONE;
        return ProposeEffect(keys, allowed & FTarget->DragTypes.Bits());
    }

    DWORD Decide(DWORD keys, POINTL at, DWORD allowed) {
        return Raise(&TDropFileTarget::OnGetDropEffect, keys, at, Propose(keys, allowed));
    }

    DWORD Raise(TDropTargetEvent TDropFileTarget::*event, DWORD keys, POINTL at, DWORD effect) {
        if (!FTarget || effect == DROPEFFECT_NONE) return DROPEFFECT_NONE;
        POINT point{at.x, at.y};
        ScreenToClient(FTarget->FWindow, &point);
        (FTarget.Get()->*event)(FTarget, KeysToShiftState(keys).With(ssAlt, keys & MK_ALT), ToPoint(point), effect);
        return effect;
    }

    TWeak<TDropFileTarget> FTarget;
};

void TDropFileTarget::Register(TWinControl& control) {
    Unregister();
    FOle.emplace();
    FReceiver = MakeCom<TReceiver>(*this).Get();
    FWindow = control.Handle();
    RegisterDragDrop(FWindow, FReceiver.Get());
}

void TDropFileTarget::Unregister() {
    if (FWindow) RevokeDragDrop(std::exchange(FWindow, nullptr));
    FReceiver = nullptr;
    FOle.reset();
}

} // namespace kestrin
