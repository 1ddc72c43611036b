#pragma once

#include "base/Settings.h"
#include "editor/core/Document.h"

namespace kestrin {

enum TSnapKind : int { snapGrid, snapRegions, snapSamples, snapZeroCrossing, snapPitchPeriod };
enum TTimeFormat : int { timeAuto = -1, timeSamples, timeMilliseconds, timeBeats };

/// The section of an editor's key that holds its preferences and its buttons.
inline constexpr TStringView EnvironmentSection = u"Environment";

/// The user's preferences, and the state of the bar's switches.
struct TEditorSettings {
    /// Where they are kept. The owner sets it; without one nothing is read or written.
    TString RegKey;

    bool ViewRegions = true;
    bool ViewLoop = true;
    bool ScrollerAbove = false;
    bool ViewGradient = false;
    bool InvGrid = true; ///< The lines are darker than the background instead of lighter.
    bool NoAudioUndo = false;
    bool ScopeFancy = false;
    bool SpecNatView = false;
    bool SpecNatWeight = true;
    bool SpecReassigned = true;
    bool SpecEnhancedTime = false;
    bool ClickFree = false;
    bool DualVisMode = false;
    /// Region edges are dragged with the mouse, and a right click on one opens the region menu.
    bool RegionEditing = true;
    int SnapKind = snapGrid;
    int VisMode = 0;
    int SpecMaxBands = 1024;
    int ScopeStereo = 1;
    int TimeFormat = timeAuto;
    int SpecHQ = 1;
    TString SpecGradient = u"Furnace";

    // These mirror buttons, which the frame stores under their own names.
    bool StepEditing = false; ///< Dragging draws and erases instead of moving points.
    bool SnapToGrid = false;
    bool SlidePoints = true; ///< The later points move along with a dragged one.
    bool Frozen = false;

    // These are the owner's to set.
    bool ShowPanels = true;
    bool WheelZoom = true;

    /// Alt turns the snap switch round.
    bool IsSnapping(TShiftState shift) const { return SnapToGrid != shift.Has(ssAlt); }

    /// With the process's recent files. A stored number that is out of range counts as missing.
    void LoadSave(TQuickRegIniFile& ini, bool save);
};

template <class T>
struct TNamedSetting {
    TStringView Name;
    T* Value;
};

/// Loading leaves a value as it is when nothing is stored under its name.
void SaveLoadBooleans(std::initializer_list<TNamedSetting<bool>> values, TQuickRegIniFile& ini, TStringView section,
                      bool save);
void SaveLoadIntegers(std::initializer_list<TNamedSetting<int>> values, TQuickRegIniFile& ini, TStringView section,
                      bool save);

// What all editors of the process share. Main thread only.

/// Sets the data folder, and with it the folders of the modes.
void SetEnvEditorDataPath(TStringView path);
/// With a trailing backslash, unless it is empty.
const TString& EnvEditorDataPath();
/// Where the file dialogs of a mode open, without a trailing backslash. It follows the user's last choice.
TString& EnvEditorDataFolder(TEditedKind kind);
/// The impulse responses, with a trailing backslash.
TString EnvEditorReverbFolder();
/// Ten names once any editor has loaded its settings, the empty ones last.
std::vector<TString>& MRUFiles();

} // namespace kestrin
