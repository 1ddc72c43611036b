#pragma once

#include "base/Text.h"
#include "base/windows/Win32.h"
#include "forms/Persistent.h"

namespace kestrin {

/// The system's clipboard, for text and pictures. Each operation opens and closes it, and throws when another
/// program holds it; a `TClipboardLock` around several makes them one. Main thread only.
class TClipboard : public TPersistent {
public:
    /// Nesting pairs. The first item put during one opening empties the clipboard.
    void Open();
    void Close();

    void Clear();
    bool HasFormat(UINT format) const;
    /// Empty when the clipboard holds no text.
    TString AsText();
    void SetAsText(const TString& text);
    /// The data stays the clipboard's, and is only good while that is open.
    HANDLE GetAsHandle(UINT format);
    /// The clipboard takes the data over. It is freed if the clipboard refuses it.
    void SetAsHandle(UINT format, HANDLE data);

    /// Puts a graphic or picture on the clipboard.
    void Assign(TPersistent* source) override;
    /// Gives the clipboard's picture to a `TBitmap` or `TPicture`.
    void AssignTo(TPersistent& dest) override;

private:
    int FOpenCount = 0;
    bool FEmptied = false;
};

/// Exists between `StartUpForms` and `ShutDownForms`.
TClipboard& Clipboard();

/// Keeps the clipboard open for a scope.
class TClipboardLock {
public:
    TClipboardLock() { Clipboard().Open(); }
    ~TClipboardLock() { Clipboard().Close(); }
    TClipboardLock(const TClipboardLock&) = delete;
    TClipboardLock& operator=(const TClipboardLock&) = delete;
};

} // namespace kestrin
