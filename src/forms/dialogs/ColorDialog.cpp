#include "forms/dialogs/ColorDialog.h"

#include "forms/application/Application.h"
#include "forms/application/DisabledWindows.h"
#include "forms/dialogs/CommonDialogs.h"

#include <commdlg.h>

namespace kestrin {

bool TColorDialog::Execute() {
    std::array<COLORREF, 16> swatches;
    std::ranges::transform(CustomColors, swatches.begin(), [](TColor color) { return color.WithAlpha(0).Value; });
    CHOOSECOLORW choice{sizeof choice, Application().DialogOwner()};
    choice.rgbResult = Color.WithAlpha(0).Value;
    choice.lpCustColors = swatches.data();
    choice.Flags = CC_RGBINIT | (Options.Has(cdFullOpen) ? CC_FULLOPEN : 0) |
                   (Options.Has(cdPreventFullOpen) ? CC_PREVENTFULLOPEN : 0);

    const TWeak<TColorDialog> alive(this);
    const TDisabledWindows disabled(choice.hwndOwner);
    const bool chosen = RunCommonDialog("ChooseColorW", &choice);
    if (!alive) return false;
    std::ranges::transform(swatches, CustomColors.begin(), [](COLORREF color) { return TColor(color); });
    if (chosen) Color = TColor(choice.rgbResult);
    return chosen;
}

} // namespace kestrin
