#pragma once

// The panel of the form that stands in for a detached editor: a form panel whose base clip its owner may change, so
// that what the loader's window covers is left out of our painting.

#include "controls/forms/WPControl.h"

#include <windows.h>

namespace kestrin {

/// Hands the region that a control clips its painting to, which the handler may replace (freeing the one it drops).
using TGetRgnBaseClipEvent = TDelegate<void(TObject* sender, HRGN& region)>;

class TWrapperSynthPanel : public TWPControlForm {
public:
    using TWPControlForm::TWPControlForm;

    /// Called with the inherited region each time the base clip is asked for; its region is the answer.
    TGetRgnBaseClipEvent OnGetRgnBaseClip;

    HRGN GetRgn_BaseClip() override {
        HRGN region = TWPControlForm::GetRgn_BaseClip();
        if (OnGetRgnBaseClip) OnGetRgnBaseClip(this, region);
        return region;
    }
};

} // namespace kestrin
