/*
 * Puts a panel of toolkit controls into a real host window and turns what it shows into bitmaps.
 * Controls are added while the root is loading, at unscaled places; Load then ends the loading,
 * scales the tree, and only then moves it into the window. Render has the controls paint
 * themselves, while Screenshot copies the pixels that Windows holds for a window or the screen.
 */
#include "support/windows/Sheet.h"

#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintEngine.h"
#include "controls/simple/QuickLabel.h"
#include "support/Pictures.h"

namespace kestrin {

TPlainPanel::TPlainPanel(TComponent* owner) : TExtraQuickCustomControl(owner) {
    ControlStyle().Include(csAcceptsControls);
    SetNoFlicker(true);
}

void TPlainPanel::Paint() {
    if (DIB() && !Transparent()) DIB()->FillRect(GetLocalRect(*this), ToARGB(Color()));
}

// FMetrics is declared before FHost because the host's size is computed with it. FRoot comes last,
// so it is destroyed before the window that it sits in.
TSheet::TSheet(int width, int height, int ppi)
    : FMetrics(ppi), FHost(TRect::Bounds(40, 40, FMetrics.Scale(width), FMetrics.Scale(height))),
      FRoot(Make<TPlainPanel>(nullptr)) {
    FRoot->BeginLoading();
    FRoot->SetColor(SheetColor);
    FRoot->SetSize(width, height);
    SetPaintRoot(*FRoot, true);
}

void TSheet::Label(int x, int y, TStringView text) {
    // The width of 10 is only a start, as loAutoSize is set right after.
    TQuickLabel* label = Add<TQuickLabel>({x, y, 10, 14});
    label->SetOptions({loAutoSize, loTransparent, loNoClicks});
    label->QuickFont()->SetName(u"P_Normal");
    label->QuickFont()->SetColor(clSilver);
    label->SetCaption(TString(text));
}

void TSheet::Load() {
    LoadComponent(*FRoot, {});
    SetMetricsTree(*FRoot, FMetrics);
    if (FMetrics.PPI() != TDispMetrics::BasePPI) {
        // The update lives to the end of this block, so it is over before the root moves into the
        // window.
        const TLayoutUpdate update(*FRoot);
        FRoot->ScaleBy(FMetrics.PPI(), TDispMetrics::BasePPI);
    }
    FRoot->ReparentToWindow(FHost.Handle());
    PumpMessages();
}

TOwned<TDIB> TSheet::Render() const {
    auto bitmap = TDIB::CreateSized(FRoot->Width(), FRoot->Height(), 32, false);
    PaintWindowToDIB(*FRoot, *bitmap, 0, 0);
    return bitmap;
}

void TSheet::Save(TStringView name, int zoom) const {
    SavePicture(*Render(), name, zoom);
}

namespace {

TOwned<TDIB> Grab(HWND window, const TRect& rect) {
    auto bitmap = TDIB::CreateSized(rect.Width(), rect.Height(), 32, false);
    // A null window gives the DC of the whole screen, so one routine serves both kinds of
    // screenshot.
    const HDC dc = GetDCEx(window, nullptr, DCX_CACHE);
    BitBlt(bitmap->GetDC(), 0, 0, rect.Width(), rect.Height(), dc, rect.Left, rect.Top, SRCCOPY);
    ReleaseDC(window, dc);
    bitmap->Flush();
    return bitmap;
}

} // namespace

TOwned<TDIB> Screenshot(const TRect& screenRect) {
    return Grab(nullptr, screenRect);
}

TOwned<TDIB> Screenshot(HWND window) {
    // Pending paint messages are handled first, or the copy could show the window before its last
    // change.
    PumpMessages();
    RECT client{};
    GetClientRect(window, &client);
    return Grab(window, ToRect(client));
}

TRect Difference(const TDIB& a, const TDIB& b) {
    // Bitmaps of different bounds aren't compared by pixel: the box around both is returned.
    if (a.GetBoundsRect() != b.GetBoundsRect()) return a.GetBoundsRect().United(b.GetBoundsRect());
    // Alpha is cleared on both sides, so it never counts. A lone difference at (3, 2) gives the
    // box {3, 2, 4, 3}, whose right and bottom lie one past the pixel.
    TRect box;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y).WithAlpha(0) != b.GetPixel(x, y).WithAlpha(0)) box = box.United({x, y, x + 1, y + 1});
    return box;
}

} // namespace kestrin
