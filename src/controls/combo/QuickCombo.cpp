#include "controls/combo/QuickCombo.h"

#include "controls/combo/ComboMenu.h"

#include "controls/core/ControlRoutines.h"
#include "controls/dialogs/NameEdit.h"
#include "forms/application/Application.h"

namespace kestrin {

namespace {

TString DoubledAmpersands(TStringView text) {
    return ReplaceAll(text, u"&", u"&&");
}

} // namespace

TQuickCombo::TQuickCombo(TComponent* owner) : TCustomQuickBtn(owner) {
    SetOptions(Options() | TTransBtnOptions{tbShowPressed, tbOnOver, tbBorder, tbDownArrow});
    SetOptions2({});
    SetStyle(FS_Glass);
    SetDefaultValue(NoDefault); // A button's is 0; a combo has none until it is given one.
}

void TQuickCombo::BeforeDestruction() {
    // An item of the shared menu may still point at this combo.
    // The shared menu's items may still call this combo. They are only cut off, not freed: one of them may be
    // running the very click that frees the combo.
    if (TQuickPopupMenu* menu = SharedComboMenu(); menu && menu->PopupComponent() == this) {
        for (TMenuItem* item : menu->Items().Items()) item->OnClick = nullptr;
        menu->OnOpenWindow = nullptr;
    }
    TCustomQuickBtn::BeforeDestruction();
}

void TQuickCombo::Loaded() {
    TCustomQuickBtn::Loaded();
    // A `PopupMenu` then serves the right button, while the left one opens the entries.
    SetPopupAlign(Popup_Normal);
}

// The entries

void TQuickCombo::SetItems(std::vector<TString> items) {
    FEntries.Lines = std::move(items);
    ItemsChanged();
}

void TQuickCombo::AddItem(const TString& text) {
    FEntries.Lines.push_back(text);
    ItemsChanged();
}

void TQuickCombo::SetItem(int index, const TString& text) {
    if (!FEntries.HasIndex(index)) return;
    FEntries.Lines[static_cast<size_t>(index)] = text;
    ItemsChanged();
}

void TQuickCombo::ItemsChanged() {
    SetOption(tbDownArrow, FEntries.Count() >= 2);
    ApplyArrowDefaults();
    SetMax(ValueCount() - 1);
    SetValueEx(Value(), false);
}

void TQuickCombo::SetValueEx(int value, bool notify) {
    value = std::max(std::min(value, Max()), Min());
    const TWeak<TQuickCombo> alive(this);
    if (!Options().Has(tbNoText)) {
        const int index = IndexOfValue(value);
        TString text = FEntries.HasIndex(index) ? DoubledAmpersands(FEntries.Lines[static_cast<size_t>(index)]) : u"";
        OnGetText(this, value, text);
        if (!alive) return;
        SetCaption(text);
    }
    if (Options().Has(tbGlyphFromValue)) SetStripIndex(value);
    if (value == FValue) return;
    FValue = value;
    Invalidate();
    if (notify) OnChange(this);
}

// The menu

void TQuickCombo::FillMenu(TMenuItem& parent, TNotifyEvent onClick) {
    const bool sorted = Options2().Has(tbSorted);
    const std::vector<int> order = FEntries.MenuOrder(sorted);
    std::vector<TString> names;
    std::vector<intptr_t> indices;
    for (const int index : order) {
        names.push_back(FEntries.Lines[static_cast<size_t>(index)]);
        indices.push_back(index);
    }
    auto& quickParent = static_cast<TQuickMenuItem&>(parent);
    quickParent.AddFromList({.Names = names,
                             .GroupStyle = Options2().Has(tbNoTree) ? gsAlternating : gsSubmenus,
                             .GroupSeparator = u"", // Entries are never grouped.
                             .Values = indices,
                             .OnClick = onClick,
                             // Separators too: a hint or a flag may belong to one.
                             .OnCreate = [this](TMenuItem& item) {
                                 if (item.OnClick)
                                     DescribeItem(static_cast<TQuickMenuItem&>(item), static_cast<int>(item.Tag));
                             }});
}

void TQuickCombo::DescribeItem(TQuickMenuItem& item, int index) {
    if (index >= 0 && index < static_cast<int>(FHints.size())) item.SetHint(FHints[static_cast<size_t>(index)]);
    item.SetDefault(index == GetItemIndex());
    if (!OnGetItemFlags) return;
    SetComboItemBeingFilled(&item);
    TCIFlags flags;
    OnGetItemFlags(this, index, flags);
    if (flags.Has(CIDisabled)) item.SetEnabled(false);
    if (flags.Has(CIHidden)) item.SetVisible(false);
    if (flags.Has(CIBreak)) item.SetBreak(mbBarBreak);
    if (flags.Has(CIChecked)) item.SetChecked(true);
    if (flags.Has(CICheckable)) item.SetAutoCheck(true);
}

void TQuickCombo::OpenList() {
    TQuickPopupMenu& menu = NeedComboMenu();
    menu.OnOpenWindow = OnOpenWindow;
    menu.Items().Clear();
    menu.SetPopupComponent(this);
    menu.SetAlignment(Options().Has(tbLeftPopupAlign) ? paRight : paLeft);
    FillMenu(menu.Items(), Method<&TQuickCombo::MenuItemClick>(this));
    ShowPopupMenu(&menu, PopupAlign() == Popup_Top ? Popup_Top : Popup_Bottom, true);
}

void TQuickCombo::MenuItemClick(TObject* item) {
    SetValueEx(ValueOfIndex(static_cast<int>(static_cast<TMenuItem*>(item)->Tag)), true);
}

void TQuickCombo::EditItemName() {
    const TPoint at = ClientToScreen({Metrics().Scale(32), Height() / 2});
    // By the entry's index: after a separator the value is a smaller number.
    const int index = GetItemIndex();
    TString name = FEntries.HasIndex(index) ? FEntries.Lines[static_cast<size_t>(index)] : TString();
    if (!EditNameAt(at.X, at.Y, u"Name", name)) return;
    const TWeak<TQuickCombo> alive(this);
    OnAcceptEdit(this, name);
    if (alive) SetItem(index, name);
}

// Input

void TQuickCombo::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && IsTouchMouseMsg(*this, shift)) {
        ControlState().Exclude(csLButtonDown);
        return;
    }
    const int count = ValueCount();
    if (button == mbExtra1 || button == mbExtra2) {
        if (count > 0) SetValueEx((Value() + count + (button == mbExtra1 ? 1 : -1)) % count, true);
        return;
    }
    if (button == mbMiddle || (shift.Has(ssAlt) && DefaultValue() != NoDefault)) {
        const TWeak<TQuickCombo> alive(this);
        ResetToDefault();
        if (!alive) return;
        MouseUp(button, shift, x, y);
        if (!alive) return;
        ReleaseQuickCapture(*this);
        StartBounce();
        return;
    }
    if (button != mbLeft) {
        TCustomQuickBtn::MouseDown(button, shift, x, y);
        return;
    }
    if (FEntries.Count() >= 2) OpenList();
}

void TQuickCombo::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TQuickCombo> alive(this);
    TCustomQuickBtn::MouseUp(button, shift, x, y);
    if (alive && button == mbRight && Options().Has(tbCanEdit)) EditItemName();
}

bool TQuickCombo::DoMouseWheel(TShiftState, int delta, TPoint) {
    if (GetCapture()) return true; // A drag elsewhere keeps the wheel from changing this.
    if (ValueCount() > 0 && delta != 0) {
        const TWeak<TQuickCombo> alive(this);
        SetValueEx(FEntries.StepInMenu(Value(), delta > 0 ? -1 : 1, Options2().Has(tbSorted)), true);
        if (!alive) return true;
    }
    StartBounce();
    return true;
}

void TQuickCombo::Dispatch(TMessage& message) {
    if (message.Msg == ButtonHasMenuMessage) {
        message.Result = 1;
        return;
    }
    TCustomQuickBtn::Dispatch(message);
}

} // namespace kestrin
