#pragma once

#include "controls/menus/QuickPopupMenu.h"
#include "forms/application/DataModule.h"

namespace kestrin {

class IZoneOwner;
struct THostMenuItem;

/// The menu that the switches of all the plug-in's windows share: "Reset", and whatever the host wants to add.
class TSynthResModule : public TDataModule {
public:
    using TDataModule::TDataModule;

    TQuickPopupMenu* WheelMenu = nullptr;

protected:
    void Build() override;

private:
    /// Of the control that has opened the menu; null when that is gone.
    IZoneOwner* Plug() const;
    void WheelMenuPopup(TObject*);
    void ResetMenuClick(TObject*);
    void EditEventsMenuClick(TObject* sender);
};

/// Made at the first call; it lasts until `FreeSynthResModule`.
TSynthResModule& SynthResModule();
void FreeSynthResModule();

/// Replaces all but the first `keepCount` items of a menu by the host's entries, each tagged with its number. A line
/// that ends those kept is hidden.
void FillHostMenu(TMenuItem& menu, std::span<const THostMenuItem> entries, int keepCount, TNotifyEvent onClick);

} // namespace kestrin
