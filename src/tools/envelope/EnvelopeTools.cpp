/*
 * Joins each envelope tool's settings to the function that does its work. Every Apply here passes
 * that function as a lambda to TEnvelopeToolRun::Apply, which restores, stores the undo step and
 * runs the lambda only when `process` is set. The constructors may find no envelope and then leave
 * the defaults alone.
 */
#include "tools/envelope/EnvelopeTools.h"

namespace kestrin {

TScaleLevelsTool::TScaleLevelsTool(TEditorCore& editor) : TEnvelopeTool(editor) {
    if (const TCustomMEnvelope* envelope = Envelope()) Settings = TScaleLevelsSettings::ForEnvelope(*envelope);
    // Read after the settings were fitted to the envelope, so it holds that envelope's center.
    FDefaultCenter = Settings.CenterWheel;
}

void TScaleLevelsTool::Apply(bool process, bool saveUndo) {
    // The qualified name is needed: this class's own Apply hides the template.
    TEnvelopeToolRun::Apply(process, saveUndo, ScaleLevelsStyle,
                            [this](TCustomMEnvelope& envelope) { ScaleLevels(envelope, Settings); });
}

void TDecimateTool::Apply(bool process, bool saveUndo) {
    TEnvelopeToolRun::Apply(process, saveUndo, DecimateStyle,
                            [this](TCustomMEnvelope& envelope) { DecimatePoints(envelope, Settings); });
}

void TSmoothUpTool::Apply(bool process, bool saveUndo) {
    TEnvelopeToolRun::Apply(process, saveUndo, SmoothUpStyle,
                            [this](TCustomMEnvelope& envelope) { SmoothUp(envelope, Settings); });
}

TCreateSequenceTool::TCreateSequenceTool(TEditorCore& editor) : TEnvelopeTool(editor) {
    if (const TCustomMEnvelope* envelope = Envelope()) {
        FHasArpBreaks = envelope->Caps().Has(ecArpBreaks);
        FShowsTimeMul = envelope->IsUnlimited();
    }
}

void TCreateSequenceTool::Apply(bool process, bool saveUndo) {
    TEnvelopeToolRun::Apply(process, saveUndo, CreateSequenceStyle, [this](TCustomMEnvelope& envelope) {
        CreateSequence(envelope, SequencePattern(), Settings, FHasArpBreaks);
    });
}

// Works on its own prepared copy, so FilterImpulse() stays untouched while the tool is open.
TEnvFilterTool::TEnvFilterTool(TEditorCore& editor) : TEnvelopeTool(editor), FImpulse(Make<TMMap>()) {
    FImpulse->Assign(FilterImpulse());
    PrepareFilterImpulse(*FImpulse);
}

// Writes the copy back however the tool was closed, cancelling included.
TEnvFilterTool::~TEnvFilterTool() {
    FilterImpulse().Assign(*FImpulse);
}

void TEnvFilterTool::Apply(bool process, bool saveUndo) {
    TEnvelopeToolRun::Apply(process, saveUndo, EnvFilterStyle,
                            [this](TCustomMEnvelope& envelope) { FilterEnvelope(envelope, *FImpulse, Settings); });
}

} // namespace kestrin
