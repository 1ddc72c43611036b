#pragma once

// The editor of a hosted VST3 plug-in: the plug-in's view, placed on a panel of our own, answering the view's resize
// requests as the host's frame. Window thread.

#include "hosting/model/PluginEditor.h"
#include "hosting/vst3/RefCounted.h"
#include "hosting/vst3/VST3Panel.h"

#include <memory>

namespace kestrin {

class TVST3Plugin;
class TVST3Editor;

namespace vst3 {

/// The host's frame around a view: it carries the view's own resize requests to the editor.
class TVST3EditorFrame final : public TRefCounted<IPlugFrame, IPlugFrame_iid> {
public:
    explicit TVST3EditorFrame(TVST3Editor& editor) : FEditor(&editor) {}
    tresult resizeView(IPlugView* view, ViewRect* newSize) override;
    void Detach() { FEditor = nullptr; }

private:
    TVST3Editor* FEditor;
};

} // namespace vst3

/// Modifier bits of the host's key calls.
enum TKeyModifier : uint32_t { kmShift = 1, kmAlt = 2, kmCtrl = 4 };

/// A Windows virtual key as the view's key code; 0 for a key that the interface has no code for.
int16_t VST3KeyCode(uint32_t virtualKey);
/// The host's modifier bits as the view's.
int16_t VST3Modifiers(uint32_t modifiers);

class TVST3Editor final : public TBaseAudioPluginEditor {
public:
    explicit TVST3Editor(TVST3Plugin& plugin);
    ~TVST3Editor() override;

    void Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top) override;
    void Close() override;
    void SetVisible(bool visible) override;
    void SetPosition(int32_t left, int32_t top) override;
    void SetBounds(int32_t left, int32_t top, int32_t& width, int32_t& height) override;
    void UpdateSize() override;
    void* GetWindowHandle() override;

    /// Makes the view, when there is none; a view that cannot live on a window is dropped.
    void CreateView();
    void ReleaseView();
    /// Closes the editor and lets its view go, as the plug-in unloads.
    void CloseAndRelease();
    /// The panel's size changed. Sizes that the editor makes itself are not reported.
    void PanelResized();
    /// A key for the view. False when it belongs to a control that has the focus, or the view did not use it.
    bool HandleKey(bool down, uint32_t key, uint32_t modifiers);
    /// True when the view used the turn.
    bool HandleWheel(int32_t delta);
    /// The view's own resize request.
    void ViewResized(const vst3::ViewRect& size);
    TPoint ScreenToParent(TPoint point) const;

    vst3::IPlugView* View() const { return FView.Get(); }
    TVST3Panel* Panel() const { return FPanel.get(); }

private:
    /// Raised while the editor itself moves or sizes the panel.
    struct TResizeLock {
        explicit TResizeLock(int32_t& lock) : FLock(lock) { ++FLock; }
        ~TResizeLock() { --FLock; }
        int32_t& FLock;
    };

    void ApplyContentScale();
    void SetPanelBounds(int32_t left, int32_t top);

    TVST3Plugin* FOwner;
    vst3::TRef<vst3::IPlugView> FView;
    vst3::IEditController* FController = nullptr;
    vst3::TRef<vst3::TVST3EditorFrame> FFrame;
    int32_t FResizeLock = 0;
    TWinControl* FParentControl = nullptr;
    std::unique_ptr<TVST3Panel> FPanel;
};

} // namespace kestrin
