#include "hosting/vst3/VST3Panel.h"

#include "base/Text.h"
#include "base/windows/Win32.h"
#include "controls/forms/WPControl.h"
#include "hosting/vst3/VST3Editor.h"

#include <cwctype>

namespace kestrin {

namespace {

class TPanelControl final : public TWPControl {
public:
    TPanelControl(TComponent* owner, TVST3Editor& editor) : TWPControl(owner), FEditor(&editor) {}

protected:
    void Resize() override {
        TWPControl::Resize();
        FEditor->PanelResized();
    }
    void CreateParams(TCreateParams& params) override {
        TWPControl::CreateParams(params);
        // The view's own windows paint themselves.
        params.Style |= WS_CLIPCHILDREN;
    }

private:
    TVST3Editor* FEditor;
};

class TWindowPanel final : public TVST3Panel {
public:
    TWindowPanel(HWND parentWindow, TVST3Editor& editor) : FControl(Make<TPanelControl>(nullptr, editor)) {
        FControl->SetParentWindow(parentWindow);
        FControl->SetColor(TColor(0));
        FControl->SetShowHint(false);
    }

    void SetBounds(int left, int top, int width, int height) override { FControl->SetBounds(left, top, width, height); }
    TRect Bounds() const override { return FControl->BoundsRect(); }
    void SetVisible(bool visible) override {
        FControl->SetVisible(visible);
        if (visible) FControl->HandleNeeded();
    }
    void* Handle() override { return FControl->Handle(); }
    TPoint ScreenToParent(TPoint point) const override {
        POINT p{point.X, point.Y};
        if (const HWND parent = FControl->ParentWindow()) ScreenToClient(parent, &p);
        return {p.x, p.y};
    }

private:
    TOwned<TPanelControl> FControl;
};

} // namespace

std::unique_ptr<TVST3Panel> TVST3Panel::Create(void* parentWindow, TVST3Editor& editor) {
    return std::make_unique<TWindowPanel>(static_cast<HWND>(parentWindow), editor);
}

bool FocusKeepsKeys() {
    const HWND focus = GetFocus();
    if (focus == nullptr || !IsWindowVisible(focus)) return false;
    wchar_t name[64] = {};
    GetClassNameW(focus, name, 64);
    const TString lower = LowerCase(FromWide(name));
    return lower.find(u"edit") != TString::npos || lower == u"button" || lower == u"scrollbar" ||
           lower == u"combobox" || lower == u"listbox";
}

char16_t VirtualKeyToChar(uint32_t key, uint32_t) {
    BYTE state[256] = {};
    if (!GetKeyboardState(state)) return 0;
    wchar_t text[4] = {};
    // Flag 4 leaves the keyboard state, dead keys included, as it was.
    const int count = ToUnicode(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), state, text, 4, 4);
    return count == 1 ? static_cast<char16_t>(text[0]) : 0;
}

} // namespace kestrin
