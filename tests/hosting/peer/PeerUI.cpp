// The gain peer's editor: a plain system child window that shows the gain, fills its parent whatever size the host
// gives it, and grows with the content scale.
#include "DistrhoUI.hpp"

#include <cstdio>
#include <windows.h>

START_NAMESPACE_DISTRHO

class PeerUI : public UI {
public:
    PeerUI() : UI(DISTRHO_UI_DEFAULT_WIDTH, DISTRHO_UI_DEFAULT_HEIGHT) {
        const HWND parent = reinterpret_cast<HWND>(getNextWindowId());
        fWindow =
            CreateWindowExW(0, L"STATIC", L"Gain", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 0, 0,
                            DISTRHO_UI_DEFAULT_WIDTH, DISTRHO_UI_DEFAULT_HEIGHT, parent, nullptr, nullptr, nullptr);
    }

    ~PeerUI() override {
        if (fWindow != nullptr) DestroyWindow(fWindow);
    }

protected:
    uintptr_t getNativeWindowHandle() const noexcept override { return reinterpret_cast<uintptr_t>(fWindow); }

    void parameterChanged(uint32_t, float value) override {
        char text[64];
        std::snprintf(text, sizeof text, "Gain %.2fx", value);
        if (fWindow != nullptr) SetWindowTextA(fWindow, text);
    }

    void sizeChanged(uint width, uint height) override {
        UI::sizeChanged(width, height);
        if (fWindow != nullptr) MoveWindow(fWindow, 0, 0, static_cast<int>(width), static_cast<int>(height), TRUE);
    }

    void visibilityChanged(bool visible) override {
        if (fWindow != nullptr) ShowWindow(fWindow, visible ? SW_SHOW : SW_HIDE);
    }

    void uiScaleFactorChanged(double scale) override {
        SetFontFor(scale);
        setSize(static_cast<uint>(DISTRHO_UI_DEFAULT_WIDTH * scale),
                static_cast<uint>(DISTRHO_UI_DEFAULT_HEIGHT * scale));
    }

private:
    static uint Scaled(uint size) { return static_cast<uint>(size * getNextScaleFactor() + 0.5); }

    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<PeerUI*>(GetPropW(window, L"PeerUI"));
        if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_SIZE && self->fWindow != nullptr) {
            MoveWindow(self->fWindow, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            InvalidateRect(self->fWindow, nullptr, TRUE);
        }
        return CallWindowProcW(self->fParentProc, window, message, wParam, lParam);
    }

    void SetFontFor(double scale) {
        if (fFont != nullptr) DeleteObject(fFont);
        fFont = CreateFontW(static_cast<int>(-14 * scale), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                            L"Tahoma");
        if (fWindow != nullptr) SendMessageW(fWindow, WM_SETFONT, reinterpret_cast<WPARAM>(fFont), TRUE);
    }

    HWND fWindow = nullptr;
    HWND fParent = nullptr;
    WNDPROC fParentProc = nullptr;
    HFONT fFont = nullptr;
};

UI* createUI() {
    return new PeerUI();
}

END_NAMESPACE_DISTRHO
