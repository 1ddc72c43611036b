// The option dialogs that a save in a compressed format asks first: one quality dialog for Ogg Vorbis, WavPack and
// FLAC, and one for MP3's bit rate. Each format keeps its own place and value, under its form's name.
#pragma once

#include "editor/commands/SampleFiles.h"
#include "tools/sample/ExportOptions.h"
#include "tools/windows/MEBaseModalForm.h"

#include <optional>

namespace kestrin {

/// What the option dialogs do as they close: whatever the editor previews stops.
void StopPreview(TMEBaseModalForm& form);

class TMEOggOptionsForm : public TMEBaseModalForm {
public:
    TSysBtn* OkBtn = nullptr;
    TVectorPanel* OptionsBox = nullptr;
    TQuickLabel* BitrateCaptionLabel = nullptr;
    TQuickLabel* BitrateLabel = nullptr;
    TVectorSlider* BitrateWheel = nullptr;
    TQuickLabel* BitDepthLabel = nullptr;
    TQuickCombo* BitDepthBox = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    /// Sets the format, with the name, the caption, the label and the slider's range that belong to it, then loads
    /// that format's settings.
    void InitForEditor(TEditorCore& editor, TExportMode mode);

    /// What the writer takes; see `ExportQuality` and `ExportBitDepth`.
    float GetQuality() const;
    int GetBitDepth() const;

    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

protected:
    void Build() override;
    void EndTool() override { StopPreview(*this); }

private:
    void UpdateLayout();
    void BitrateWheelChange(TObject*);

    TExportMode FMode = emOgg;
};

class TMEMP3OptionsForm : public TMEBaseModalForm {
public:
    TSysBtn* OkBtn = nullptr;
    TVectorPanel* OptionsBox = nullptr;
    TQuickLabel* BitrateLabel2 = nullptr;
    TQuickLabel* BitrateLabel = nullptr;
    TVectorSlider* BitrateWheel = nullptr;

    using TMEBaseModalForm::TMEBaseModalForm;

    void InitForEditor(TEditorCore& editor);
    /// In kbit/s.
    int GetBitrate() const;

    void LoadSaveToolSettings(bool save, TQuickRegIniFile& ini) override;

protected:
    void Build() override;
    void DoCreate() override;
    void EndTool() override { StopPreview(*this); }

private:
    void BitrateWheelChange(TObject*);
};

/// Asks the options of a save in `kind`, modally: none is asked of the kinds without options. Empty when the user
/// closed the dialog, which cancels the save. Main thread only.
std::optional<TExportChoice> AskExportOptions(TEditorCore& editor, TSaveKind kind);

} // namespace kestrin
