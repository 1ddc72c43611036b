#pragma once

#include "base/Geometry.h"
#include "dsp/ValueTexts.h"
#include "editor/Zones.h"

#include <memory>
#include <span>
#include <vector>

namespace kestrin {

class TControl;

// The two small interfaces through which a plug-in and its editor know each other. Everything runs on the main
// thread unless it says otherwise.

/// An entry that the host wants in a control's menu.
struct THostMenuItem {
    TString Caption;
    bool Enabled = true;
    bool Checked = false;
};

/// The plug-in, as its editor sees it.
class IZoneOwner {
public:
    virtual TZoneModel& Model() = 0;

    /// Go round every change to a zone; pairs may nest. The host plays no note in between. `EndEdit` finds the zones
    /// that are in use now and has the editor repaint them.
    virtual void BeginEdit() = 0;
    virtual void EndEdit() = 0;

    /// Has the host ask for the zone's new name, at that place on the screen. When the user confirms one, it is stored,
    /// the editor and the host are told, and the result is true. The plug-in and its editor may be gone by then.
    virtual bool RenameZone(int index, TPoint screenPosition) = 0;

    /// Calls `IPlugEditor::SetPlayPosition` with the last note's key position or velocity, by the current map.
    virtual void ShowLastInput() = 0;
    virtual void SendHintToHost(TStringView text) = 0;
    virtual void ShowPitchHint(int value, TPitchUnit unit) = 0;

    /// The host's entries for a control's menu, and the user's choice among them.
    virtual std::vector<THostMenuItem> GetHostMenu(int menuID) = 0;
    virtual void ChooseHostMenuEntry(int menuID, int entry) = 0;

    /// Commits a state that was loaded aside, with no edit bracket, and shows it. The editor calls it after
    /// `IPlugEditor::PostLoadedState`, by when later loads may have taken its place, or a later call it. False when
    /// the state has to wait, as while an edit is open: the editor asks again later.
    virtual bool TakeLoadedState() = 0;

protected:
    ~IZoneOwner() = default;
};

/// The sizes that the host asks for, in scaled pixels.
struct TEditorLimits {
    int Width = 0;
    int MinHeight = 0;
    int MaxHeight = 0;
    int ExtraSize = 0;
};

/// The editor, as its plug-in sees it. It lives from the end of the plug-in's construction to the start of its
/// teardown, so the model outlives it.
class IPlugEditor {
public:
    virtual ~IPlugEditor() = default;

    /// Puts the panel into the host's window, or with 0 takes it back. Returns the panel's window.
    virtual intptr_t PlaceInWindow(intptr_t parentWindow) = 0;
    virtual TEditorLimits Limits() const = 0;
    /// The panel's present size.
    virtual TPoint PanelSize() const = 0;
    /// Paints the panel's top left corner: rows of `size.X` blue, green and red bytes, bottom row first, no padding.
    virtual void RenderPicture(std::span<uint8_t> pixels, TPoint size) = 0;
    /// Offers a navigation command of the host to an open popup menu; true when there was one to take it.
    virtual bool ForwardKeyToMenu(int command, int amount) = 0;
    virtual bool OwnsControl(const TControl& control) const = 0;

    virtual void UpdateZoneNames() = 0;
    /// Sets the map selector and shows the current zone anew. Called once after creation.
    virtual void SelectMap(TMapChoice map) = 0;
    /// The zones, the current map and its choice changed all at once, as when a state is loaded: the editor shows them
    /// anew at its next paint, however often this comes before it.
    virtual void ShowNewZones() = 0;
    virtual void RepaintZones() = 0;
    /// Marks a place, 0..1, on the map that is shown.
    virtual void SetPlayPosition(double position) = 0;

    /// A note's key position during manual mapping. Called on the host's voice thread: it must only post a message.
    virtual void PostLearnedKey(float position) = 0;

    /// Whether a loaded state may change the zones at once: on the editor's thread, while none of its dialogs is open
    /// there. Any thread.
    virtual bool IsReadyForState() const = 0;
    /// A state was read aside: has the editor's thread call `IZoneOwner::TakeLoadedState` once it is ready, after a
    /// short wait, so that of states that a host loads quickly one after another it takes only the newest. Only posts a
    /// message. Any thread.
    virtual void PostLoadedState() = 0;
};

/// Where an editor keeps its settings and finds its files.
struct TEditorPlaces {
    TString RegistryKey;
    TString DataFolder; ///< With a trailing backslash.
};

using TEditorFactory = std::unique_ptr<IPlugEditor> (*)(IZoneOwner& owner, const TEditorPlaces& places);

} // namespace kestrin
