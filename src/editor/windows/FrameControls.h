#pragma once

#include "controls/buttons/QuickBtn.h"
#include "controls/forms/WPControl.h"
#include "controls/scrollers/QuickScroller.h"
#include "controls/selectors/CellSelector.h"
#include "controls/simple/QuickPaintBox.h"
#include "editor/core/EditorState.h"
#include "forms/Building.h"

namespace kestrin {

class TQuickPopupMenuWindow;

class TMenuItem;
class TQuickPopupMenu;

/// The face of a button on the bar or a side panel: raised out of the editor's dark colour.
TColor RaisedButtonColor(TColor dark);
/// The glyph or caption of a switch on the bar or a side panel: lit while it is down.
TColor SwitchTextColor(bool down, TColor light);

/// Makes a control that `frame` owns, inside `parent`.
template <class T>
T* AddFrameControl(TWinControl& frame, TWinControl& parent, TStringView name, TPlacement place) {
    T* control = Own<T>(&frame);
    control->SetName(name);
    control->SetParent(&parent);
    control->SetBounds(place.Left, place.Top, place.Width, place.Height);
    return control;
}

/// Gives a menu the editor's dark colours, at every level.
void UseEditorMenuLook(TQuickPopupMenu& menu);
/// For a menu's `OnOpenWindow`: the same look, tinted.
void TintMenuWindow(TQuickPopupMenuWindow& window, TColor tint);

/// Which of the controls around the display an owner allows.
enum TPanelBit { pbEnvPanel = 0, pbLFOPanel = 1, pbGlobalPanel = 3, pbEditVolSel = 4 };
using TPanelBits = TFlags<TPanelBit, uint8_t>;

/// The controls of an editor frame, which owns them, and how they look and lie.
///
///     +--------------------------------------+---------------+
///     | EnvVisual                            | LevelScroller |
///     +----------------------+---------------+---------------+
///     | EnvPanel or LFOPanel | TimeScroller                  |
///     |                      | GlobalPanel, with the buttons |
///     +----------------------+-------------------------------+
struct TFrameControls {
    TQuickPaintBox* EnvVisual = nullptr;
    TQuickScroller* TimeScroller = nullptr;
    TQuickScroller* LevelScroller = nullptr;
    TWPControl* EnvPanel = nullptr;
    TWPControl* LFOPanel = nullptr;
    TWPControl* GlobalPanel = nullptr;
    TQuickBtn* MenuBtn = nullptr;
    /// Over a sample: the waveform, or one of the four amp envelopes, is edited.
    TPaintBoxSelector* EditVolSel = nullptr;
    TQuickBtn* UndoBtn = nullptr;
    // Over a sample only: the spectrum in place of the waveform, the regions and markers shown, click-free editing.
    TQuickBtn* VisModeBtn = nullptr;
    TQuickBtn* ViewNoiseBtn = nullptr;
    TQuickBtn* ViewPointsBtn = nullptr;
    TQuickBtn* CFEditingBtn = nullptr;
    TQuickBtn* FreezeBtn = nullptr;
    TQuickBtn* StepBtn = nullptr;
    TQuickBtn* SnapBtn = nullptr;
    TQuickBtn* SlideBtn = nullptr;
    // What is in them comes with their commands; the frame only opens them.
    TQuickPopupMenu* PointMenu = nullptr;      ///< Given by the envelope commands.
    TQuickPopupMenu* EnvOptionsMenu = nullptr; ///< The options button's menu while an envelope is edited; given too.
    TQuickPopupMenu* WAVOptionsMenu = nullptr; ///< And while a sample is.
    TQuickPopupMenu* RegionMenu = nullptr;
    TMenuItem* UndoHistMenu = nullptr; ///< Of `EnvOptionsMenu`: filled as it opens.

    TPanelBits PanelBits{pbEnvPanel, pbLFOPanel, pbGlobalPanel, pbEditVolSel};

    /// The options button's menu in the present mode.
    TQuickPopupMenu* OptionsMenu(const TEditorState& editor) const;

    /// Makes the controls at their sizes for 96 PPI, without handlers.
    void CreateControls(TWinControl& frame);
    /// Shows what the edited envelope calls for, and gives the display the rest.
    void ArrangeControls(TWinControl& frame, const TEditorState& editor) const;
    /// The frame's own colour shows in the gaps between the controls.
    void ColorControls(TWinControl& frame, const TEditorColors& colors) const;
    /// A switch that is on has a lit glyph on a raised face.
    void ShowSwitchStates(const TEditorColors& colors) const;
    void AddAmpEnvelopeSelector(TWinControl& frame, TWinControl& bar);
    /// The glyph of one cell of `EditVolSel`: lit in its envelope's colour while it is chosen.
    void PaintAmpEnvelopeCell(int cell, float chosen, const TRect& rect) const;
};

} // namespace kestrin
