// The least that painting a window can cost: the floor for the benchmarks of our own painting.
#pragma once

#include "base/windows/Win32.h"
#include "graphics/bitmap/DIB.h"

namespace kestrin {

/// A visible window of the system's own that paints by nothing more than `BeginPaint`, one `BitBlt` of what is invalid
/// from its bitmap, and `EndPaint`: the cycle that every paint of ours also goes through.
class TBarePaintWindow {
public:
    /// On the screen at `bounds`, where nothing of ours covers it.
    explicit TBarePaintWindow(const TRect& bounds);
    ~TBarePaintWindow();
    TBarePaintWindow(const TBarePaintWindow&) = delete;
    TBarePaintWindow& operator=(const TBarePaintWindow&) = delete;

    TDIB& Bitmap() { return FBitmap; }
    /// Fills the area in the bitmap, invalidates it and has the window paint it before returning.
    void Paint(const TRect& area, TARGB color);

private:
    static LRESULT CALLBACK Receive(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

    TDIB FBitmap;
    HWND FHandle = nullptr;
};

} // namespace kestrin
