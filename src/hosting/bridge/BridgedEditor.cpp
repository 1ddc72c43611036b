/*
 * Drives an editor window that lives in the loader: requests go out over the bridge, and size,
 * place and window handle are read back from the information share. `Open` sends the request,
 * judges by the result whether the editor is open, puts up the panel for a detached one and then
 * takes the size. `Close` goes the other way and has to fetch the last place before its request is
 * sent. Each read of the share holds a view, which keeps the mapping in place meanwhile.
 */
#include "hosting/bridge/BridgedEditor.h"

#include "hosting/bridge/BridgedPlugin.h"

#include <atomic>
#include <cstring>

namespace kestrin {

using namespace bridge;

namespace {

/// A field that the loader keeps current, read whole.
template <class T>
T ReadLive(std::span<std::byte> info, int64_t at) {
    // A field that does not fit whole gives zero, as does an empty view: four bytes at 100 need a
    // share of at least 104.
    if (at < 0 || at + int64_t(sizeof(T)) > int64_t(info.size())) return T{};
    // `atomic_ref` requires the field to be aligned for `T`, so the offsets passed here must keep
    // that alignment.
    return std::atomic_ref<T>(*reinterpret_cast<T*>(info.data() + at)).load();
}

} // namespace

TBridgedEditor::TBridgedEditor(TBridgedPlugin& plugin) : TBaseAudioPluginEditor(plugin) {
    FCreated = true;
}

TBridgedEditor::~TBridgedEditor() = default;

TBridgedPlugin& TBridgedEditor::Bridged() const {
    return static_cast<TBridgedPlugin&>(*FPlugin);
}

void TBridgedEditor::Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top) {
    Open(parentControl, parentWindow, left, top, false);
}

void TBridgedEditor::Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top, bool detached) {
    // Taken before the base class gets the new place, so that a detached editor can have its old
    // one back.
    const int32_t savedLeft = FLeft, savedTop = FTop;
    TBaseAudioPluginEditor::Open(parentControl, parentWindow, left, top);
    FParentWindow = parentWindow;
    FDetached = detached;
    if (detached && left == 0 && top == 0) {
        FLeft = savedLeft;
        FTop = savedTop;
    }
    if (!FOpen) {
        Bridged().Bridge().SendOpenEditor(reinterpret_cast<intptr_t>(parentWindow), detached ? emDetached : emEmbedded,
                                          FLeft, FTop);
        // A detached editor counts as open once the request is sent, an embedded one only when the
        // loader has published a window. Otherwise the next `Open` sends the request again.
        FOpen = detached || GetWindowHandle() != nullptr;
    }
    if (detached) {
        if (!FDetachedPanel) FDetachedPanel = TDetachedEditorPanel::Create([this] { ShowDetachedEditor(); });
        FDetachedPanel->EmbedInWindow(parentWindow, parentControl);
    }
    if (FOpen) UpdateSize();
}

void TBridgedEditor::ShowDetachedEditor() {
    if (FDetached) Bridged().Bridge().SendShowEditor(ShowDetachedWindow);
}

void TBridgedEditor::Close() {
    TWrapperBridge& bridge = Bridged().Bridge();
    if (FDetached) {
        // The view ends with this block, so the mapping is not held while the close request is
        // under way. The place read here is what a later detached `Open` at 0, 0 uses.
        const TShareView info = bridge.Info();
        FLeft = ReadLive<int32_t>(info, InfoEditorLeftAt);
        FTop = ReadLive<int32_t>(info, InfoEditorTopAt);
    }
    // The bridge clears the editor's fields of the information block, the parent window among them.
    bridge.SendCloseEditor();
    if (FDetached && FDetachedPanel) FDetachedPanel->EmbedInOwnForm();
    FDetachedPanel.reset();
    TBaseAudioPluginEditor::Close();
}

void TBridgedEditor::SetVisible(bool visible) {
    TBaseAudioPluginEditor::SetVisible(visible);
    if (!FOpen) return;
    if (FDetached) {
        if (FDetachedPanel) FDetachedPanel->SetVisible(visible);
    } else {
        ShowEmbeddedWindow(FParentWindow, reinterpret_cast<intptr_t>(GetWindowHandle()), visible);
    }
}

void TBridgedEditor::UpdateSize() {
    const TShareView info = Bridged().Bridge().Info();
    // In detached mode the size is that of the host's panel, while the place below is still that
    // of the loader's window.
    if (FDetached && FDetachedPanel) {
        const TPoint size = FDetachedPanel->Size();
        FWidth = size.X;
        FHeight = size.Y;
    } else {
        FWidth = ReadLive<int32_t>(info, InfoEditorWidthAt);
        FHeight = ReadLive<int32_t>(info, InfoEditorHeightAt);
    }
    FLeft = ReadLive<int32_t>(info, InfoEditorLeftAt);
    FTop = ReadLive<int32_t>(info, InfoEditorTopAt);
}

void* TBridgedEditor::GetWindowHandle() {
    const TShareView info = Bridged().Bridge().Info();
    // The share holds the handle in 64 bits, whatever the bitness of either process; the cast
    // brings it to this one's pointer size.
    return reinterpret_cast<void*>(static_cast<intptr_t>(ReadLive<int64_t>(info, InfoEditorWindowAt)));
}

void TBridgedEditor::UpdateDisplay() {
    Bridged().Bridge().SendEditorHook9();
}

} // namespace kestrin
