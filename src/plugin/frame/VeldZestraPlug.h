#pragma once

#include "dsp/AudioRenderer.h"
#include "editor/PlugEditor.h"
#include "plugin/frame/HostServices.h"
#include "plugin/frame/ZestraPlug.h"

#include <optional>

namespace kestrin {

/// The frame: what every plug-in of this interface needs besides its own logic. It introduces itself to the host,
/// passes hints and progress on, and shows, sizes and pictures the editor that its subclass gives it.
class TVeldZestraPlug : public TZestraPlug {
public:
    TVeldZestraPlug(int64_t hostTag, THostInterface& host);
    TVeldZestraPlug(const TVeldZestraPlug&) = delete;
    TVeldZestraPlug& operator=(const TVeldZestraPlug&) = delete;

    void DisposePlugin() noexcept override { delete this; }
    int64_t HandleHostMessage(int32_t id, int64_t index, int64_t value) noexcept override;

    virtual void SendHintToHost(TStringView text);
    /// The long name with a backslash.
    virtual TString GetDataFolderName() const;
    /// Runs on every tick of the shared animation clock while the editor is shown.
    virtual void AnimationTick() {}

    THostInterface& Host() const { return FHost; }
    /// Null in a plug-in without one.
    IPlugEditor* Editor() const { return FEditor.get(); }
    bool OwnsControl(const TControl& control) const { return FEditor && FEditor->OwnsControl(control); }
    int64_t Dispatch(THostMessage id, int64_t index = 0, int64_t value = 0) const;

    void SendStatusText(TStringView text) const;
    /// Shows a whole number of semitones, cents or hertz as a hint.
    void ShowPitchHint(int value, TPitchUnit unit);
    /// The entries that the host wants in the menu of that number.
    std::vector<THostMenuItem> GetHostMenu(int menuID) const;
    /// Has the host let the user edit a text, at that place on the screen. Nothing when the user cancels.
    std::optional<TString> PromptText(TPoint position, const char* caption, TStringView text) const;

    void SetAnimationTicking(bool on);
    void FreeSharedBuffer() { FSharedBuffer = std::vector<uint8_t>(); }

protected:
    virtual ~TVeldZestraPlug();

    /// Stops the ticks and frees the editor. A subclass calls it before it frees anything that the editor points at.
    void CloseEditor() noexcept;

    std::unique_ptr<IPlugEditor> FEditor;
    TAudioRenderer FRenderer;
    std::vector<uint8_t> FSharedBuffer;
    TString FHostText;
    bool FKeepTickingWhenHidden = false;
    TPathManagerWrapper FPathManager;
    TRegisteredSideIOList FInputs{this, skInputs};
    TRegisteredSideIOList FOutputs{this, skOutputs};

private:
    void ShowEditor(intptr_t parentWindow);
    void ReportEditorLimits(TSizeLimits* limits, TSizeSteps* steps) const;
    void RenderEditorToBitmap(TEditorPicture* picture) const;

    THostInterface& FHost;
    bool FTicking = false;
};

} // namespace kestrin
