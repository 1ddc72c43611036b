#pragma once

// The one way to include the Windows headers, with the conversions between their types and ours.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00 // Declarations only: what Windows 7 lacks is bound at run time.
#include <windows.h>

#include <mmsystem.h> // Here, because it needs the "far" macro.

// These macros would rename members of our own classes. Call the functions by their W names.
#undef CreateFont
#undef DeleteFile
#undef DrawText
#undef FindText
#undef GetClassName
#undef GetMessage
#undef GetObject
#undef GetTimeFormat
#undef InsertMenu
#undef LoadBitmap
#undef LoadCursor
#undef LoadImage
#undef MessageBox
#undef PlaySound
#undef RegisterClipboardFormat
#undef ReplaceFile
#undef ReplaceText
#undef TextOut
#undef near
#undef far
#undef NEAR
#undef FAR
#define NEAR
#define FAR

#include "base/Geometry.h"
#include "base/Text.h"

#include <memory>

namespace kestrin {

inline const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}
inline const wchar_t* Wide(const TString& text) {
    return Wide(text.c_str());
}

/// The text's own storage, for Windows to fill.
inline wchar_t* WideBuffer(TString& text) {
    return reinterpret_cast<wchar_t*>(text.data());
}

/// A null pointer gives an empty text.
inline TString FromWide(const wchar_t* text) {
    return text ? reinterpret_cast<const char16_t*>(text) : u"";
}

constexpr RECT ToRECT(const TRect& r) {
    return {r.Left, r.Top, r.Right, r.Bottom};
}
constexpr POINT ToPOINT(TPoint p) {
    return {p.X, p.Y};
}
constexpr TRect ToRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}
constexpr TPoint ToPoint(POINT p) {
    return {p.x, p.y};
}

/// The signed coordinates in a mouse message.
constexpr TPoint PointFromLParam(LPARAM packed) {
    return {static_cast<int16_t>(packed), static_cast<int16_t>(packed >> 16)};
}
constexpr LPARAM PointToLParam(TPoint p) {
    return static_cast<uint16_t>(p.X) | LPARAM{static_cast<uint16_t>(p.Y)} << 16;
}

/// The module that holds this code: the plug-in's DLL, or a program.
HINSTANCE ThisModule();

/// The full name of a module's file; of the program's when `module` is null.
TString GetModulePath(HMODULE module);

/// Keeps the system's "no disk" and "file not found" boxes from the calling thread while it lives.
class TQuietErrors {
public:
    TQuietErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &FOldMode); }
    ~TQuietErrors() { SetThreadErrorMode(FOldMode, nullptr); }
    TQuietErrors(const TQuietErrors&) = delete;
    TQuietErrors& operator=(const TQuietErrors&) = delete;

private:
    DWORD FOldMode = 0;
};

struct TCloseHandle {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct TDeleteGDIObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

/// Owns a kernel handle.
using TKernelHandle = std::unique_ptr<void, TCloseHandle>;

/// Owns a region, brush, pen, font or bitmap, as in `TGDIHandle<HRGN>`.
template <class THandle>
using TGDIHandle = std::unique_ptr<std::remove_pointer_t<THandle>, TDeleteGDIObject>;

/// A movable block of `size` bytes, filled by `fill(void* bytes)`, for the clipboard or a drag. Null when the system
/// cannot give or lock one: nothing is left behind then.
template <class TFill>
HGLOBAL MakeGlobalBlock(size_t size, TFill fill) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    fill(bytes);
    GlobalUnlock(block);
    return block;
}

} // namespace kestrin
