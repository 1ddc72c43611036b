#pragma once

// The loader's own window for a plug-in editor that the host asked to see detached. The native build has none.

#include <cstdint>

namespace kestrin {

/// A top-level window at that place, for the editor to be opened in; null when none could be made.
void* CreateDetachedEditorWindow(int32_t left, int32_t top);
void DestroyDetachedEditorWindow(void* window);
/// Gives the window a client area of that size.
void SizeDetachedEditorWindow(void* window, int32_t width, int32_t height);
/// Shows the window, or hides it when it is in front already.
void ToggleDetachedEditorWindow(void* window);
/// Where the window stands now.
void DetachedEditorWindowPlace(void* window, int32_t& left, int32_t& top);

} // namespace kestrin
