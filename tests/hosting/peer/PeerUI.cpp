// The gain peer's editor: a plain system child window that shows the gain, fills its parent whatever size the host
// gives it, and grows with the content scale.
#include "DistrhoUI.hpp"

#include <cstdio>
#include <windows.h>

START_NAMESPACE_DISTRHO

class PeerUI : public UI {
public:
    // Scaled is static, so it can be called here, before the object itself exists.
    PeerUI() : UI(Scaled(DISTRHO_UI_DEFAULT_WIDTH), Scaled(DISTRHO_UI_DEFAULT_HEIGHT)) {
        fParent = reinterpret_cast<HWND>(getNextWindowId());
        // A child window needs a parent: with none the call fails and fWindow stays null, which is
        // why the other methods test it.
        fWindow = CreateWindowExW(0, L"STATIC", L"Gain", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 0, 0,
                                  static_cast<int>(getWidth()), static_cast<int>(getHeight()), fParent, nullptr,
                                  nullptr, nullptr);
        // Follows the window's creation, since the font is handed over by a message to the window.
        SetFontFor(getNextScaleFactor());
        if (fParent != nullptr) {
            // The property is set before the procedure is replaced, because ParentProc finds its
            // object through it.
            SetPropW(fParent, L"PeerUI", this);
            fParentProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(fParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PeerUI::ParentProc)));
        }
    }

    ~PeerUI() override {
        // The host may have destroyed the parent already. If not, its own procedure is put back
        // first, so that no message reaches ParentProc once this object is gone.
        if (fParentProc != nullptr && IsWindow(fParent)) {
            SetWindowLongPtrW(fParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fParentProc));
            RemovePropW(fParent, L"PeerUI");
        }
        if (fWindow != nullptr) DestroyWindow(fWindow);
        if (fFont != nullptr) DeleteObject(fFont);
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
        Fill(static_cast<int>(width), static_cast<int>(height));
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
    // Rounds to the nearest pixel: 120 at a scale of 1.33 is 159.6 and becomes 160.
    static uint Scaled(uint size) { return static_cast<uint>(size * getNextScaleFactor() + 0.5); }

    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = static_cast<PeerUI*>(GetPropW(window, L"PeerUI"));
        // Without an object or a saved procedure there is nothing to forward to, so the system's
        // default handling answers.
        if (self == nullptr || self->fParentProc == nullptr) return DefWindowProcW(window, message, wParam, lParam);
        // WM_SIZE carries the client width in the low word and the height in the high word. The
        // message still goes on to the parent's own procedure.
        if (message == WM_SIZE) self->Fill(LOWORD(lParam), HIWORD(lParam));
        return CallWindowProcW(self->fParentProc, window, message, wParam, lParam);
    }

    void Fill(int width, int height) {
        if (fWindow == nullptr) return;
        MoveWindow(fWindow, 0, 0, width, height, TRUE);
        InvalidateRect(fWindow, nullptr, TRUE);
    }

    void SetFontFor(double scale) {
        // A scale of zero or less counts as 1.
        if (scale <= 0) scale = 1;
        if (fFont != nullptr) DeleteObject(fFont);
        // A negative height asks for the character height without the internal leading. At a scale
        // of 1.5 it is -22.5, cut to -22.
        fFont = CreateFontW(static_cast<int>(-15 * scale), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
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
