// The waveform options of the sample's View menu: which channels the waveform shows, its fancy style, and the most
// bands that the spectrum splits into. Main thread only.
#pragma once

#include "editor/EditorCore.h"

#include <array>

namespace kestrin {

/// The channel display, by its menu tag.
enum TScopeChannels : int { scMono, scMultichannel, scLeft, scRight };

inline constexpr std::array<TStringView, 4> ScopeChannelCaptions = {u"Mono", u"Multichannel", u"Left", u"Right"};
/// The spectrum's band limits, each its item's tag; 512 is ticked in a new editor.
inline constexpr std::array<int, 8> SpectrumBandChoices = {64, 128, 256, 512, 1024, 2048, 4096, 8192};

/// These two bring the waveform back when the spectrum shows, and repaint.
void SetScopeChannels(TEditorCore& editor, TScopeChannels channels);
void SetScopeFancy(TEditorCore& editor, bool fancy);
/// Sets the limit and applies the spectrum settings again.
void SetSpectrumBands(TEditorCore& editor, int bands);

} // namespace kestrin
