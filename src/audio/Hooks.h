#pragma once

#include "base/Delegate.h"
#include "base/Text.h"

#include <algorithm>

namespace kestrin {

class TElastiqueResampleSourceInputProvider;
class TMemoryStream;
class TResampleSource;

/// What this layer asks of those above it. Start-up fills in what it has; an empty hook does nothing.
struct TAudioHooks {
    /// A counted pair around work that waits for the disk.
    TDelegate<void()> BeginWaitCursor, EndWaitCursor;
    /// How many begins the pair has open; zero while the normal cursor shows.
    TDelegate<int()> WaitCursorDepth;

    /// Message boxes: one for the user, from "title|text", and one for a programmer's slip.
    TDelegate<void(const TString& titleAndText)> ShowError;
    TDelegate<void(const TString& text)> ShowDebugMessage;

    /// The clipboard, by the system's format numbers. Writing replaces all that it held, and is false when refused.
    TDelegate<bool(unsigned format)> ClipboardHasFormat;
    TDelegate<void(unsigned format, TMemoryStream& data)> ReadClipboard;
    TDelegate<bool(unsigned format, const TMemoryStream& data)> WriteClipboard;

    /// The handle of the window that owns the system's dialogs.
    TDelegate<void*()> ApplicationWindow;

    /// A source of the stretch library that pulls its input from `provider`, or null. The caller releases it.
    TDelegate<TResampleSource*(TElastiqueResampleSourceInputProvider& provider, int channels, float sourceRate,
                               float outputRate)>
        CreateResampleSource;
};

inline constinit TAudioHooks AudioHooks;

/// The wait cursor through the hooks, for the life of the object.
class [[nodiscard]] THookedWaitCursor {
public:
    THookedWaitCursor() { AudioHooks.BeginWaitCursor(); }
    ~THookedWaitCursor() { AudioHooks.EndWaitCursor(); }
    THookedWaitCursor(const THookedWaitCursor&) = delete;
    THookedWaitCursor& operator=(const THookedWaitCursor&) = delete;
};

/// The normal cursor over a modal dialog that runs inside a wait: the open waits end for the life of the object, and
/// begin again at `Resume` or at its end.
class [[nodiscard]] THookedWaitPause {
public:
    THookedWaitPause() : FDepth(std::max(AudioHooks.WaitCursorDepth(), 0)) {
        for (int i = 0; i < FDepth; ++i) AudioHooks.EndWaitCursor();
    }
    ~THookedWaitPause() { Resume(); }
    THookedWaitPause(const THookedWaitPause&) = delete;
    THookedWaitPause& operator=(const THookedWaitPause&) = delete;

    /// The waits open again, for the work that follows the dialog.
    void Resume() {
        for (; FDepth > 0; --FDepth) AudioHooks.BeginWaitCursor();
    }

private:
    int FDepth;
};

} // namespace kestrin
