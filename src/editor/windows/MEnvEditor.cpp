#include "editor/windows/MEnvEditor.h"

#include "editor/SampleEditor.h"
#include "editor/commands/SampleMenus.h"

#include "controls/core/PaintRoots.h"
#include "controls/core/QuickCanvas.h"
#include "controls/menus/MenuDefaults.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "editor/commands/windows/EnvelopePopupMenus.h"
#include "editor/windows/SettingsSaver.h"
#include "forms/application/Screen.h"
#include "forms/controls/ControlTools.h"
#include "forms/controls/Mouse.h"
#include "forms/menus/ShortCut.h"

namespace kestrin {

namespace {

constexpr UINT OpenMenuMessage = WM_USER + 333;

int WheelScrollLines() {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return int(Clamp(lines, 1u, 20u)); // "A page at a time" is the largest number.
}

bool IsOver(const TControl& control, TPoint screenPos) {
    return control.Visible() && control.ClientRect().Contains(control.ScreenToClient(screenPos));
}

} // namespace

TMEnvEditor::TMEnvEditor(TComponent* owner) : TWPFrame(owner) {
    SetQuickFlags(QuickFlags() | TQuickFlags{qfNoFlicker, qfKeepDC});
}

TMEnvEditor::~TMEnvEditor() = default;

void TMEnvEditor::Build() {
    TWPFrame::Build();
    SetSize(400, 200);
    CreateControls(*this);
    FSidePanels.Create(*this, *this);
    FDropTarget.Create(*this);
    FDropTarget.SetDisplay(EnvVisual);
    ConnectMenus();
    FSurface.OnNotice = Method<&TMEnvEditor::CatchUp>(this);
    ConnectDisplay();
    ConnectBar();
    ColorControls(*this, FCore.Colors);
}

// A window that is made anew must be registered again, or drops stop arriving.
void TMEnvEditor::CreateWnd() {
    TWPFrame::CreateWnd();
    FDropTarget.Register(*this);
}

void TMEnvEditor::DestroyWnd() {
    FDropTarget.Unregister();
    TWPFrame::DestroyWnd();
}

void TMEnvEditor::Loaded() {
    TWPFrame::Loaded();
    LayoutPanels();
}

void TMEnvEditor::BeforeDestruction() {
    // The controls go before the pieces do, and must not be asked for anything on their way out.
    FCore.Mouse.CancelDrag();
    FCore.Document.TakeEnvelope(nullptr);
    TimeScroller->OnChange = LevelScroller->OnChange = nullptr;
    TWPFrame::BeforeDestruction();
}

void TMEnvEditor::RegionMenuOpenWindow(TObject*, TQuickPopupMenuWindow& window) {
    if (FSampleMenus) TintMenuWindow(window, FSampleMenus->RegionTint());
}

/// The envelope commands bring the point menu and the options menu, undo history included; sample mode its two.
void TMEnvEditor::ConnectMenus() {
    FSampleMenus = std::make_unique<TSampleMenus>(FCore, FPrompts);
    FSampleMenus->BuildSampleMenu(WAVOptionsMenu->Items());
    // A desktop too low for the long first column takes the Tools menu in one.
    const int tallEnough = Round(700.0 * Metrics().ScaleFactor() - 0.49999997);
    if (Screen().DesktopRect().Height() < tallEnough) FSampleMenus->SetToolsColumnBreak(false);
    FSampleMenus->BuildRegionMenu(RegionMenu->Items());
    WAVOptionsMenu->OnPopup = [this](TObject*) { FSampleMenus->UpdateSampleMenu(); };
    // Opened over the waveform the menu takes the display's text colour; from a button it keeps the common look.
    // Deeper levels start from the one above.
    WAVOptionsMenu->OnOpenWindow = [this](TObject*, TQuickPopupMenuWindow& window) {
        constexpr TColor DisplayMenuText{0x3A2361};
        if (window.Level() == 0 && WAVOptionsMenu->PopupComponent() == EnvVisual)
            window.Props.SetBaseColors(DefaultMenuProps().BackColor, DisplayMenuText);
    };
    RegionMenu->OnPopup = [this](TObject*) { FSampleMenus->UpdateRegionMenu(); };
    // The region menu takes the colour of the region's kind.
    RegionMenu->OnOpenWindow = Method<&TMEnvEditor::RegionMenuOpenWindow>(this);
    FMenus = std::make_unique<TEnvelopePopupMenus>(this, FCore, FPrompts);
    PointMenu = FMenus->PointMenu();
    EnvOptionsMenu = FMenus->OptionsMenu();
    UseEditorMenuLook(*EnvOptionsMenu);
    UndoHistMenu = FMenus->Menus().Item(u"UndoHistMenu");
    MenuBtn->SetPopupMenu(EnvOptionsMenu);
    MenuBtn->BeforePopup = [](TObject*, TPoint& point) { point = TEnvelopePopupMenus::OptionsMenuPoint(point); };
}

void TMEnvEditor::ConnectDisplay() {
    EnvVisual->OnPaint = [this](TObject*) {
        if (TDIB* bitmap = EnvVisual->DIB()) FCore.Display.Paint(*bitmap);
    };
    EnvVisual->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        // Over a sample the keys then come here, for the sample menu's shortcuts. Over an envelope they stay with the
        // host, which plays notes with them.
        if (FCore.Document.SampleMode() && !Focused() && CanFocus()) SetFocus();
        FCore.MouseDown(button, shift, {x, y});
    };
    EnvVisual->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { FCore.MouseMove(shift, {x, y}); };
    EnvVisual->OnMouseUp = [this](TObject*, TMouseButton, TShiftState shift, int, int) { FCore.MouseUp(shift); };
    EnvVisual->OnMouseLeave = [this](TObject*) {
        if (!FCore.Pointer.Dragging && !IsDestroying()) FCore.Document.ShowHint({});
    };
    EnvVisual->OnGesture = [this](TObject*, const TGestureEventInfo& gesture, bool& handled) {
        handled = FCore.Gesture(gesture);
    };
    // The right button edits here, so the host must not take it for a wish for its own menu.
    EnvVisual->OnContextPopup = [](TObject*, TPoint, bool& handled) { handled = true; };

    TimeScroller->OnChange = [this](TObject*) { FCore.View.ScrollerChanged(axTime); };
    LevelScroller->OnChange = [this](TObject*) { FCore.View.ScrollerChanged(axLevel); };
    TimeScroller->OnRelease = [this](TObject*) { FCore.View.SetViewMoving(false); };
}

void TMEnvEditor::ConnectBar() {
    for (TQuickBtn* button : {SlideBtn, SnapBtn, StepBtn}) button->OnClick = Method<&TMEnvEditor::SwitchClick>(this);
    FreezeBtn->OnClick = [this](TObject*) {
        FCore.SetFrozen(FreezeBtn->Down());
        ShowSwitchStates(FCore.Colors);
    };
    VisModeBtn->OnClick = [this](TObject*) {
        if (TSampleEditor* mode = FCore.SampleEditor()) mode->SetVisMode(VisModeBtn->Down() ? 1 : 0);
    };
    ViewNoiseBtn->OnClick = [this](TObject*) {
        if (TSampleEditor* mode = FCore.SampleEditor()) mode->SetViewNoise(ViewNoiseBtn->Down());
        ShowSwitchStates(FCore.Colors);
    };
    ViewPointsBtn->OnClick = [this](TObject*) {
        if (TSampleEditor* mode = FCore.SampleEditor()) mode->FViewPoints = ViewPointsBtn->Down();
        ShowSwitchStates(FCore.Colors);
        FCore.Document.Redraw();
    };
    CFEditingBtn->OnClick = [this](TObject*) {
        FCore.Settings.ClickFree = CFEditingBtn->Down();
        ShowSwitchStates(FCore.Colors);
        FCore.Document.DoEvent(erDisplayChanged);
    };
    UndoBtn->OnClick = [this](TObject*) { FCore.Undo.UndoToggle(); };
    UndoBtn->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int, int) {
        if (button == mbRight) OpenMenuAt(UndoHistMenu->MenuIndex(), true);
    };
    EditVolSel->OnChange = [this](TObject*) {
        if (TSampleEditor* mode = FCore.SampleEditor()) mode->SelectAmpEnvelope(EditVolSel->Value() - 1);
    };
    // The menu opens at the tools, where the envelope's commands are.
    OpenSampleMenuAt(*EditVolSel);
    GlobalPanel->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        if (button == mbMiddle) HandOverMouseButton(*GlobalPanel, *TimeScroller, button, shift, x, y);
    };
    GlobalPanel->OnDblClick = [this](TObject*) {
        if (!FCore.Document.SampleMode()) FMenus->Menus().OpenStateFile();
    };
}

/// A right click on the control opens the sample menu at its submenu. A selector or a scroller keeps the menu as its
/// own, so that it takes no right click for itself; a button would open it on its own.
void TMEnvEditor::OpenSampleMenuAt(TControl& control) {
    if (!dynamic_cast<TQuickBtn*>(&control)) control.SetPopupMenu(WAVOptionsMenu);
    control.OnContextPopup = Method<&TMEnvEditor::SampleMenuPopup>(this);
}

void TMEnvEditor::SampleMenuPopup(TObject* sender, TPoint, bool& handled) {
    if (!FCore.Document.SampleMode()) return;
    handled = true;
    const TStringView submenu = sender == TimeScroller    ? u"ZoomMenu"
                                : sender == SnapBtn       ? u"SnapMenu"
                                : sender == ViewPointsBtn ? u"ViewMenu"
                                                          : u"ToolsMenu";
    if (const TMenuItem* item = FSampleMenus->Item(submenu)) OpenMenuAt(item->MenuIndex(), true);
}

/// Over a sample the time scroller shows the whole of it, with the marker lines and the selection, on its track and,
/// brighter, on its knob.
void TMEnvEditor::TimeScrollerPaintKnob(TObject*, TCanvas& canvas, TRect& rect, int part, int state) {
    TimeScroller->PaintPartDefault(part);
    auto* quick = dynamic_cast<TQuickControlCanvasEx*>(&canvas);
    TSampleEditor* mode = FCore.SampleEditor();
    if (!quick || !quick->DIB || !quick->Control() || !mode) return;
    TDIB& bitmap = *quick->DIB;
    const int line = TimeScroller->Metrics().LineWidth();
    const TRect area = rect.Inflated(-line).Clipped(bitmap.GetClipRect());
    if (area.IsEmpty()) return;
    const TClipScope clip(bitmap, area);
    // The knob draws in its own place along the track.
    const int shift = part == spKnob ? -quick->Control()->Left() : 0;
    const auto pixel = [&](double time) { return TimeScroller->PosToPixel(time) + shift; };
    const TARGB scroller = ToARGB(TimeScroller->Color());
    const TRect track{pixel(TimeScroller->Min()), area.Top, pixel(TimeScroller->Max()), area.Bottom};
    mode->Scope().PaintScope(bitmap, track, ColorAddValue(scroller, part == spKnob ? 136 : 20));
    for (const TLocator& marker : FCore.Markers.Locators())
        if (marker.Style == msGlow && !marker.Horizontal)
            bitmap.FillRect({pixel(marker.Start), area.Top, pixel(marker.Start) + 1, area.Bottom},
                            marker.Color.value_or(FCore.Colors.MarkerColor));
    if (const TSelection selection = FCore.Document.Selection(); selection.Exists()) {
        const TRect selected{pixel(selection.Start), area.Top,
                             std::max(pixel(selection.End), pixel(selection.Start) + 1), area.Bottom};
        bitmap.ShiftRectColor(selected, TEditorColors::SelectionTint, TEditorColors::NeutralTint);
    }
    if (part == spKnob && state > 0) bitmap.FrameRect(area.Inflated(-line), TARGB(0xFFFFB870), FullOpacity, line);
}

void TMEnvEditor::SwitchClick(TObject*) {
    FCore.Settings.SlidePoints = SlideBtn->Down();
    FCore.Settings.SnapToGrid = SnapBtn->Down();
    FCore.Settings.StepEditing = StepBtn->Down();
    ShowSwitchStates(FCore.Colors);
}

void TMEnvEditor::CatchUp(TSurfaceNotice notice) {
    CatchUpFrame(notice);
    // After the frame, whose colouring would cover the panels' lit switches.
    FSidePanels.CatchUp(notice);
}

void TMEnvEditor::CatchUpFrame(TSurfaceNotice notice) {
    switch (notice) {
    case snEnvelopeAttached:
        MenuBtn->SetPopupMenu(OptionsMenu(FCore));
        if (FCore.Document.SampleMode() && TimeScroller->PopupMenu() != WAVOptionsMenu) {
            OpenSampleMenuAt(*TimeScroller);
            OpenSampleMenuAt(*SnapBtn);
            OpenSampleMenuAt(*ViewPointsBtn);
            TimeScroller->SetOptions(TimeScroller->Options().With({nbPaint_Background, nbPaint_Handle}));
            TimeScroller->OnPaintKnob = Method<&TMEnvEditor::TimeScrollerPaintKnob>(this);
            TakeSavedSampleSwitches();
            SnapBtn->SetHint(u"|^d" + TString(SnapCaptions[size_t(FCore.Settings.SnapKind)]));
        }
        if (const TSampleEditor* mode = FCore.SampleEditor()) EditVolSel->SetValueEx(mode->FAmpEnvIndex + 1, false);
        ShowSampleSwitches();
        return LayoutPanels();
    case snTimeGridKindChanged: return UpdateTransparency();
    case snColorsChanged: return ColorControls(*this, FCore.Colors);
    case snPressedWhileFrozen: return FreezeBtn->FlashFX(false);
    case snSwitchesChanged:
        SnapBtn->SetDown(FCore.Settings.SnapToGrid);
        if (FCore.SampleEditor()) SnapBtn->SetHint(u"|^d" + TString(SnapCaptions[size_t(FCore.Settings.SnapKind)]));
        ShowSampleSwitches();
        return LayoutPanels();
    case snPointsEdited:
    case snSettingsEdited:
    case snTimeGridUpdated: return;
    }
}

/// The view switches of a sample keep the states saved with the settings, which may have been loaded before the
/// first sample came.
void TMEnvEditor::TakeSavedSampleSwitches() {
    if (TSampleEditor* mode = FCore.SampleEditor()) {
        mode->FViewPoints = ViewPointsBtn->Down();
        mode->SetViewNoise(ViewNoiseBtn->Down());
    }
}

/// The sample's switches follow the menu items and commands that set the same states.
void TMEnvEditor::ShowSampleSwitches() {
    if (const TSampleEditor* mode = FCore.SampleEditor()) {
        VisModeBtn->SetDown(FCore.Settings.VisMode == 1);
        ViewPointsBtn->SetDown(mode->FViewPoints);
        ViewNoiseBtn->SetDown(mode->FViewNoise);
        CFEditingBtn->SetDown(FCore.Settings.ClickFree);
    }
    ShowSwitchStates(FCore.Colors);
}

/// Without a grid, and without an owner who paints one, what lies behind an embedded frame is the background.
void TMEnvEditor::UpdateTransparency() {
    const bool transparent = FCore.Grids[axTime].Kind == gkNone && !OnPaintGrid && FStyle == MES_Embedded;
    if (transparent == Transparent()) return;
    EnvVisual->SetTransparent(transparent);
    SetQuickFlags(QuickFlags().With({qfTransparent, qfNoOwnPaint}, transparent));
    InvalidatePaintList(*this);
    InvalidateParentPaintList(*this);
    InvalidateOutside(*this);
}

void TMEnvEditor::SetFrameStyle(TMEStyle style) {
    InvalidateOutside(*this);
    FStyle = style;
    InvalidateParentPaintList(*this);
    InvalidateOutside(*this);
    LayoutPanels();
}

void TMEnvEditor::UseToolColors() {
    FCore.Colors.UseToolColors();
    FCore.ApplyColors();
}

void TMEnvEditor::LayoutPanels() {
    if (IsLoading() || IsDestroying()) return;
    ArrangeControls(*this, FCore);
    FCore.Viewport.Size = {EnvVisual->Width(), EnvVisual->Height()};
    FCore.Viewport.DisplayScale = Metrics().ScaleFactor();
    FCore.View.DisplayResized();
}

void TMEnvEditor::LoadSaveSettings(bool save) {
    if (FCore.Settings.RegKey.empty()) return;
    Guarded([&] {
        TQuickRegIniFile ini(FCore.Settings.RegKey);
        FCore.Settings.LoadSave(ini, save);
        SaveLoadControls({SlideBtn, SnapBtn, StepBtn, CFEditingBtn, FreezeBtn, ViewPointsBtn, ViewNoiseBtn, VisModeBtn},
                         ini, EnvironmentSection, save);
    });
    if (save) return;
    TakeSavedSampleSwitches();
    // The saved view over a sample already shown; a first sample takes it, and the snapping kind, from the settings.
    if (TSampleEditor* mode = FCore.SampleEditor()) mode->SetVisMode(FCore.Settings.VisMode);
    FCore.Document.Redraw();
    FCore.Document.DoEvent(erDisplayChanged);
}

void TMEnvEditor::OpenMenuAt(int index, bool deferred) {
    if (CloseQuickMenu()) return;
    if (deferred) {
        PostMessageW(Handle(), OpenMenuMessage, WPARAM(index), 0);
        return;
    }
    TQuickPopupMenu& menu = *OptionsMenu(FCore);
    TMenuItem* item = index >= 0 && index < menu.Items().Count() ? menu.Items().Items()[size_t(index)] : nullptr;
    const TPoint at = MouseCursorPos();
    PopupQuickMenu(menu, at.X, at.Y, EnvVisual, item);
}

void TMEnvEditor::Paint() {
    if (TDIB* bitmap = DIB()) bitmap->FillRect(bitmap->GetClipRect(), ToARGB(Color()));
}

TRect TMEnvEditor::GetRect_Outside() const {
    return GetLocalRect(*this).Inflated(FStyle == MES_Alone ? Metrics().LineWidth() : 0);
}

TRect TMEnvEditor::GetRect_Opacity() const {
    return Transparent() ? TRect{} : GetRect_Outside();
}

void TMEnvEditor::Resize() {
    TWPFrame::Resize();
    LayoutPanels();
}

void TMEnvEditor::ChangeScale(int m, int d) {
    TWPFrame::ChangeScale(m, d);
    ScaleRect(FCore.Viewport.VisMargins, m, d);
    LayoutPanels();
}

bool TMEnvEditor::DoMouseWheel(TShiftState shift, int delta, TPoint screenPos) {
    if (!IsOver(*EnvVisual, screenPos) && !IsOver(*TimeScroller, screenPos)) return false;
    FCore.Navigator.Wheel(EnvVisual->ScreenToClient(screenPos), shift,
                          double(delta) / WHEEL_DELTA * WheelScrollLines());
    return true;
}

/// A key pressed while the frame has the focus runs the shortcut of the menu that the options button opens: the
/// sample menu in sample mode, amp envelopes included, and the envelope's own menu otherwise. An item that its rules
/// disable takes no key, which goes on as any other.
bool TMEnvEditor::IsFrameMenuKey(const TMessage& message) {
    if (message.Msg != CN_KEYDOWN && message.Msg != CN_SYSKEYDOWN) return false;
    TQuickPopupMenu* menu = OptionsMenu(FCore);
    return menu && menu->IsShortCut(ShortCut(message.CharCode(), KeyDataToShiftState(message.LParam)), EnvVisual);
}

void TMEnvEditor::Dispatch(TMessage& message) {
    if (message.Msg == OpenMenuMessage) return OpenMenuAt(int(message.WParam), false);
    if (IsFrameMenuKey(message)) {
        message.Result = 1;
        return;
    }
    // A host may destroy its window, and ours with it, without asking: the registration must not outlive it.
    if (message.Msg == WM_DESTROY) FDropTarget.Unregister();
    const bool enabledChanged = message.Msg == CM_ENABLEDCHANGED;
    TWPFrame::Dispatch(message);
    if (enabledChanged) EnabledChanged();
}

void TMEnvEditor::EnabledChanged() {
    if (!Enabled())
        if (const TQuickPopupMenu* open = GetOpenQuickMenu(); open && open->Owner() == this) CloseQuickMenu();
    FCore.Display.Style.Disabled = !Enabled();
    FCore.Document.Redraw();
}

} // namespace kestrin
