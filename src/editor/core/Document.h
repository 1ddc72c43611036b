#pragma once

#include "editor/core/SampleMode.h"
#include "envelope/CustomMEnvelope.h"

#include <vector>

namespace kestrin {

enum TEditedKind { edSample = -1, edEnvelope, edLFO, edMap };

/// A range of editor time; -1 for both ends when there is none.
struct TSelection {
    double Start = -1;
    double End = -1;

    bool Exists() const { return End != -1; }
    bool operator==(const TSelection&) const = default;
};

/// What an editor edits, and the line to its owner. The owner keeps the envelope alive, and may read it from other
/// threads except between `BeginEdit` and `EndEdit`.
class TEditorDocument {
public:
    TEditorDocument(IEditorSurface& surface, const TEditorEvents& events, TObject* sender)
        : FSurface(surface), FEvents(events), FSender(sender) {}

    const TEditorEvents& Events() const { return FEvents; }
    TObject* Sender() const { return FSender; }

    /// Null when none is attached.
    TCustomMEnvelope* Envelope() const { return FEnvelope; }
    bool HasEnvelope() const { return FEnvelope != nullptr; }
    /// Whether an envelope is attached that has a point of that index.
    bool HasPoint(int index) const { return HasEnvelope() && index >= 0 && index < Envelope()->PointCount(); }
    /// `edSample` in sample mode, also while an amp envelope lies over the sample.
    TEditedKind EnvKind() const { return FSampleMode ? edSample : FEnvKind; }
    /// Only takes the pointer and its kind: see `TEditorCore::SetEnvelope`.
    void TakeEnvelope(TCustomMEnvelope* envelope);

    /// Null while no sample is attached.
    ISampleMode* SampleMode() const { return FSampleMode; }
    void SetSampleMode(ISampleMode* mode) { FSampleMode = mode; }

    /// The level axis runs from -1 to 1.
    bool Bipolar() const { return FBipolar; }
    /// The time unit is the beat.
    bool TempoBased() const { return FTempoBased; }
    /// Of the time axis.
    double Length() const { return FLength; }
    /// Reads those three from the envelope again.
    void RecalcState();
    /// In sample mode those three come from the sample.
    void SetSampleState(double length, bool tempoBased, bool bipolar = false) {
        FLength = length, FTempoBased = tempoBased, FBipolar = bipolar;
    }

    TSelection Selection() const { return FSelection; }
    /// In either order; equal ends select nothing. Only stores it: `TEditorView::SetSelection` also repaints. Returns
    /// whether it changed.
    bool SetSelection(double a, double b);

    /// The sample has changed since it was loaded or saved.
    bool Modified() const { return FModified; }
    /// A load or a save that worked clears it.
    void SetModified(bool modified) { FModified = modified; }

    /// Prefer `TEditScope`, which cannot forget the other half. An `EndEdit` too many does nothing.
    void BeginEdit(TMEUpdate flags);
    void EndEdit(bool redraw);
    int EditDepth() const { return int(FEditStack.size()); }

    void Redraw();
    void ShowHint(const TString& text) const { FEvents.OnShowHint(FSender, text); }
    int DoEvent(TEditorRequest id, int index = 0, intptr_t value = 0) const {
        return FEvents.OnDispatcher(FSender, id, index, value);
    }

private:
    IEditorSurface& FSurface;
    const TEditorEvents& FEvents;
    TObject* FSender;

    TWeak<TCustomMEnvelope> FEnvelope;
    ISampleMode* FSampleMode = nullptr;
    TEditedKind FEnvKind = edEnvelope;
    bool FBipolar = false;
    bool FTempoBased = false;
    double FLength = 0;
    TSelection FSelection;
    bool FModified = false;
    std::vector<TMEUpdate> FEditStack; ///< The open brackets, innermost last.
};

/// An edit bracket for a scope. It may also be closed early, as `Reload` and `EnvelopeChanged` do.
class [[nodiscard]] TEditScope {
public:
    TEditScope(TEditorDocument& document, TMEUpdate flags, bool redraw = false);
    ~TEditScope();
    TEditScope(const TEditScope&) = delete;
    TEditScope& operator=(const TEditScope&) = delete;

private:
    TEditorDocument& FDocument;
    int FOuterDepth;
    bool FRedraw;
};

} // namespace kestrin
