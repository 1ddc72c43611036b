#pragma once

// The editor of a bridged plug-in. Its window lives in the loader: embedded, inside a window of the host, or detached,
// on its own, with a small panel of the host's in its place that can bring it up. Its size and place come from the
// information share, which the loader keeps current. Main thread.

#include "hosting/bridge/DetachedEditorPanel.h"
#include "hosting/model/PluginEditor.h"

#include <memory>

namespace kestrin {

class TBridgedPlugin;

class TBridgedEditor : public TBaseAudioPluginEditor {
public:
    explicit TBridgedEditor(TBridgedPlugin& plugin);
    ~TBridgedEditor() override;

    /// Opens the editor embedded in `parentWindow`.
    void Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top) override;
    /// Opens it embedded, or detached with the panel in `parentWindow`. A detached editor reopened at 0, 0 stays where
    /// it was.
    void Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top, bool detached);
    void Close() override;
    void SetVisible(bool visible) override;
    void UpdateSize() override;
    void* GetWindowHandle() override;
    void UpdateDisplay() override;

    bool Detached() const { return FDetached; }
    /// The panel shown in place of a detached editor; null otherwise.
    TDetachedEditorPanel* DetachedPanel() const { return FDetachedPanel.get(); }

private:
    TBridgedPlugin& Bridged() const;
    void ShowDetachedEditor();

    std::unique_ptr<TDetachedEditorPanel> FDetachedPanel;
    bool FDetached = false;
};

} // namespace kestrin
