/*
 * Draws or erases envelope points along the path of the mouse. Each move is split into pixel
 * columns; a column clears the points around its time and, when drawing, puts one point there.
 * Cleared points are only marked until the whole move is done, and the release then thins out the
 * stretch that was drawn.
 */
#include "editor/display/CurveLayout.h"
#include "editor/mouse/Drags.h"
#include "envelope/Curves.h"

namespace kestrin {

namespace {

/// What a freehand line may lose when it is simplified.
constexpr double FreehandTolerance = 1.0 / 512;
/// A shade over a half, so that no point slips between two neighbouring windows.
constexpr double HalfWindow = 0.5 + 1.0 / 65536;

class TStepDrag : public TDrag {
public:
    TStepDrag(TEditorState& editor, bool erase) : TDrag(editor), FErase(erase) {}

    void Move(TPoint position, TShiftState shift) override {
        if (!FEditor.Settings.StepEditing) return;
        const TStroke to{position.X, LevelAtRow(FEditor, position.Y)};
        // The first move has no predecessor, so the stroke starts and ends at the same spot and
        // edits one column.
        const TStroke from = std::exchange(FLast, to).value_or(to);
        {
            const TRepaintChanges repaint(FEditor);
            const TEditScope edit(FEditor.Document, MEUpdate_Points);
            const int columns = std::abs(to.X - from.X);
            for (int i = 0; i <= columns; ++i) {
                // A fast mouse skips pixels, so the columns between are filled in. From column 10
                // at 0.2 to column 14 at 0.6, the levels are 0.2, 0.3, 0.4, 0.5 and 0.6. A stroke
                // within one column takes the new level, avoiding a division by zero.
                const double level = std::lerp(from.Level, to.Level, columns ? double(i) / columns : 1);
                EditColumn(from.X + i * Sign(to.X - from.X), level, shift);
            }
            Envelope().CompactPoints();
        }
        FEditor.Surface.UpdateDisplay();
    }

    void Finish(TShiftState shift) override {
        const bool keepsEveryStep = FEditor.Settings.SnapToGrid && shift.Has(ssCtrl);
        // FStepMax stays negative when only erasing took place or no column was in range, so there
        // is nothing to simplify.
        if (FStepMax < 0 || keepsEveryStep) return;
        const TEditScope edit(FEditor.Document, MEUpdate_Points);
        Envelope().Decimate(FEditor.Settings.IsSnapping(shift) ? EnvelopeEpsilon : FreehandTolerance, FStepMin,
                            FStepMax);
    }

private:
    struct TStroke {
        int X;
        double Level;
    };

    void EditColumn(int x, double level, TShiftState shift) {
        double time = FEditor.Viewport.PixelToTime(x), window = FEditor.Viewport.TimePerPixel();
        if (time < 0 || time > FEditor.Document.Length() + EnvelopeEpsilon) return;
        if (FErase) return void(ClearWindow(time, window));

        FStepMin = std::min(FStepMin, time);
        FStepMax = std::max(FStepMax, time);
        if (FEditor.Settings.IsSnapping(shift)) {
            time = FEditor.Grids.QuantizeToGrid(axTime, time);
            level = FEditor.Grids.QuantizeToGrid(axLevel, level);
            // With a grid step of 0.25, a point drawn at 1 clears those from about 0.875 to 1.125,
            // leaving one per step.
            window = std::max(window, FEditor.Grids[axTime].Step);
        }
        DrawPoint(ClearWindow(time, window), time, float(level), shift);
    }

    /// Marks the points around a time for removal. Returns the one that stays to be drawn on, or -1.
    int ClearWindow(double time, double width) {
        int kept = -1;
        double pointTime = 0;
        for (int i = 0; i < Envelope().PointCount(); ++i) {
            TMEnvPoint& point = Envelope().Points()[i];
            // Marked points still count here, because the times of later points build on their
            // deltas.
            pointTime += point.Delta;
            if (pointTime >= time + width * HalfWindow) break;
            if (pointTime <= time - width * HalfWindow || point.Kind == ckRemoved) continue;

            const bool reusable = !FErase && kept < 0 && std::abs(pointTime - time) <= EnvelopeEpsilon;
            // A point that cannot be deleted is kept even off the exact time, and takes the new
            // level where it stands.
            if (reusable || !Envelope().CanDeletePoint(i))
                kept = i;
            else
                point.Kind = ckRemoved;
        }
        return kept;
    }

    void DrawPoint(int index, double time, float level, TShiftState shift) {
        if (index < 0)
            index = Envelope().InsertPointAt(time, level, 0);
        else
            Envelope().SetPoint(index, Envelope().Points()[index].Delta, level, false);

        if (!FEditor.Settings.SnapToGrid) return;
        TMEnvPoint& point = Envelope().Points()[index];
        point.Tension = shift.Has(ssShift) ? 0 : FEditor.Pointer.NewPointTension;
        point.Kind = shift.Has(ssShift) ? ckHold : FEditor.Pointer.NewPointKind;
    }

    const bool FErase;
    std::optional<TStroke> FLast;
    double FStepMin = UnlimitedLength;
    double FStepMax = -UnlimitedLength;
};

} // namespace

std::unique_ptr<TDrag> DragSteps(TEditorState& editor, bool erase) {
    return std::make_unique<TStepDrag>(editor, erase);
}

} // namespace kestrin
