#pragma once

#include "editor/SampleEditor.h"
#include "editor/display/DisplayPainter.h"
#include "editor/mouse/EnvelopeMouse.h"
#include "editor/mouse/SampleMouse.h"

namespace kestrin {

/// How the editor catches up with a change to the whole envelope.
enum TAfterEdit {
    aeRedraw, ///< `EnvelopeChanged`
    aeReload, ///< `Reload`
};

/// An envelope editor without its window: the pieces, and the few operations that involve several of them.
/// `TMEnvEditor` wraps it in a control. Main thread only.
class TEditorCore : public TEditorState {
public:
    TDisplayPainter Display{*this};
    TViewNavigator Navigator{*this};
    TEnvelopeMouse Mouse{*this, Navigator};

    /// Calls nothing on the surface, which may still be under construction.
    TEditorCore(IEditorSurface& surface, const TEditorEvents& events, TObject* sender);

    /// Enters sample mode with a sample that the owner keeps alive, and starts a new history. With null it changes
    /// nothing: nothing leaves sample mode.
    void AttachSample(TWAVSample* sample);
    /// Null until a sample was attached.
    TSampleEditor* SampleEditor() const { return FSampleEditor.get(); }
    /// The sample mouse works over a sample unless an amp envelope lies over it.
    void MouseDown(TMouseButton button, TShiftState shift, TPoint position);
    void MouseMove(TShiftState shift, TPoint position);
    void MouseUp(TShiftState shift);
    /// The navigator's gestures, except that over a sample a tap to the right of the pressing finger selects anew
    /// from the tap, as a Ctrl press there would, until the gesture ends.
    bool Gesture(const TGestureEventInfo& gesture);

    /// Shows another envelope, or with null none, and starts a new history.
    void SetEnvelope(TCustomMEnvelope* envelope);
    /// The same with the history kept. It ends any drag and zooms out.
    void AttachEnvelope(TCustomMEnvelope* envelope);

    /// These two close the innermost edit bracket: the first after anything about the envelope may have changed, the
    /// second after only its points have. Without an envelope `EnvelopeChanged` does nothing.
    void Reload();
    void EnvelopeChanged();

    /// A whole command: the undo step, the bracket and the catching up. Nothing without an envelope.
    ///
    ///     core.EditEnvelope(u"flip vertically", aeRedraw, [](TCustomMEnvelope& e) { e.InvertValues(); });
    template <class TChange>
    void EditEnvelope(TStringView undoName, TAfterEdit after, TChange change) {
        if (!Document.HasEnvelope()) return;
        Undo.SaveEnvelopeUndo(undoName);
        const TEditScope edit(Document, MEUpdate_All, true);
        change(*Document.Envelope());
        after == aeReload ? Reload() : EnvelopeChanged();
    }

    /// Adds a point on the curve at each marker line, such as the play position.
    void InsertPointsAtMarkers();

    /// A frozen editor hides its points, and the mouse only pans and reads values.
    void SetFrozen(bool frozen);
    /// Call it after changing `Colors`.
    void ApplyColors();

private:
    bool SampleMouseApplies() const { return FSampleMouse && !Document.HasEnvelope(); }

    std::unique_ptr<TSampleEditor> FSampleEditor;
    std::unique_ptr<TSampleMouse> FSampleMouse;
    bool FTapSelecting = false;
};

} // namespace kestrin
