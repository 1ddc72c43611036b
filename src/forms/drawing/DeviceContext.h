#pragma once

#include "base/windows/Win32.h"

namespace kestrin {

/// Keeps an object selected into a device context for a scope.
class TGDISelection {
public:
    TGDISelection(HDC dc, HGDIOBJ object) : FDC(dc), FPrevious(SelectObject(dc, object)) {}
    ~TGDISelection() { SelectObject(FDC, FPrevious); }
    TGDISelection(const TGDISelection&) = delete;
    TGDISelection& operator=(const TGDISelection&) = delete;

private:
    HDC FDC;
    HGDIOBJ FPrevious;
};

/// Restores a device context's clip, origin, modes and tools at the end of a scope.
class TSavedDC {
public:
    explicit TSavedDC(HDC dc) : FDC(dc), FState(SaveDC(dc)) {}
    ~TSavedDC() { RestoreDC(FDC, FState); }
    TSavedDC(const TSavedDC&) = delete;
    TSavedDC& operator=(const TSavedDC&) = delete;

private:
    HDC FDC;
    int FState;
};

} // namespace kestrin
