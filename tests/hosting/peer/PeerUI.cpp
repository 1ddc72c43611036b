// The gain peer's editor: a plain system child window that shows the gain and follows the host's sizes.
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

private:
    HWND fWindow = nullptr;
};

UI* createUI() {
    return new PeerUI();
}

END_NAMESPACE_DISTRHO
