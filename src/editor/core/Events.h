// What an editor tells and asks its owner. The sender is the frame.
#pragma once

#include "base/Color.h"
#include "base/Delegate.h"
#include "base/Text.h"
#include "editor/core/Surface.h"

namespace kestrin {

/// What an edit changes.
enum TMEUpdateFlag {
    MEUpdate_Points,
    MEUpdate_Tensions,
    MEUpdate_TempoBased,
    MEUpdate_Global,
    MEUpdate_Enable,
    MEUpdate_ADSR,
    MEUpdate_LFOParam,
    MEUpdate_Waveform,
    MEUpdate_Format,
    MEUpdate_Selection,
    MEUpdate_Regions,
    MEUpdate_NoiseThres,
};
using TMEUpdate = TFlags<TMEUpdateFlag, uint16_t>;
inline constexpr TMEUpdate MEUpdate_All = TMEUpdate::FromBits(4095);

/// The requests that go through `OnDispatcher`. An answer of 0 means that nobody handled one.
enum TEditorRequest {
    erSetPlaying = 0,
    erSetLooping = 1,
    erBeginTuning = 2,
    erBeforeChange = 3, ///< The sample or the undo history is about to change.
    erDisplayChanged = 4,
    erFileLoaded = 5,
    erGetGridDivision = 6, ///< Into how many parts a step of the tempo grid divides.
    erRegionsChanged = 7,
    erPlayPreview = 9,
    erTimeGridChanging = 10,
    erGetMarkerPosition = 11,
};

struct TEditorEvents {
    /// These two go round every change, in pairs that may nest.
    TDelegate<void(TObject* sender, TMEUpdate id)> OnBeginUpdate;
    TDelegate<void(TObject* sender, TMEUpdate id)> OnEndUpdate;
    /// "^^bold^rest", or plain text. An empty one clears the hint.
    TDelegate<void(TObject* sender, const TString& text)> OnShowHint;
    /// A text left here replaces the editor's own for that value.
    TDelegate<void(TObject* sender, double value, TAxis axis, TString& text)> OnGetValueHint;
    /// May recolour each column of a curve; a fill of 0 is none.
    TDelegate<void(TObject* sender, double time, TARGB& line, TARGB& fill)> OnAdjustColumn;
    TDelegate<int(TObject* sender, TEditorRequest id, int index, intptr_t value)> OnDispatcher;
    /// While the display is painted: after the grid's lines, and before the edited curve.
    TNotifyEvent OnPaintGrid;
    TNotifyEvent OnPaintGhosts;
    /// The point that is pressed or dragged, with the mouse position; -1 on release.
    TDelegate<void(TObject* sender, int index, int x, int y)> OnSelectPoint;
};

} // namespace kestrin
