#pragma once

#include "base/Color.h"
#include "base/Component.h"

#include <array>

namespace kestrin {

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen };

/// The system's dialog for choosing a colour.
class TColorDialog : public TComponent {
public:
    TColor Color = clBlack;
    /// The user's own swatches, with the changes made to them once the dialog has closed.
    std::array<TColor, 16> CustomColors;
    TFlags<TColorDialogOption> Options;

    explicit TColorDialog(TComponent* owner) : TComponent(owner) { CustomColors.fill(clWhite); }

    /// True when a colour was chosen; it is then in `Color`.
    bool Execute();
};

} // namespace kestrin
