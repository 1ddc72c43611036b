#pragma once

// The child window that a hosted VST3 plug-in's view lives on. The native build keeps only its rectangle.

#include "base/Geometry.h"

#include <memory>

namespace kestrin {

class TVST3Editor;

class TVST3Panel {
public:
    /// A black child window of `parentWindow`, without hints, whose size changes are told to the editor.
    static std::unique_ptr<TVST3Panel> Create(void* parentWindow, TVST3Editor& editor);
    virtual ~TVST3Panel() = default;

    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual TRect Bounds() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void* Handle() = 0;
    /// A point of the screen in the coordinates of the panel's parent.
    virtual TPoint ScreenToParent(TPoint point) const = 0;
};

/// Whether the window with the keyboard focus is a text box, button, scroll bar, combo or list of its own, which
/// then keeps its keys.
bool FocusKeepsKeys();

} // namespace kestrin
