// Desktop composition where the system has none: the late-bound functions that report and use it are replaced, for
// as long as this lives, by ones that say it is on and record what they are asked.
#pragma once

#include "base/windows/SystemFunctions.h"

#include <vector>

namespace kestrin {

class TFakeComposition {
public:
    struct TFrameCall {
        HWND Window;
        MARGINS Margins;
    };
    struct TBlurCall {
        HWND Window;
        DWM_BLURBEHIND Blur;
    };

    TFakeComposition() : FSaved(SystemFunctions) {
        Active = this;
        SystemFunctions.DwmIsCompositionEnabled = [](BOOL* enabled) {
            *enabled = TRUE;
            return S_OK;
        };
        SystemFunctions.DwmExtendFrameIntoClientArea = [](HWND window, const MARGINS* margins) {
            Active->Frames.push_back({window, *margins});
            return S_OK;
        };
        SystemFunctions.DwmEnableBlurBehindWindow = [](HWND window, const DWM_BLURBEHIND* blur) {
            Active->Blurs.push_back({window, *blur});
            return S_OK;
        };
    }
    ~TFakeComposition() {
        SystemFunctions = FSaved;
        Active = nullptr;
    }
    TFakeComposition(const TFakeComposition&) = delete;
    TFakeComposition& operator=(const TFakeComposition&) = delete;

    /// The calls, oldest first.
    std::vector<TFrameCall> Frames;
    std::vector<TBlurCall> Blurs;

private:
    static inline TFakeComposition* Active = nullptr;
    TSystemFunctions FSaved;
};

} // namespace kestrin
