// The form behind the name prompts. Main thread only.
#pragma once

#include "controls/buttons/QuickBtn.h"
#include "controls/dialogs/IconGlyphFont.h"
#include "controls/dialogs/NameEdit.h"
#include "controls/forms/HXBaseVectorForm.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/simple/QuickLabel.h"
#include "controls/text/QuickMemo.h"

namespace kestrin {

/// A name field under a caption bar, with optional colour buttons, an icon button and a presets menu. The colour and
/// icon menus preview what the pointer is over, and go back when it leaves them.
class TNameEditForm : public THXBaseVectorForm {
public:
    TQuickEdit* NameEdit = nullptr;
    TQuickBtn* Color1Btn = nullptr;
    TQuickBtn* Color2Btn = nullptr;
    TQuickPopupMenu* ColMenu = nullptr;
    TSysBtn* OkBtn = nullptr;
    TQuickLabel* SearchLabel = nullptr;
    TSysBtn* IconBtn = nullptr;
    TQuickPopupMenu* IconMenu = nullptr;
    TQuickPopupMenu* PresetsMenu = nullptr;

    /// An item of a menu was clicked, in the modes without a dialog.
    bool Accepted = false;

    using THXBaseVectorForm::THXBaseVectorForm;

    /// `which` is 1 or 2. The name's selection takes the colour's hue.
    void SetButtonColor(TColor color, int which);
    TColor ColorOf(int which) const;
    /// 0 shows the button's arrow instead of an icon.
    void SetIcon(int code);
    int Icon() const { return static_cast<int>(IconBtn->Tag); }

    void BuildColorMenu();
    void BuildIconMenu();
    void BuildPresetsMenu();
    /// The system's colour dialog for a button.
    void ColorDialog(int which);
    /// A colour of the menu from its tenth item on: one of the oldest recent ones, or of the palette.
    TColor RandomMenuColor() const;

protected:
    void Build() override;
    void DoCreate() override;

private:
    TQuickBtn* AddColorButton(const TString& name, int which);

    void KeyPressed(TObject*, TKey& key, TShiftState shift);
    void Activated(TObject*);
    void PlaceMenuBelowCaption(TObject* sender, TPoint& point);
    void PresetClick(TObject* item);
    void ColorButtonPress(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

    void ColorBtnBeforePopup(TObject* sender, TPoint& point);
    void ColMenuPopup(TObject*);
    void ColMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window);
    void ColMenuSelectItem(TObject*, TMenuItem* item);
    void ColorItemClick(TObject* item);
    void MeasureColorItem(TObject* item, TCanvas&, int& width, int& height);
    void DrawColorItem(TObject* item, TCanvas&, const TRect& rect, TOwnerDrawState state);

    void IconMenuPopup(TObject*);
    void IconMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window);
    void IconMenuSelectItem(TObject*, TMenuItem* item);
    void IconItemClick(TObject* item);
    void MeasureIconItem(TObject* item, TCanvas&, int& width, int& height);
    void DrawIconItem(TObject* item, TCanvas&, const TRect& rect, TOwnerDrawState state);

    void StyleMenuWindow(TQuickPopupMenuWindow& window, int alpha) const;
    int EditedColor() const { return static_cast<int>(ColMenu->Tag); }

    TColor FSavedColor1;
    TColor FSavedColor2;
    int FSavedIcon = 0;
    int FColorItemSize = 14;
};

} // namespace kestrin
