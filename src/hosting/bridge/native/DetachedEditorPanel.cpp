/*
 * Provides an editor panel with no window behind it: it remembers whether it is visible, reports a
 * fixed size and passes a click on to its callback.
 */
#include "hosting/bridge/DetachedEditorPanel.h"

namespace kestrin {

namespace {

// The size of the panel that the Windows build shows.
constexpr TPoint PanelSize{353, 186};

class TRectanglePanel final : public TDetachedEditorPanel {
public:
    explicit TRectanglePanel(TDelegate<void()> onShowEditor) : FOnShowEditor(onShowEditor) {}

    void EmbedInWindow(void*, TWinControl*) override {}
    void EmbedInOwnForm() override {}
    void SetVisible(bool visible) override { FVisible = visible; }
    bool Visible() const override { return FVisible; }
    TPoint Size() const override { return PanelSize; }
    void* Handle() override { return nullptr; }
    void ClickShowEditor() override { FOnShowEditor(); }

private:
    TDelegate<void()> FOnShowEditor;
    // A new panel counts as visible until SetVisible says otherwise.
    bool FVisible = true;
};

} // namespace

std::unique_ptr<TDetachedEditorPanel> TDetachedEditorPanel::Create(TDelegate<void()> onShowEditor) {
    return std::make_unique<TRectanglePanel>(onShowEditor);
}

// Shows nothing; the answer only tells whether a window was given, 0 meaning none.
bool ShowEmbeddedWindow(void*, int64_t window, bool) {
    return window != 0;
}

} // namespace kestrin
