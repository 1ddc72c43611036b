#pragma once

// What the host shows in place of a plug-in editor that the loader opened in a window of its own: a small panel that
// says so and offers a button to bring that window up. The native build keeps only the panel's size.

#include "base/Delegate.h"
#include "base/Geometry.h"

#include <cstdint>
#include <memory>

namespace kestrin {

class TWinControl;

class TDetachedEditorPanel {
public:
    /// The panel of a new form of its own; `onShowEditor` is called when its button is clicked. Main thread.
    static std::unique_ptr<TDetachedEditorPanel> Create(TDelegate<void()> onShowEditor);
    virtual ~TDetachedEditorPanel() = default;

    /// Places the panel in the window of `parentControl` when that is given, otherwise in `parentWindow`.
    virtual void EmbedInWindow(void* parentWindow, TWinControl* parentControl) = 0;
    /// Gives the panel back to its own form.
    virtual void EmbedInOwnForm() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    virtual TPoint Size() const = 0;
    /// The panel's window; null in the native build.
    virtual void* Handle() = 0;
    /// Clicks the button, as the user does.
    virtual void ClickShowEditor() = 0;
};

/// Shows or hides a window of the loader, but only one that lies inside `parentWindow`: the handle comes from the other
/// process, and no other window of ours is touched through it. False when it was not such a window.
bool ShowEmbeddedWindow(void* parentWindow, int64_t window, bool visible);

} // namespace kestrin
