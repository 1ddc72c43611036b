/*
 * Stands in for the detached editor's window: creation yields null, and asking its place leaves
 * both outputs unchanged.
 */
#include "hosting/bridge/LoaderWindow.h"

namespace kestrin {

void* CreateDetachedEditorWindow(int32_t, int32_t) {
    return nullptr;
}

void DestroyDetachedEditorWindow(void*) {}

void SizeDetachedEditorWindow(void*, int32_t, int32_t) {}

void ToggleDetachedEditorWindow(void*) {}

void DetachedEditorWindowPlace(void*, int32_t&, int32_t&) {}

} // namespace kestrin
