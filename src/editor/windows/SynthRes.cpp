/*
 * Keeps one popup menu for the switches of all open windows, made when first asked for. On popup
 * it finds the plug-in behind the clicked control and rebuilds the host's entries below its own
 * items; a click on one goes back to that plug-in as two numbers, the control's tag and the
 * entry's index.
 */
#include "editor/windows/SynthRes.h"

#include "editor/windows/FrameControls.h"
#include "editor/windows/SynthForm.h"

namespace kestrin {

namespace {

// Must match what `Build` adds, "Reset" and the line: `FillHostMenu` deletes whatever follows this
// many items.
constexpr int OwnItemCount = 2;

TSynthResModule* Module = nullptr;

} // namespace

TSynthResModule& SynthResModule() {
    if (!Module) Module = Make<TSynthResModule>(nullptr).release();
    return *Module;
}

void FreeSynthResModule() {
    // The pointer is cleared before the module goes, so a second call does nothing and a later
    // `SynthResModule` makes a new one.
    if (Module) std::exchange(Module, nullptr)->Free();
}

void FillHostMenu(TMenuItem& menu, std::span<const THostMenuItem> entries, int keepCount, TNotifyEvent onClick) {
    // The host's entries follow the kept ones without a line between them.
    if (keepCount > 0 && menu.Count() >= keepCount && menu.Items()[size_t(keepCount - 1)]->IsLine())
        menu.Items()[size_t(keepCount - 1)]->SetVisible(false);
    while (menu.Count() > keepCount) menu.Delete(menu.Count() - 1);
    for (const THostMenuItem& entry : entries) {
        TMenuItem* item = menu.Add(entry.Caption, onClick);
        // The index within `entries`, not within the menu: with two items kept, the first entry is
        // the menu's third item but has tag 0.
        item->Tag = &entry - entries.data();
        item->SetChecked(entry.Checked);
        item->SetEnabled(entry.Enabled);
    }
}

void TSynthResModule::Build() {
    WheelMenu = Add<TQuickPopupMenu>(u"WheelMenu");
    WheelMenu->SetAutoHotkeys(maManual);
    WheelMenu->SetAutoLineReduction(maManual);
    UseEditorMenuLook(*WheelMenu);
    WheelMenu->OnPopup = Method<&TSynthResModule::WheelMenuPopup>(this);
    WheelMenu->Items().Add(u"&Reset", Method<&TSynthResModule::ResetMenuClick>(this));
    WheelMenu->Items().Add(u"-");
}

IZoneOwner* TSynthResModule::Plug() const {
    const TComponent* control = WheelMenu->PopupComponent();
    const auto* form = control ? dynamic_cast<TSynthEditorForm*>(control->Owner()) : nullptr;
    return form ? &form->Plug() : nullptr;
}

void TSynthResModule::WheelMenuPopup(TObject*) {
    IZoneOwner* plug = Plug();
    if (!plug) return;
    TMenuItem& items = WheelMenu->Items();
    // Kept on the root item, so that `EditEventsMenuClick` names the same control to the plug-in
    // as this call did.
    items.Tag = WheelMenu->PopupComponent()->Tag;
    FillHostMenu(items, plug->GetHostMenu(int(items.Tag)), OwnItemCount,
                 Method<&TSynthResModule::EditEventsMenuClick>(this));
}

void TSynthResModule::ResetMenuClick(TObject*) {
    if (auto* button = dynamic_cast<TQuickBtn*>(WheelMenu->PopupComponent()))
        button->SetDownEx(false, true);
    else if (auto* selector = dynamic_cast<TCustomSelector*>(WheelMenu->PopupComponent()))
        selector->ResetToDefault();
}

void TSynthResModule::EditEventsMenuClick(TObject* sender) {
    if (IZoneOwner* plug = Plug())
        plug->ChooseHostMenuEntry(int(WheelMenu->Items().Tag), int(static_cast<TMenuItem*>(sender)->Tag));
}

} // namespace kestrin
