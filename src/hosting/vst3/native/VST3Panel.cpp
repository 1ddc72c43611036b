#include "hosting/vst3/VST3Panel.h"
#include "hosting/vst3/VST3Editor.h"

namespace kestrin {

namespace {

class TRectPanel final : public TVST3Panel {
public:
    explicit TRectPanel(TVST3Editor& editor) : FEditor(&editor) {}

    void SetBounds(int left, int top, int width, int height) override {
        const bool resized = width != FBounds.Width() || height != FBounds.Height();
        FBounds = {left, top, left + width, top + height};
        if (resized) FEditor->PanelResized();
    }
    TRect Bounds() const override { return FBounds; }
    void SetVisible(bool) override {}
    void* Handle() override { return this; }
    TPoint ScreenToParent(TPoint point) const override { return point; }

private:
    TVST3Editor* FEditor;
    TRect FBounds;
};

} // namespace

std::unique_ptr<TVST3Panel> TVST3Panel::Create(void*, TVST3Editor& editor) {
    return std::make_unique<TRectPanel>(editor);
}

bool FocusKeepsKeys() {
    return false;
}

char16_t VirtualKeyToChar(uint32_t key, uint32_t modifiers) {
    const bool shift = modifiers & 1;
    if (key >= 'A' && key <= 'Z') return static_cast<char16_t>(shift ? key : key + 32);
    if ((key >= '0' && key <= '9') || key == ' ') return static_cast<char16_t>(key);
    return 0;
}

} // namespace kestrin
