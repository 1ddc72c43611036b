// Each envelope tool as its dialog uses it: the settings that its controls edit, and one `Apply` that previews,
// accepts or cancels on the editor's envelope. A dialog keeps one of these from `InitForEditor` to its end.
#pragma once

#include "tools/envelope/FilterTool.h"
#include "tools/envelope/LevelTools.h"
#include "tools/envelope/SequenceTool.h"

namespace kestrin {

/// Apply(true, false) previews; Apply(true, true) accepts as one undo step; Apply(false, false) cancels.
template <class TSettings>
class TEnvelopeTool : public TEnvelopeToolRun {
public:
    TSettings Settings;

    using TEnvelopeToolRun::TEnvelopeToolRun;
    virtual ~TEnvelopeTool() = default;
    virtual void Apply(bool process, bool saveUndo) = 0;
};

class TScaleLevelsTool final : public TEnvelopeTool<TScaleLevelsSettings> {
public:
    /// Starts with the centre at the envelope's value offset, where the defaults change nothing.
    explicit TScaleLevelsTool(TEditorCore& editor);
    /// The centre's default, which "Reset" goes back to.
    int DefaultCenter() const { return FDefaultCenter; }
    void Apply(bool process, bool saveUndo) override;

private:
    int FDefaultCenter = 0;
};

class TDecimateTool final : public TEnvelopeTool<TDecimateSettings> {
public:
    using TEnvelopeTool::TEnvelopeTool;
    void Apply(bool process, bool saveUndo) override;
};

class TSmoothUpTool final : public TEnvelopeTool<TSmoothUpSettings> {
public:
    using TEnvelopeTool::TEnvelopeTool;
    void Apply(bool process, bool saveUndo) override;
};

/// Works on the process's shared pattern, which outlives the dialog.
class TCreateSequenceTool final : public TEnvelopeTool<TSequenceSettings> {
public:
    explicit TCreateSequenceTool(TEditorCore& editor);
    /// Whether the envelope takes arpeggiator breaks, so that the increment row shows.
    bool HasArpBreaks() const { return FHasArpBreaks; }
    /// A bounded envelope, such as a map, is stretched over its length, so the step length means nothing there.
    bool ShowsTimeMultiplier() const { return FShowsTimeMul; }
    void Apply(bool process, bool saveUndo) override;

private:
    bool FHasArpBreaks = false;
    bool FShowsTimeMul = true;
};

/// Edits a copy of the shared impulse, which goes back to it when the tool ends, also after a cancel.
class TEnvFilterTool final : public TEnvelopeTool<TEnvFilterSettings> {
public:
    explicit TEnvFilterTool(TEditorCore& editor);
    ~TEnvFilterTool() override;
    /// What the dialog's own editor shows and edits.
    TMMap& Impulse() { return *FImpulse; }
    void Apply(bool process, bool saveUndo) override;

private:
    TOwned<TMMap> FImpulse;
};

} // namespace kestrin
