/*
 * Runs a file drag while standing between the base class and the owner's handlers. Execute swaps
 * its own three methods into the public events, and each of them steers the thumbnail before any
 * call to the handler kept in FOwnersHandlers. The swap lasts for one drag and is undone when
 * Execute returns. The thumbnail belongs to the application, so it is held weakly here and can
 * outlive this object.
 */
#include "graphics/layered/windows/DropFileSource.h"

#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "graphics/cursors/windows/QuickCursors.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

TCursor CursorFor(DWORD effect) {
    switch (effect) {
    case DROPEFFECT_COPY: return crDragCopy;
    case DROPEFFECT_MOVE: return crDragMove;
    case DROPEFFECT_LINK: return crDragLink;
    default: return crDragRefused;
    }
}

} // namespace

TDragResult TDropFileSource::Execute() {
    if (DragInProgress()) return drCancel;
    // Handlers run during the calls below and may free this object, so its members are used
    // afterwards only while this still holds.
    const TWeak<TDropFileSource> alive(this);
    if (SaveFileBeforeDrag) ConfirmDrop();
    if (!alive) return drCancel;

    StartThumb();
    const TWeak<TDragThumbForm> thumb = FThumb;
    FOwnersHandlers =
        ExchangeHandlers({Method<&TDropFileSource::GiveFeedback>(this), Method<&TDropFileSource::Drop>(this),
                          Method<&TDropFileSource::AfterDrop>(this)});
    // Runs once the base has its result. The local thumb is needed because FThumb cannot be read
    // when this object is gone.
    const TFinally restore = [&] {
        if (thumb) thumb->Finish(false);
        if (!alive) return;
        ExchangeHandlers(FOwnersHandlers);
        FThumb = nullptr;
    };
    return TCustomDropFileSource::Execute();
}

TDropFileSource::THandlers TDropFileSource::ExchangeHandlers(const THandlers& handlers) {
    return {std::exchange(OnFeedback, handlers.Feedback), std::exchange(OnDrop, handlers.Drop),
            std::exchange(OnAfterDrop, handlers.AfterDrop)};
}

void TDropFileSource::StartThumb() {
    // Both are taken before the first return, so a drag that shows no thumbnail clears them too.
    TGraphic* picture = std::exchange(DragPicture, nullptr);
    const TDIBmpList* images = std::exchange(Images, nullptr);
    if (FancyAnimations() <= 0) ShowImage = false;
    POINT cursor;
    if (!ShowImage || (!picture && !images) || !GetCursorPos(&cursor)) return;

    FThumb = Own<TDragThumbForm>(&Application());
    if (picture)
        FThumb->StartWithGraphic(cursor.x - ImageHotSpotX, cursor.y - ImageHotSpotY, *picture);
    else
        FThumb->StartWithImageList(cursor.x - ImageHotSpotX, cursor.y - ImageHotSpotY, *images, ImageIndex);
}

void TDropFileSource::GiveFeedback(TObject* sender, DWORD effect, bool& useDefaultCursors) {
    if (FThumb) FThumb->NoTarget = effect == DROPEFFECT_NONE;
    FOwnersHandlers.Feedback(sender, effect, useDefaultCursors);
    // The owner's handler has had its say: false means that it chose the cursor itself, true that
    // ours is set here.
    if (!std::exchange(useDefaultCursors, false)) return;
    NeedDragCursors();
    SetCursor(Screen().Cursors(CursorFor(effect)));
}

void TDropFileSource::Drop(TObject* sender, TDragType type, bool& continueDrop) {
    if (FThumb) FThumb->ScatterAway();
    // With SaveFileBeforeDrag the owner was already asked in Execute, before the swap.
    if (!SaveFileBeforeDrag) FOwnersHandlers.Drop(sender, type, continueDrop);
}

void TDropFileSource::AfterDrop(TObject* sender, TDragResult result) {
    if (TDragThumbForm* thumb = std::exchange(FThumb, nullptr))
        thumb->Finish(result != drCancel && result != drOutMemory);
    FOwnersHandlers.AfterDrop(sender, result);
}

} // namespace kestrin
