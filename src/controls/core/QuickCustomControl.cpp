/*
 * Routes the painting, hit-testing and file-drop messages of windowed controls that paint.
 * Painting and touch hits go to shared routines, the rest to the base class.
 */
#include "controls/core/QuickCustomControl.h"

#include "controls/core/PaintEngine.h"
#include "forms/dragdrop/DroppedFiles.h"

#include <shellapi.h>

namespace kestrin {

void TQuickCustomControl::PaintWindow(HDC dc) {
    if (!QuickFlags().Has(qfNoOwnPaint)) TQuickPainting::PaintWindow(dc);
}

void TQuickCustomControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintQuickWindow(*this, message);
    // HTTRANSPARENT makes Windows offer the click to the windows beneath in the same thread.
    case WM_NCHITTEST: message.Result = Solid() ? HTCLIENT : HTTRANSPARENT; return;
    case WM_TOUCHHITTESTING: return TouchHitTest(*this, message);
    }
    TQuickPainting::Dispatch(message);
}

void TExtraQuickCustomControl::SetOnDropFiles(TOnDropFilesEvent handler) {
    FOnDropFiles = handler;
    // Without a window the handler is only stored, and CreateWindowHandle calls this again to
    // register it. An empty handler turns acceptance off.
    if (HandleAllocated()) DragAcceptFiles(WindowHandle(), static_cast<bool>(handler));
}

void TExtraQuickCustomControl::SetSolidTransparent(bool solid) {
    SetQuickFlags(QuickFlags().With(qfTransparent).With(qfSolid, solid));
    Invalidate();
}

void TExtraQuickCustomControl::Dispatch(TMessage& message) {
    if (message.Msg == WM_DROPFILES) return TakeDroppedFiles(message);
    TQuickCustomControl::Dispatch(message);
}

void TExtraQuickCustomControl::CreateWindowHandle(const TCreateParams& params) {
    TQuickCustomControl::CreateWindowHandle(params);
    if (FOnDropFiles) SetOnDropFiles(FOnDropFiles);
}

void TExtraQuickCustomControl::TakeDroppedFiles(const TMessage& message) {
    const auto drop = reinterpret_cast<HDROP>(message.WParam);
    // Frees the drop handle on every way out, and only after the file names and the point have
    // been read from it.
    const TFinally finish = [drop] { DragFinish(drop); };
    const std::vector<TString> files = ReadDroppedFiles(drop);
    POINT point{};
    DragQueryPoint(drop, &point);
    if (!files.empty()) FOnDropFiles(files, ToPoint(point));
}

} // namespace kestrin
