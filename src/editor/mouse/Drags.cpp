/*
 * Implements the drags of a point, a segment's tension and an LFO's phase. A factory function
 * makes each one, and Move then turns pointer positions into changes of the envelope, each in its
 * own edit scope. The point and phase drags keep the time that the pointer has used up so far,
 * while the tension drag adds up relative travel. The point and tension drags look up
 * Pointer.HotPoint afresh at each move, so it has to stay valid while they run.
 */
#include "editor/mouse/Drags.h"

#include "editor/display/CurveLayout.h"
#include "envelope/MLFO.h"

namespace kestrin {

namespace {

// FDragTime is the time at which the pointer holds the point, and it advances only as far as the
// point does. With the pointer dragged from 10 to 13 and the point stopped after 2, it becomes 12;
// going back to 12 then asks for no movement.
class TPointDrag : public TDrag {
public:
    TPointDrag(TEditorState& editor, TViewNavigator& navigator, int anchorX)
        : TDrag(editor), FNavigator(navigator), FDragTime(editor.Viewport.PixelToTime(anchorX)) {}

    void Move(TPoint position, TShiftState shift) override {
        const int index = FEditor.Pointer.HotPoint;
        if (!FEditor.Document.HasPoint(index)) return;
        // Scrolling comes first, so that the pixel is converted below with the viewport as the
        // scroll leaves it.
        FNavigator.AutoScrollAt(position);

        // A copy, because the old delta is needed after SetPoint has changed the point.
        const TMEnvPoint old = Envelope().Points()[index];
        const bool unbound = shift.HasAll({ssShift, ssCtrl});
        const bool snapping = !unbound && FEditor.Settings.IsSnapping(shift);
        // Ctrl alone holds the time and Shift alone the level. With both, neither is held and
        // snapping is off.
        const double later = shift.Has(ssCtrl) && !unbound ? 0 : TimeShift(index, position.X, snapping, shift);
        const float value = shift.Has(ssShift) && !unbound ? old.Value : ValueAt(position.Y, snapping);

        if (std::abs(later) > EnvelopeNoise || value != old.Value) {
            const TRepaintChanges repaint(FEditor);
            const TEditScope edit(FEditor.Document, MEUpdate_Points);
            Envelope().SetPoint(index, old.Delta + later, value, FEditor.Settings.SlidePoints);
            // By as much as the point really went, so that one that was held back waits for the pointer.
            FDragTime += double(Envelope().Points()[index].Delta) - old.Delta;
        }
        FEditor.Document.Events().OnSelectPoint(FEditor.Document.Sender(), index, position.X, position.Y);
        FEditor.Document.ShowHint(FEditor.Texts.PointHint(index));
    }

private:
    /// A snapped point lies this near to its grid line, and need not be moved there again.
    static constexpr double EnvelopeNoise = 1.0 / (1 << 25);

    // How far the point has to move in time. Snapping applies to the target and not to the
    // distance: with grid lines at whole numbers, a point at 4 that is pulled by 0.7 aims at 4.7,
    // snaps to 5 and gets a shift of 1.
    double TimeShift(int index, int x, bool snapping, TShiftState shift) const {
        const double wanted = FEditor.Viewport.PixelToTime(x) - FDragTime;
        const double time = Envelope().GetPointTime(index);
        return snapping ? FEditor.Grids.SnapTime(time + wanted, shift) - time : wanted;
    }

    float ValueAt(int y, bool snapping) const {
        const double level = LevelAtRow(FEditor, y);
        return float(snapping ? FEditor.Grids.QuantizeToGrid(axLevel, level) : level);
    }

    TViewNavigator& FNavigator;
    double FDragTime;
};

// Bends a segment by relative travel, adding it up in Pointer.NewPointTension. That value has to
// hold the segment's own tension before the first move, and it is also what the next added point
// receives.
class TTensionDrag : public TDrag {
public:
    using TDrag::TDrag;

    void Move(TPoint position, TShiftState shift) override {
        TPointerState& pointer = FEditor.Pointer;
        const int index = pointer.HotPoint;
        // The first point ends no segment, and index - 1 below would fall outside the points.
        if (index < 1 || !FEditor.Document.HasPoint(index)) return;

        TMEnvPoint& point = Envelope().Points()[index];
        // The curve follows the hand, so a falling segment bends the other way.
        const double direction = Envelope().Points()[index - 1].Value > point.Value ? -1 : 1;
        const double change =
            direction * Travel(FEditor.Surface.HiddenDragDelta(position)) / (shift.Has(ssCtrl) ? 20 : 1);
        // Clamping the running sum means that travel past the limit is not stored, so turning back
        // takes effect at once.
        pointer.NewPointTension = float(Clamp(pointer.NewPointTension + change, -1, 1));
        pointer.NewPointKind = point.Kind;

        if (pointer.NewPointTension != point.Tension) {
            const TRepaintChanges repaint(FEditor);
            const TEditScope edit(FEditor.Document, MEUpdate_Tensions);
            point.Tension = pointer.NewPointTension;
            Envelope().Changed();
        }
        FEditor.Document.ShowHint(FEditor.Texts.TensionHint(index));
    }

private:
    /// In whole tensions. A finger has no Ctrl key: it makes the drag finer by moving aside.
    double Travel(const THiddenMove& move) {
        // At scale 1, 50 pixels up give 50 / 200 = 0.25. A finger that is 412 pixels aside is 400
        // beyond the dead zone, which halves that to 0.125. For a mouse FSideways stays 0 and the
        // damping is 1.
        constexpr double pixelsPerTension = 200, deadZone = 12, pixelsPerHalving = 400;
        const double scale = FEditor.Viewport.DisplayScale;
        if (move.ByFinger) FSideways += move.Right / scale;
        const double damping = std::exp2(-std::max(std::abs(FSideways) - deadZone, 0.0) / pixelsPerHalving);
        return move.Up / (pixelsPerTension * scale) * damping;
    }

    // Signed sum of a finger's sideways travel, so moving back restores the full speed.
    double FSideways = 0;
};

// Moves the wave along with the pointer. FDragTime is the time up to which the pointer's travel
// has been turned into phase.
class TPhaseDrag : public TDrag {
public:
    TPhaseDrag(TEditorState& editor, int anchorX) : TDrag(editor), FDragTime(editor.Viewport.PixelToTime(anchorX)) {}

    void Move(TPoint position, TShiftState shift) override {
        auto* lfo = dynamic_cast<TMLFO*>(&Envelope());
        const TViewport& viewport = FEditor.Viewport;
        const double cyclesPerPixel = lfo ? lfo->SpeedToStep(viewport.TimePerPixel()) / PhaseCycle : 0;
        double cycles = (position.X - viewport.TimeToColumn(FDragTime)) * cyclesPerPixel;
        // To the nearest eighth: 0.2 cycles become 0.25, and 0.05 become 0. Travel that rounds to
        // 0 is not lost, as FDragTime stays behind until it suffices.
        if (FEditor.Settings.IsSnapping(shift)) cycles = std::nearbyint(cycles * 8) / 8;
        // This also covers an envelope that is no LFO: its cyclesPerPixel is 0, so neither the
        // null lfo nor the division below is reached.
        if (cycles == 0) return;

        const TEditScope edit(FEditor.Document, MEUpdate_Points, true);
        // Dragging to the right lowers the phase, which moves the wave to the right.
        lfo->SetPhase(lfo->GetPhase() - cycles);
        // Advances by the snapped amount, so the rounding remainder counts in the next move.
        FDragTime += cycles / cyclesPerPixel * viewport.TimePerPixel();
    }

private:
    double FDragTime;
};

} // namespace

double LevelAtRow(const TEditorState& editor, int y) {
    const TCustomMEnvelope& envelope = *editor.Document.Envelope();
    // An envelope has to be attached, as the pointer is not tested.
    return Clamp(editor.Viewport.PixelToLevel(y), envelope.MinValue(), envelope.MaxValue());
}

std::unique_ptr<TDrag> DragPoint(TEditorState& editor, TViewNavigator& navigator, int anchorX) {
    return std::make_unique<TPointDrag>(editor, navigator, anchorX);
}

std::unique_ptr<TDrag> DragTension(TEditorState& editor) {
    return std::make_unique<TTensionDrag>(editor);
}

std::unique_ptr<TDrag> DragLFOPhase(TEditorState& editor, int anchorX) {
    return std::make_unique<TPhaseDrag>(editor, anchorX);
}

} // namespace kestrin
