/*
 * Tracks what is being edited and brackets each change for the owner. BeginEdit stacks its flags
 * and EndEdit hands the same flags back, so nested edits close innermost first. While a sample
 * mode is set, it takes over the recalculation of length, tempo and polarity. TEditScope ties a
 * bracket to a C++ scope.
 */
#include "editor/core/Document.h"

#include "audio/WAVSample.h"
#include "base/Errors.h"
#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "envelope/MMap.h"

namespace kestrin {

// Null matches none of the casts, so detaching leaves the previous kind in place.
void TEditorDocument::TakeEnvelope(TCustomMEnvelope* envelope) {
    FEnvelope = envelope;
    if (dynamic_cast<TMEnvelope*>(envelope)) FEnvKind = edEnvelope;
    if (dynamic_cast<TMLFO*>(envelope)) FEnvKind = edLFO;
    if (dynamic_cast<TMMap*>(envelope)) FEnvKind = edMap;
}

void TEditorDocument::RecalcState() {
    if (FSampleMode) return FSampleMode->RecalcState();
    if (!FEnvelope) return;
    FBipolar = FEnvelope->IsBipolar();
    FTempoBased = FEnvelope->ModeFlags().Has(emTempoBased);
    FLength = FEnvelope->MaxLength();
}

bool TEditorDocument::SetSelection(double a, double b) {
    // A sample without frames has nothing to select.
    const bool empty = a == b || (FSampleMode && FSampleMode->Sample().IsEmpty());
    const TSelection selection = empty ? TSelection{} : TSelection{std::min(a, b), std::max(a, b)};
    return std::exchange(FSelection, selection) != selection;
}

void TEditorDocument::BeginEdit(TMEUpdate flags) {
    FEditStack.push_back(flags);
    // Set before the owner is told, and EndEdit does not clear it.
    FModified |= flags.HasAny({MEUpdate_Waveform, MEUpdate_Format, MEUpdate_Regions});
    FEvents.OnBeginUpdate(FSender, flags);
}

void TEditorDocument::EndEdit(bool redraw) {
    if (FEditStack.empty()) return;
    const TMEUpdate flags = FEditStack.back();
    // Popped before anyone is notified, so an edit begun inside a notification gets its own entry
    // and cannot disturb this one.
    FEditStack.pop_back();
    // The owner may hold a lock until it is told, so nothing may come between.
    Guarded([&] {
        if (flags.Has(MEUpdate_Points)) FSurface.Notify(snPointsEdited);
        if (flags.HasAny({MEUpdate_TempoBased, MEUpdate_Global, MEUpdate_Enable})) FSurface.Notify(snSettingsEdited);
        if (FSampleMode) FSampleMode->EditEnded(flags);
    });
    FEvents.OnEndUpdate(FSender, flags);
    if (redraw) Redraw();
}

void TEditorDocument::Redraw() {
    FSurface.InvalidateDisplay({0, 0, INT16_MAX, INT16_MAX});
    if (FSampleMode) FSurface.InvalidateTimeScroller();
}

TEditScope::TEditScope(TEditorDocument& document, TMEUpdate flags, bool redraw)
    : FDocument(document), FOuterDepth(document.EditDepth()), FRedraw(redraw) {
    document.BeginEdit(flags);
}

// Closes whatever is still open above the depth found at construction, and does nothing if the
// bracket was closed early. EndEdit pops before it calls out, so each round makes progress.
TEditScope::~TEditScope() {
    while (FDocument.EditDepth() > FOuterDepth) Guarded([this] { FDocument.EndEdit(FRedraw); });
}

} // namespace kestrin
