/*
 * Runs a small prompt for a name, with an optional icon and up to two colours. The shorter entry
 * functions all end in EditNameEx, which makes the form, has Arrange fill and place it, shows
 * either the form or just one of its menus, and copies the results back. In between, the controls
 * themselves hold the values: the icon's code is the Tag of its button, and the colours are those
 * of the colour buttons. NoNameIcon and a first colour of NoNameColor hide the matching button.
 * Each prompt also feeds the shared name history, from which the presets menu and F3 draw.
 */
#include "controls/dialogs/NameEdit.h"

#include "base/Numbers.h"
#include "controls/core/ControlRoutines.h"
#include "controls/dialogs/MixerIcons.h"
#include "controls/dialogs/NameEditForm.h"
#include "controls/menus/MenuDefaults.h"
#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "forms/controls/Mouse.h"
#include "graphics/display/DisplaySettings.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {

namespace {

constexpr TColor FormColor{2828065};
constexpr TColor NameColor{16117991};
constexpr TColor GlyphColor{13881289};
constexpr int DefaultFontHeight = 19;
constexpr int ColorSelectionLightness = 38; // Percent.

// EditNameEx passes the bits of a TNameEditFlags to Arrange as a plain number, and these masks are
// tested against it. They have to agree with the order of that set's members.
enum TFlagBit : uint8_t { fbSearch = 1, fbIconMenuOnly = 2, fbPresets = 4, fbColorMenuOnly = 8, fbSecond = 16 };

} // namespace

// Building

void TNameEditForm::Build() {
    // NewCaption, MenuBtn and CloseBtn are used below without being created here, so the base
    // build has to run first.
    THXBaseVectorForm::Build();
    SetClientSize(233, 75);
    SetColor(FormColor);
    // The form sees keys before the focused edit does, which lets KeyPressed answer Return and the
    // function keys while the user types.
    SetKeyPreview(true);
    OnKeyDown = Method<&TNameEditForm::KeyPressed>(this);
    OnActivate = Method<&TNameEditForm::Activated>(this);

    ColMenu = Add<TQuickPopupMenu>(u"ColMenu");
    IconMenu = Add<TQuickPopupMenu>(u"IconMenu");
    PresetsMenu = Add<TQuickPopupMenu>(u"PresetsMenu");
    for (TQuickPopupMenu* menu : {ColMenu, IconMenu, PresetsMenu}) {
        // Automatic hotkeys would put ampersands into the captions, and PresetClick takes a
        // caption back as the name.
        menu->SetAutoHotkeys(maManual);
        menu->SetAutoLineReduction(maManual);
        menu->SetAutoPopup(false);
    }
    const TQuickPopupOptions grid{poHideGutter, poHideSubArrows, poMultiAlphaBlend, poScrollOnMouseWheel};
    ColMenu->SetOptions(grid);
    ColMenu->OnPopup = Method<&TNameEditForm::ColMenuPopup>(this);
    ColMenu->OnOpenWindow = Method<&TNameEditForm::ColMenuOpenWindow>(this);
    ColMenu->OnSelectItem = Method<&TNameEditForm::ColMenuSelectItem>(this);
    IconMenu->SetOptions(grid);
    IconMenu->OnPopup = Method<&TNameEditForm::IconMenuPopup>(this);
    IconMenu->OnOpenWindow = Method<&TNameEditForm::IconMenuOpenWindow>(this);
    IconMenu->OnSelectItem = Method<&TNameEditForm::IconMenuSelectItem>(this);
    // This menu has no OnPopup handler, unlike the other two: Arrange fills it once, before the
    // form is shown.
    PresetsMenu->OnOpenWindow = [this](TObject*, TQuickPopupMenuWindow& window) { StyleMenuWindow(window, 250); };

    NewCaption->SetWidth(233);
    NewCaption->SetTextLeft(45);
    NewCaption->QuickFont()->SetName(u"P_TitleBar");
    MenuBtn->SetHint(u"|Presets");
    MenuBtn->SetMargins({0, 1, 0, 1});
    MenuBtn->SetPopupMenu(PresetsMenu);
    MenuBtn->BeforePopup = Method<&TNameEditForm::PlaceMenuBelowCaption>(this);

    OkBtn = Add<TSysBtn>(NewCaption, u"OkBtn", {22, 2, 21, 21});
    OkBtn->SetAlign(alLeft);
    OkBtn->SetMargins({0, 1, 0, 1});
    OkBtn->SetCursor(crHandPoint);
    OkBtn->SetHint(u"|Accept");
    OkBtn->SetColor(TColor{42495});
    OkBtn->SetCaption(GlyphText(gcCheck));
    OkBtn->NeedQuickFont().SetName(GlyphFontPreset);
    OkBtn->QuickFont()->SetHeight(20);
    OkBtn->QuickFont()->SetColor(GlyphColor);
    OkBtn->SetStyle(FS_SoberOutlineTransparent);
    OkBtn->SetOptions(tbTransparent);
    OkBtn->SetSpacing(1);
    OkBtn->SetAccelKey(VK_RETURN);
    OkBtn->SetFXType(FX_Blend);
    OkBtn->SetFXWhen(FX_OnOver);
    OkBtn->SetAllCorners(BC_Bean);
    OkBtn->SetSysCommand(scModalOk);
    CloseBtn->SetAlign(alLeft);
    CloseBtn->SetMargins({0, 1, 3, 1});

    IconBtn = Add<TSysBtn>(this, u"IconBtn", {0, 26, 29, 29});
    IconBtn->SetAlign(alLeft);
    IconBtn->SetAlignWithMargins(true);
    IconBtn->SetMargins({0, 0, 0, 20});
    IconBtn->SetCursor(crHandPoint);
    IconBtn->SetHint(u"|^^F5^Icon");
    IconBtn->SetColor(TColor{3643135});
    IconBtn->SetCaption(GlyphText(gcIconPlaceholder));
    IconBtn->NeedQuickFont().SetName(GlyphFontPreset);
    IconBtn->QuickFont()->SetColor(GlyphColor);
    IconBtn->SetPopupMenu(IconMenu);
    IconBtn->SetOptions({tbDirectClick, tbTransparent});
    IconBtn->SetStyle(FS_SoberOutlineTransparent);
    IconBtn->SetSpacing(0);
    IconBtn->SetFXType(FX_Blend);
    IconBtn->SetFXWhen(FX_OnOver);
    IconBtn->SetAllCorners(BC_Bean);
    IconBtn->SetPopupAlign(Popup_Bottom);
    IconBtn->SetPopupButton(mbLeft);
    IconBtn->BeforePopup = Method<&TNameEditForm::PlaceMenuBelowCaption>(this);
    IconBtn->SetSysCommand(scNone);

    SearchLabel = Add<TQuickLabel>(this, u"SearchLabel", {31, 28, 21, 25});
    SearchLabel->Tag = -1;
    SearchLabel->SetAlign(alLeft);
    SearchLabel->SetAlignWithMargins(true);
    SearchLabel->SetMargins({2, 2, 0, 22});
    SearchLabel->SetOptions({loAutoWidth, loVCenterUpper, loTransparent, loNoClicks, loNoMoveUp});
    SearchLabel->NeedQuickFont().SetName(GlyphFontPreset);
    SearchLabel->QuickFont()->SetColor(NameColor);
    SearchLabel->SetCaption(GlyphText(gcSearch));

    Color1Btn = AddColorButton(u"Color1Btn", 1);
    Color2Btn = AddColorButton(u"Color2Btn", 2);
    Color2Btn->SetVisible(false);

    NameEdit = Add<TQuickEdit>(this, u"NameEdit", {54, 28, 177, 25});
    NameEdit->SetAlign(alClient);
    NameEdit->SetAlignWithMargins(true);
    NameEdit->SetMargins({2, 2, 2, 22});
    NameEdit->SetScrollerSize(0);
    NameEdit->SetScrollerColor(FormColor);
    NameEdit->SetScrollerBtnStyle(FS_Transparent);
    NameEdit->SetBorderStyle(bsNone);
    NameEdit->SetAlpha(0);
    NameEdit->NeedQuickFont().SetName(u"P_Large");
    NameEdit->QuickFont()->SetColor(NameColor);
    NameEdit->SetTabOrder(0);
    NameEdit->SetOptions({qmSingleLine, qmNoUnfocus});
    NameEdit->SetText(u"Name");
    NameEdit->SetTabStop(true);
    NameEdit->SetTransparent(true);
}

// Makes colour button 1 or 2. Both share one menu and the same handlers, and the Tag carries the
// number. The arrow corners are mirrored: the first button has them on its left, the second on its
// right.
TQuickBtn* TNameEditForm::AddColorButton(const TString& name, int which) {
    auto* button = Add<TQuickBtn>(this, name, which == 1 ? TPlacement{197, 29, 42, 43} : TPlacement{191, 28, 42, 45});
    button->Tag = which;
    button->SetAlign(alRight);
    button->SetAlignWithMargins(true);
    button->SetMargins({0, 2, 2, 2});
    button->SetCursor(crHandPoint);
    button->SetHint(which == 1 ? u"|^^F2 / F3^Select color"
                               : u"|^d^^F2 / F3^Select color 2 (Shift + right click to copy color 1)");
    button->SetColor(TColor{6709335});
    button->SetPopupMenu(ColMenu);
    button->SetPopupButton(mbLeft);
    button->SetOptions(tbTransparent);
    button->SetOptions2({});
    button->SetStyle(FS_ColorBtn);
    button->SetBorderStyleEx({});
    button->SetCorner(which == 1 ? bcTopLeft : bcTopRight, BC_Arrow_Out_H);
    button->SetCorner(which == 1 ? bcBottomLeft : bcBottomRight, BC_Arrow_Out_H);
    button->BeforePopup = Method<&TNameEditForm::ColorBtnBeforePopup>(this);
    button->OnMouseDown = Method<&TNameEditForm::ColorButtonPress>(this);
    return button;
}

void TNameEditForm::DoCreate() {
    ApplyFrameMetrics(frNarrow);
    Style = fsFlat;
    Options.Include(wpNoFocusAnim);
    NewCaption->SetTextInactiveColor(ColorAddValue(Color(), 64));
    CloseBtn->SetColor(NewCaption->TextActiveColor());
    CloseBtn->QuickFont()->SetColor(NewCaption->TextInactiveColor());
    for (TSysBtn* button : {MenuBtn, OkBtn}) {
        button->SetColor(CloseBtn->Color());
        button->QuickFont()->SetColor(CloseBtn->QuickFont()->Color());
    }
    IconBtn->SetColor(CloseBtn->Color());
    IconBtn->QuickFont()->SetColor(CloseBtn->Color());
    // The close button, and through it the others, took the old active colour above, so this line
    // must come after them. From here on the caption's text has the same colour whether the form
    // is active or not.
    NewCaption->SetTextActiveColor(NewCaption->TextInactiveColor());
    NameEdit->SetTextMargins({1, 0});
    // Arrange places the caption by hand with SetBounds, which an alignment would override.
    NewCaption->SetAlign(alNone);
    THXBaseVectorForm::DoCreate();
}

// Values

void TNameEditForm::SetButtonColor(TColor color, int which) {
    (which == 1 ? Color1Btn : Color2Btn)->SetColor(color);
    // The edit's selection takes the hue and saturation of whichever colour was set last, at a
    // fixed lightness, so a nearly white or black colour does not make it nearly white or black
    // too. Arrange sets the second colour after the first, so with two colours the selection
    // starts out in the second.
    float h = 0, l = 0, s = 0;
    ColorToHLS(color, h, l, s);
    NameEdit->SetSelColor(ToARGB(HLSToColor(h, ColorSelectionLightness / 100.0f, s)));
    NameEdit->Invalidate();
}

TColor TNameEditForm::ColorOf(int which) const {
    return (which == 1 ? Color1Btn : Color2Btn)->Color();
}

void TNameEditForm::SetIcon(int code) {
    // The Tag keeps the code as given, even one of zero or below. Such codes show no glyph but a
    // larger drop-down arrow, so that the button can still be found and used.
    IconBtn->Tag = code;
    const bool glyph = code > 0;
    IconBtn->SetCaption(glyph ? GlyphText(gcIcons + code) : TString());
    IconBtn->SetOption(tbDownArrow, !glyph);
    IconBtn->QuickFont()->SetHeight(static_cast<float>(std::clamp(Metrics().Scale(glyph ? 16 : 26), 1, 1000)));
}

// Handlers

void TNameEditForm::KeyPressed(TObject*, TKey& key, TShiftState shift) {
    // While the second button is hidden, Shift makes no difference and the keys act on the first.
    const bool second = shift.Has(ssShift) && Color2Btn->Visible();
    switch (key) {
    case VK_RETURN: SetModalResult(mrOk); break;
    case VK_F2:
        if (second) {
            // F2 stands in for a right click on the button. Shift is passed on for the second one,
            // so the handler sees what a Shift + right click would give it.
            ColorButtonPress(Color2Btn, mbRight, {ssShift}, 0, 0);
        } else if (Color1Btn->Visible()) {
            ColorButtonPress(Color1Btn, mbRight, {}, 0, 0);
        }
        break;
    case VK_F3:
        if (second) {
            SetButtonColor(NameHistory().RecentColors[0], 2);
        } else if (Color1Btn->Visible()) {
            SetButtonColor(NameHistory().RecentColors[0], 1);
        }
        break;
    case VK_F5:
        // Only a glyph has a caption to offer as a name. It is selected afterwards, so that typing
        // replaces it.
        if (Icon() > 0) {
            NameEdit->SetText(IconName(Icon()));
            NameEdit->SelectAll();
        }
        break;
    default: return;
    }
    // Zero marks the key as handled and keeps it from the edit, even where the case had nothing to
    // do. Other keys have left through `default` and reach the edit unchanged.
    key = 0;
}

void TNameEditForm::Activated(TObject*) {
    if (MenuBtn->Visible() && InputMode() == imTouchFriendly) MenuBtn->OpenPopup(false);
}

void TNameEditForm::PlaceMenuBelowCaption(TObject*, TPoint& point) {
    // For a point at the lower left corner of MenuBtn, this takes away the button's offset and
    // goes down to the bottom of the form, less one thin line. With a form 75 high, the caption at
    // 50, the button at 1 and 21 high, and a line of 1, the point moves down by 2.
    point.X -= MenuBtn->Left();
    point.Y += Height() - NewCaption->Top() - MenuBtn->Top() - MenuBtn->Height() - Metrics().ThinLineWidth();
}

void TNameEditForm::BuildPresetsMenu() {
    TMenuItem& items = PresetsMenu->Items();
    const auto add = [&](const TNameColor& preset) {
        TQuickMenuItem* item = AddQuickMenuItem(items, -1, preset.Name, Method<&TNameEditForm::PresetClick>(this));
        // The icon takes the top byte and the colour the lower three: icon 5 with colour 0x102030
        // gives 0x05102030. Only codes from 0 to 255 survive this. PresetClick also goes through
        // uint32_t, so that a code above 127 does not come back negative where intptr_t has 32
        // bits.
        item->Tag = static_cast<intptr_t>((static_cast<uint32_t>(preset.Icon) << 24) | (preset.Color.Value & 0xFFFFFF));
        return item;
    };
    bool recent = false;
    for (const TNameColor& entry : NameHistory().RecentNames) {
        if (entry.Color == TColor{}) continue;
        add(entry);
        recent = true;
    }
    int line = 0;
    for (const TNameColor& preset : NameHistory().ReadPresets()) {
        TQuickMenuItem* item = add(preset);
        // Presets stand in columns of ten, and presets 10, 20 and so on start a new one with a
        // bar. After recent names, preset 0 starts a column too, but without a bar; with none
        // before it, it is already at the top and needs no break.
        if (line > (recent ? -1 : 0) && line % 10 == 0) item->SetBreak(line == 0 ? mbBreak : mbBarBreak);
        ++line;
    }
}

void TNameEditForm::PresetClick(TObject* sender) {
    const auto* item = static_cast<TMenuItem*>(sender);
    const auto tag = static_cast<uint32_t>(item->Tag);
    // The colour and icon are set even when their buttons are hidden; EditNameEx then does not
    // copy them to the caller.
    SetButtonColor(TColor(tag & 0xFFFFFF), 1);
    SetIcon(static_cast<int>(tag >> 24));
    NameEdit->SetText(item->Caption());
    // Picking a preset also accepts the prompt, so all the values must be in the controls by now.
    SetModalResult(mrOk);
}

// The entry functions

namespace {

// Refers to EditNameEx's copy of the name and to the caller's own colours and icon. Arrange only
// reads them.
struct TPromptValues {
    TString& Name;
    TColor& Color1;
    TColor& Color2;
    int& Icon;
};

/// Sizes and places the form as the flags and values ask; answers its visible size.
void Arrange(TNameEditForm& form, int& x, int& y, const TPromptValues& values, int fontHeight, int flags) {
    form.ResetMinMax();
    TQuickEdit& edit = *form.NameEdit;
    edit.QuickFont()->SetHeight(static_cast<float>(std::clamp(fontHeight ? fontHeight : DefaultFontHeight, 1, 1000)));
    edit.SetText(values.Name);
    edit.SelectAll();
    // The row height of the font drives the whole size. With a row of 24, the edit at 28, a bottom
    // margin of 22 and a border of 2, the form is 72 high and 7 * 24 = 168 wide; each visible
    // colour button adds another 72. Without a name, the width starts from the right edge of the
    // close button.
    const int row = edit.QuickFont()->GetRowHeight(1);
    const int height = edit.Top() + row + edit.Margins().Bottom - form.WindowBorder().Top;
    const bool named = !TNameEditFlags::FromBits(static_cast<uint8_t>(flags)).Has(neNoName);
    edit.SetVisible(named);
    int width = named ? 7 * row : form.CloseBtn->BoundsRect().Right;

    form.SearchLabel->SetVisible(flags & fbSearch);
    form.IconBtn->SetVisible(values.Icon != NoNameIcon);
    if (form.IconBtn->Visible()) {
        form.IconBtn->QuickFont()->SetName(GlyphFontPreset);
        form.BuildIconMenu();
    }
    form.SetIcon(values.Icon == NoNameIcon ? 0 : values.Icon);
    form.Color1Btn->SetVisible(values.Color1 != NoNameColor);
    if (form.Color1Btn->Visible()) {
        form.SetButtonColor(values.Color1, 1);
        form.BuildColorMenu();
        width += height;
    }
    form.Color2Btn->SetVisible(flags & fbSecond);
    if (form.Color2Btn->Visible()) {
        form.SetButtonColor(values.Color2, 2);
        width += height;
        form.Color1Btn->SetHint(u"|^d^^F2 / F3^Select color (Shift + right click to copy color 2)");
    }
    form.MenuBtn->SetVisible(flags & fbPresets);
    if (form.MenuBtn->Visible()) form.BuildPresetsMenu();

    const TRect visible = form.GetVisibleBounds();
    form.SetVisibleBounds(visible.Left, visible.Top, width, height);
    form.LockSize();
    for (TSysBtn* button : {form.MenuBtn, form.OkBtn}) {
        TMargins margins = button->Margins();
        margins.Right = -1;
        button->SetMargins(margins);
    }
    // This waits until the form has its size, because the aligned buttons take their height from
    // it. A button 60 high becomes 51 wide, while a hidden one gets no width and so takes no room.
    for (TQuickBtn* button : {form.Color1Btn, form.Color2Btn})
        button->SetWidth(button->Visible() ? Round(0.85 * button->Height()) : 0);

    TNewCaption& caption = *form.NewCaption;
    const int captionLeft = std::max(caption.Margins().Left - 2, 0);
    // Below a name, the caption overlaps the edit by one pixel. Without a name, its lower edge
    // lies one pixel below that of the first colour button.
    const int captionTop = named ? edit.Top() + edit.Height() - 1
                                 : form.Color1Btn->Top() + form.Color1Btn->Height() - caption.Height() + 1;
    // Given a left margin of at least 2, the caption ends 6 pixels inside the first colour button,
    // but no further right than the form's width plus TextRightGap.
    const int captionWidth =
        std::min(form.Color1Btn->Visible() ? form.Color1Btn->Left() - caption.Margins().Left + 8 : width,
                 width - caption.Margins().Left + caption.TextRightGap + 2);
    caption.SetBounds(captionLeft, captionTop, captionWidth, caption.Height());
    caption.HandleNeeded();
    caption.SetTextLeft(form.CloseBtn->BoundsRect().Right + form.CloseBtn->Margins().Right);

    ApplyPopupMetrics(form);
    // ApplyPopupMetrics may have changed the size, so it is read back, and the placing below uses
    // only these values.
    const TRect scaled = form.GetVisibleBounds();
    const int w = scaled.Width();
    const int h = scaled.Height();

    std::optional<TMonitor> monitor;
    // Only x is compared with AtPointer; the given y is then ignored. The pointer ends up just
    // inside the lower right corner: at (500, 400), with a form of 240 by 72 and an inset of 9,
    // the form goes to (269, 337).
    if (x == AtPointer) {
        const TPoint pointer = MouseCursorPos();
        monitor = Screen().MonitorFromPoint(pointer);
        const int inset = form.Metrics().Scale(9.0f);
        x = pointer.X - w + inset;
        y = pointer.Y - h + inset;
    } else {
        // Moving up by half the edit and its top margin makes y stand for the middle of the name
        // instead of the top of the form.
        y -= Round(edit.Height() * 0.5) + edit.Margins().Top;
    }
    if (!monitor) monitor = Screen().MonitorFromRect(TRect::Bounds(x, y, w, h));
    const TRect area = monitor->WorkareaRect.Inflated(-(1 + form.NCBorder().Top));
    // The right and lower limits are applied last, so a form larger than the area spills over at
    // the left and the top.
    x = std::min(std::max(x, area.Left), area.Right - w);
    y = std::min(std::max(y, area.Top), area.Bottom - h);
    form.SetVisibleBounds(x, y, w, h);
}

// Opens one menu without showing the form modally. The choice can arrive as a posted message after
// the popup has closed, so the queue is worked off before Accepted is read.
bool RunMenuOnly(TNameEditForm& form, TCustomQuickBtn& button) {
    form.Accepted = false;
    button.OpenPopup(true);
    Application().ProcessMessages();
    return form.Accepted;
}

} // namespace

bool EditNameEx(int x, int y, const TString& title, TString& name, TColor& color1, TColor& color2, int& icon,
                int fontHeight, TNameEditFlags flags) {
    const TOwned<TNameEditForm> form = Make<TNameEditForm>(nullptr);
    form->SetCaption(title);
    const int bits = flags.Bits();
    // A copy goes to Arrange; the caller's name is written only after the modal form was accepted.
    TString typed = name;
    Arrange(*form, x, y, {typed, color1, color2, icon}, fontHeight, bits);

    bool accepted = false;
    // This mode wins when both menu flags are set. The icon is read back whether or not one was
    // picked.
    if (flags.Has(neIconMenuOnly)) {
        accepted = RunMenuOnly(*form, *form->IconBtn);
        icon = form->Icon();
    } else if (flags.Has(neColorMenuOnly)) {
        accepted = RunMenuOnly(*form, *form->Color1Btn);
        color1 = form->ColorOf(1);
        color2 = form->ColorOf(2);
    } else if (form->ShowModal() == mrOk) {
        accepted = true;
        name = form->NameEdit->Text();
        // A hidden button is skipped, so NoNameColor and NoNameIcon come back to the caller
        // unchanged.
        if (form->Color1Btn->Visible()) color1 = form->ColorOf(1);
        if (form->Color2Btn->Visible()) color2 = form->ColorOf(2);
        if (form->IconBtn->Visible()) icon = form->Icon();
    }

    // A cancelled prompt is remembered with the values that it started with.
    TNameHistory& history = NameHistory();
    // The test keeps NoNameColor out of the recent colours, the first of which F3 applies.
    if (form->Color1Btn->Visible()) history.RememberColor(color1);
    // A name without a colour keeps that mark, and is offered among the presets like any other.
    history.RememberName({name, color1, icon == NoNameIcon ? 0 : icon});
    return accepted;
}

bool EditNameWithColor(int x, int y, const TString& title, TString& name, TColor& color, int fontHeight,
                       TNameEditFlags flags) {
    TColor second = color;
    int icon = NoNameIcon;
    // Without this flag the second button stays hidden, and `second` only fills the parameter;
    // whatever is written to it is dropped.
    flags.Exclude(neSecondColor);
    return EditNameEx(x, y, title, name, color, second, icon, fontHeight, flags);
}

bool EditNameAt(int x, int y, const TString& title, TString& name, int fontHeight, TNameEditFlags flags) {
    // This mark hides the colour button, which leaves a prompt for the name alone.
    TColor color = NoNameColor;
    return EditNameWithColor(x, y, title, name, color, fontHeight, flags);
}

double EditFloatValue(double value) {
    TString text = FloatToStr(value, 15);
    // Only an accepted text is read: reading the untouched one again would take 1.5 for 150 %.
    if (!EditNameAt(AtPointer, AtPointer, u"Value for automation point", text)) return value;
    double parsed = value;
    // Accepted text that is not a number gives the old value back, as cancelling does.
    return ParseNumberText(text, parsed, true) ? parsed : value;
}

} // namespace kestrin
