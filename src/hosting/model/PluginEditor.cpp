/*
 * Keeps the state that real editors build on: parent window, position and size, with no window
 * calls of its own.
 */
#include "hosting/model/PluginEditor.h"

#include <climits>

namespace kestrin {

void TBaseAudioPluginEditor::Open(TWinControl*, void* parentWindow, int32_t left, int32_t top) {
    // Open leaves FOpen false; a subclass that makes the window has to set it.
    if (FOpen) Close();
    FParentWindow = parentWindow;
    FLeft = left;
    FTop = top;
}

void TBaseAudioPluginEditor::Close() {
    FOpen = false;
    FParentWindow = nullptr;
}

void TBaseAudioPluginEditor::SetPosition(int32_t left, int32_t top) {
    FLeft = left;
    FTop = top;
}

void TBaseAudioPluginEditor::SetBounds(int32_t left, int32_t top, int32_t& width, int32_t& height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
}

void TBaseAudioPluginEditor::GetSizeConstraints(TRect& limits, int32_t (&extra)[2]) {
    // No limits by default: 0 up to INT_MAX each way.
    limits = {0, 0, INT_MAX, INT_MAX};
    extra[0] = extra[1] = 0;
}

} // namespace kestrin
