// What the pieces of the vector panel share: its timings, sizes and flags.
#pragma once

#include "controls/panels/VectorPanel.h"

namespace kestrin::vector_panel {

constexpr int ScrollerSmoothingTime = 350;
constexpr float ScrollerMoveSpeed = 2;
constexpr int InertiaTime = 1500;
constexpr int ScrollerLineSize = 32;
constexpr int ScrollerPageSize = 128;
constexpr int CollapseTime = 300;
constexpr int ExpandTime = 200;
constexpr int FocusTime = 300;
constexpr int CollapseCursor = 207;
constexpr int CaptionTextOpacity = 272;
constexpr TTextFlags CaptionTextFlags = tfLiteral | tfVCenter;
// With these flags `SetWindowPos` ignores its size and insert-after arguments, so a child only
// changes place and no window is activated.
constexpr UINT ChildMoveFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

// Styles not listed here, `ssSober` among them, count as not opaque, and so does a new one until
// it is added.
inline bool IsOpaqueScrollerStyle(TQuickScrollerStyle style) {
    return style == ssDefault || style == ssSimpleOpaque || style == ssSoberOpaque;
}

inline int BorderLines(TQuickBorderStyle style) {
    return BorderWidth(style);
}

} // namespace kestrin::vector_panel
