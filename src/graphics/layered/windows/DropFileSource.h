#pragma once

#include "forms/dragdrop/CustomDropFileSource.h"
#include "graphics/layered/windows/DragThumb.h"

namespace kestrin {

/// Drags files out with our own cursors and a floating thumbnail.
class TDropFileSource : public TCustomDropFileSource {
public:
    /// `OnDrop` runs once before the drag starts, and not at the drop.
    bool SaveFileBeforeDrag = false;

    /// The thumbnail is `DragPicture`, or else cell `ImageIndex` of `Images`. Neither is owned, and a drag clears both.
    bool ShowImage = false;
    TWeak<TGraphic> DragPicture;
    TWeak<TDIBmpList> Images;
    int ImageIndex = 0;
    int ImageHotSpotX = 0;
    int ImageHotSpotY = 0;

    using TCustomDropFileSource::TCustomDropFileSource;

    TDragResult Execute() override;

    /// While a drag runs that has one.
    TDragThumbForm* Thumb() const { return FThumb; }

private:
    struct THandlers {
        decltype(OnFeedback) Feedback;
        decltype(OnDrop) Drop;
        decltype(OnAfterDrop) AfterDrop;
    };

    THandlers ExchangeHandlers(const THandlers& handlers);
    void StartThumb();
    void GiveFeedback(TObject* sender, DWORD effect, bool& useDefaultCursors);
    void Drop(TObject* sender, TDragType type, bool& continueDrop);
    void AfterDrop(TObject* sender, TDragResult result);

    THandlers FOwnersHandlers;
    TWeak<TDragThumbForm> FThumb;
};

} // namespace kestrin
