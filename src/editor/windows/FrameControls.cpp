/*
 * Builds the controls of an editor frame, lays them out for the current document and settings, and
 * colours them. CreateControls has to come first, since the layout and colour methods use the
 * pointers it fills in without testing them. ArrangeControls can then run at each change of size
 * or state, and ColorControls at each change of colours. ShowSwitchStates is the last part of the
 * colouring and can also run alone.
 */
#include "editor/windows/FrameControls.h"

#include "controls/buttons/CheckBox.h"
#include "controls/core/PaintRoots.h"
#include "controls/menus/QuickPopupMenu.h"
#include "controls/menus/QuickPopupMenuWindow.h"
#include "editor/core/AmpEnvelopes.h"
#include "forms/Building.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {

namespace {

constexpr int BarHeight = 26;
constexpr TSize SidePanelSize{296, 43};
// The height of 22 leaves 2 above and 2 below in a bar of 26.
constexpr TPlacement BarButtonPlace{3, 2, 28, BarHeight - 4};
constexpr int BarButtonGap = 2;
/// One cell of the amp envelope selector, at 96 dots per inch.
constexpr int AmpCellWidth = 22;
constexpr int SmallestDisplay = 8;
/// The time scroller over a sample, at 96 dots per inch.
constexpr int SampleScrollerHeight = 19;
/// The glyph of a switch that is on.
constexpr TColor LitColor{0x5CB8FF};
/// How far a pressed or lit button stands out of the bar.
constexpr int RaisedBy = 44;

void PaintPanel(TObject* sender) {
    // The cast needs no check because AddPanel installs this painter on TWPControl panels.
    const auto& panel = static_cast<TWPControl&>(*sender);
    if (TDIB* bitmap = panel.DIB()) {
        const TARGB color = ToARGB(panel.Color());
        bitmap->FrameAndFill(panel.ClientRect(), ColorAddValue(color, 16), color, FullOpacity,
                             panel.Metrics().LineWidth());
    }
}

TWPControl* AddPanel(TWinControl& frame, TStringView name, TSize size) {
    auto* panel = AddFrameControl<TWPControl>(frame, frame, name, {0, 0, size.Width, size.Height});
    panel->SetNoFlicker(true);
    panel->OnPaint = [](TObject* sender) { PaintPanel(sender); };
    return panel;
}

TQuickScroller* AddScroller(TWinControl& frame, TStringView name, TTrackBarOrientation orientation) {
    auto* scroller = AddFrameControl<TQuickScroller>(frame, frame, name, {0, 0, 100, 100});
    scroller->SetOrientation(orientation);
    scroller->SetOptions({nbCanSelect, nbSlideKnob});
    scroller->SetStyle(ssSoberOpaque);
    scroller->SetBtnStyle(FS_SoberFlat);
    scroller->SetArrowsWidth(20);
    scroller->SetSmoothingTime(-300);
    scroller->SetInertiaTime(1500);
    scroller->SetHint(u"|Drag to scroll, drag an end to zoom");
    return scroller;
}

TQuickBtn* AddBarButton(TWinControl& frame, TWinControl& bar, TStringView name, TGlyphChar glyph, TStringView hint) {
    // Each button starts at the same place; ArrangeControls spreads them along the bar.
    auto* button = AddFrameControl<TQuickBtn>(frame, bar, name, BarButtonPlace);
    button->SetStyle(FS_SoberPlainFadeIn);
    button->SetBorderStyle(bsNone);
    button->SetAllCorners(BC_Rounded_Light);
    button->SetOptions({tbTransparent, tbNoAutoMargins});
    button->SetFXType(FX_Blend);
    button->NeedQuickFont().SetName(GlyphFontPreset);
    // The caption is a glyph, so it depends on the font set in the line above.
    button->SetCaption(GlyphText(glyph));
    button->SetHint(u"|" + TString(hint));
    return button;
}

TQuickPopupMenu* AddMenu(TWinControl& frame, TStringView name) {
    auto* menu = Own<TQuickPopupMenu>(&frame);
    menu->SetName(name);
    menu->SetAutoLineReduction(maManual);
    UseEditorMenuLook(*menu);
    return menu;
}

void SetFontColor(TQuickGraphicControl& control, TColor color) {
    // A control without a font of its own is skipped; NeedQuickFont is the call used where a font
    // must exist.
    if (TQuickFont* font = control.QuickFont()) font->SetColor(color);
}

void ColorPanel(TWPControl& panel, TColor dark, TColor light) {
    constexpr intptr_t dimTag = 1;
    panel.SetColor(dark);
    for (TControl* child : panel.GraphicControls()) {
        // The two tests are separate and not alternatives, so a check box that is also a
        // TQuickGraphicControl gets both its check colours and its text colour.
        if (auto* box = dynamic_cast<TVectorCheckBox*>(child)) {
            box->SetCheckOnColor(ColorAddValue(light, 20));
            box->SetCheckOffColor(ColorAddValue(light, -60));
        }
        // Children tagged 1 get text blended toward the panel's dark colour, which makes them
        // fainter than their neighbours.
        if (auto* control = dynamic_cast<TQuickGraphicControl*>(child))
            SetFontColor(*control, control->Tag == dimTag ? BlendColors(light, dark, 80) : ColorAddValue(light, 4));
    }
}

} // namespace

void TFrameControls::AddAmpEnvelopeSelector(TWinControl& frame, TWinControl& bar) {
    // Placed to the right of MenuBtn, which must therefore exist already. There is one cell more
    // than there are amp envelopes, because cell 0 stands for the waveform.
    const TPlacement place{MenuBtn->BoundsRect().Right + BarButtonGap, BarButtonPlace.Top,
                           (AmpEnvelopeCount + 1) * AmpCellWidth, BarButtonPlace.Height};
    EditVolSel = AddFrameControl<TPaintBoxSelector>(frame, bar, u"EditVolSel", place);
    EditVolSel->SetOptions({seMustFit});
    EditVolSel->SetNumCols(AmpEnvelopeCount + 1);
    EditVolSel->SetNumRows(1);
    EditVolSel->SetDefaultValue(0);
    EditVolSel->SetTransparent(true);
    EditVolSel->NeedQuickFont().SetName(GlyphFontPreset);
    std::vector<TString> hints{u"^dEdit waveform"};
    // Hints go by cell, so the styles follow the waveform's hint in their own order.
    for (const TAmpEnvelopeStyle& style : AmpEnvelopeStyles) hints.emplace_back(style.Hint);
    EditVolSel->SetHints(std::move(hints));
    // The handler keeps `this`, so the TFrameControls object must stay where it is for as long as
    // the selector can paint.
    EditVolSel->OnPaintCell = [this](TObject*, int cell, float chosen, const TRect& rect) {
        PaintAmpEnvelopeCell(cell, chosen, rect);
    };
    EditVolSel->SetVisible(false);
}

void TFrameControls::PaintAmpEnvelopeCell(int cell, float chosen, const TRect& rect) const {
    TDIB* bitmap = EditVolSel->DIB();
    const TQuickFont* font = EditVolSel->QuickFont();
    if (!bitmap || !font || cell < 0 || cell > AmpEnvelopeCount) return;
    TARGB color = ToARGB(font->Color());
    // Cell 0 has no style and borrows the colour of MenuBtn's text; cell 1 takes style 0, and so
    // on. A cell that isn't chosen keeps the selector's font colour.
    if (chosen != 0)
        color = cell > 0 ? AmpEnvelopeStyles[size_t(cell - 1)].Color : ToARGB(MenuBtn->QuickFont()->Color());
    // The glyph is found by counting on from gcSample, so the glyphs must lie in the same order as
    // the cells.
    bitmap->DrawText(*font, GlyphText(gcSample + cell), rect, tfCenter | tfVCenter, color, FullOpacity);
}

namespace {
constexpr TColor MenuBaseColor{0xDDD8CF}, MenuHotColor{0x6A6258};
/// The share of the tint in a tinted menu's base colour, of 256.
constexpr int MenuTintWeight = 72;
} // namespace

void UseEditorMenuLook(TQuickPopupMenu& menu) {
    menu.OnOpenWindow = [](TObject*, TQuickPopupMenuWindow& window) {
        // Deeper levels start from the one above.
        if (window.Level() == 0) window.Props.SetBaseColors(MenuBaseColor, MenuHotColor);
    };
}

void TintMenuWindow(TQuickPopupMenuWindow& window, TColor tint) {
    // Submenus are left alone, as they start from the colours of the level above and would
    // otherwise be tinted twice.
    if (window.Level() != 0) return;
    window.Props.SetBaseColors(BlendColors(tint, ColorAddValue(MenuBaseColor, 8), MenuTintWeight), MenuHotColor);
}

void TFrameControls::CreateControls(TWinControl& frame) {
    EnvVisual = AddFrameControl<TQuickPaintBox>(frame, frame, u"EnvVisual", {0, 0, 100, 100});
    EnvVisual->SetQuickFlags(EnvVisual->QuickFlags() | TQuickFlags{qfNoFlicker, qfKeepDC, qfClipByRects});
    EnvVisual->Touch().InteractiveGestures = {igZoom, igPan, igTwoFingerTap, igPressAndTap};

    TimeScroller = AddScroller(frame, u"TimeScroller", trHorizontal);
    LevelScroller = AddScroller(frame, u"LevelScroller", trVertical);
    LevelScroller->SetLimits(-1, 0, 0);
    // Limits and view both span -1 to 0, so the scroller starts out showing its whole range.
    LevelScroller->SetViewRange(-1, 0, false, {});

    EnvPanel = AddPanel(frame, u"EnvPanel", SidePanelSize);
    LFOPanel = AddPanel(frame, u"LFOPanel", SidePanelSize);
    GlobalPanel = AddPanel(frame, u"GlobalPanel", {100, BarHeight});

    TWinControl& bar = *GlobalPanel;
    MenuBtn = AddBarButton(frame, bar, u"MenuBtn", gcOptions, u"Options");
    UndoBtn = AddBarButton(frame, bar, u"UndoBtn", gcUndo, u"Undo / redo (right-click for the history)");
    VisModeBtn = AddBarButton(frame, bar, u"VisModeBtn", gcSpectrum, u"^^S^Spectrum");
    ViewNoiseBtn = AddBarButton(frame, bar, u"ViewNoiseBtn", gcNoiseThreshold, u"Show the noise threshold");
    ViewPointsBtn =
        AddBarButton(frame, bar, u"ViewPointsBtn", gcMarkers, u"Show regions, markers and loop (right-click: view)");
    CFEditingBtn = AddBarButton(frame, bar, u"CFEditingBtn", gcClickFree, u"^^C^Click-free (smooth) editing");
    FreezeBtn = AddBarButton(frame, bar, u"FreezeBtn", gcFreeze, u"Freeze: lock the curve and hide its points");
    StepBtn =
        AddBarButton(frame, bar, u"StepBtn", gcStepEditing, u"Step editing: left button draws, right button erases");
    SnapBtn = AddBarButton(frame, bar, u"SnapBtn", gcSnap, u"^dSnap to grid");
    SlideBtn = AddBarButton(frame, bar, u"SlideBtn", gcSlide, u"Slide succeeding points");
    // These two carry out a command and spring back. The other buttons are switches, whose Down
    // state ShowSwitchStates reads.
    for (TQuickBtn* command : {MenuBtn, UndoBtn}) command->SetStayDown(false);
    UndoBtn->SetLeft(MenuBtn->BoundsRect().Right + BarButtonGap);
    AddAmpEnvelopeSelector(frame, bar);
    MenuBtn->SetPopupButton(mbLeft);
    MenuBtn->SetPopupAlign(Popup_Bottom);
    SlideBtn->SetDown(true);
    ViewPointsBtn->SetDown(true);

    WAVOptionsMenu = AddMenu(frame, u"WAVOptionsMenu");
    RegionMenu = AddMenu(frame, u"RegionMenu");
}

TQuickPopupMenu* TFrameControls::OptionsMenu(const TEditorState& editor) const {
    return editor.Document.SampleMode() ? WAVOptionsMenu : EnvOptionsMenu;
}

void TFrameControls::ArrangeControls(TWinControl& frame, const TEditorState& editor) const {
    const TLayoutUpdate update(frame);
    const TDispMetrics& metrics = GetControlMetrics(frame);
    const int gap = metrics.LineWidth(), width = frame.Width(), height = frame.Height();
    const bool panels = editor.Settings.ShowPanels;
    const TEditedKind kind = editor.Document.EnvKind();
    // Starts as the whole frame. Each visible control below cuts its share off one side, and
    // EnvVisual gets what is left, which is why it is placed after them.
    TRect display{0, 0, width, height};

    // Where the bar and a lower time scroller begin. It stays 0 without a side panel; with one 296
    // wide and a gap of 1 it becomes 297. The two panels need different kinds of document, so they
    // don't show together.
    int barLeft = 0;
    const int sideTop = height - EnvPanel->Height();
    for (const auto& [panel, shown] : {std::pair(EnvPanel, kind == edEnvelope && PanelBits.Has(pbEnvPanel)),
                                       std::pair(LFOPanel, kind == edLFO && PanelBits.Has(pbLFOPanel))}) {
        panel->SetVisible(panels && shown);
        panel->SetBounds(0, sideTop, panel->Width(), EnvPanel->Height());
        if (panel->Visible()) barLeft = panel->Width() + gap;
    }

    const int barTop = height - GlobalPanel->Height();
    GlobalPanel->SetVisible(panels && PanelBits.Has(pbGlobalPanel));
    // In a frame narrower than the side panel the right edge moves out to barLeft, so the width
    // can't turn negative.
    GlobalPanel->SetBoundsRect({barLeft, barTop, std::max(width, barLeft), height});
    if (GlobalPanel->Visible()) display.Bottom = barTop - gap;

    // The scrollers draw the gaps around them as their own borders. Over a sample the time scroller is a strip,
    // below the display or above it.
    const bool sample = editor.Document.SampleMode();
    const bool above = sample && editor.Settings.ScrollerAbove;
    const int stripHeight = metrics.Scale(SampleScrollerHeight);
    // Without a sample the scroller fills the height by which the side panel rises above the bar.
    // In a frame 400 high, with a panel of 43 and a bar of 26, that is from 357 to 374. A sample's
    // strip of 19 would start at 355.
    const int scrollerTop = sample ? barTop - stripHeight : sideTop;
    TimeScroller->SetVisible(panels && editor.View.ScrollerShown(axTime));
    if (above) {
        TimeScroller->SetBoundsRect({-gap, -gap, width + gap, stripHeight});
        if (TimeScroller->Visible()) display.Top = stripHeight + gap;
    } else {
        TimeScroller->SetBoundsRect({barLeft - gap, scrollerTop - gap, width + gap, barTop});
        // A visible side panel takes its height from the display even when the scroller is hidden.
        if (TimeScroller->Visible() || barLeft > 0) display.Bottom = scrollerTop - gap;
    }
    LevelScroller->SetVisible(panels && editor.View.ScrollerShown(axLevel));
    // As wide as the time scroller is high, so it has to be placed after it. The time scroller
    // gets its bounds even while hidden, which keeps this width valid.
    LevelScroller->SetBounds(width + gap - TimeScroller->Height(), display.Top - gap, TimeScroller->Height(),
                             display.Height() + 2 * gap);
    if (LevelScroller->Visible()) display.Right = LevelScroller->Left();
    // The lower limit keeps a tiny frame from giving an empty or negative display, and the move
    // speeds below divide by these sizes.
    EnvVisual->SetBounds(0, display.Top, std::max(display.Right, SmallestDisplay),
                         std::max(display.Height(), SmallestDisplay));

    // So that a pan keeps pace with the pointer.
    TimeScroller->SetMoveSpeed(2.0f / float(EnvVisual->Width()));
    LevelScroller->SetMoveSpeed(2.0f / float(EnvVisual->Height()));

    EditVolSel->SetVisible(sample && PanelBits.Has(pbEditVolSel));
    // Depends on the selector's visibility set just above: UndoBtn follows the selector when it
    // shows, and otherwise closes up to MenuBtn.
    const TControl& beforeUndo = EditVolSel->Visible() ? static_cast<TControl&>(*EditVolSel) : *MenuBtn;
    UndoBtn->SetLeft(beforeUndo.BoundsRect().Right + metrics.Scale(BarButtonGap));
    StepBtn->SetVisible(editor.Grids[axLevel].HasStep);
    for (TQuickBtn* button : {VisModeBtn, ViewNoiseBtn, ViewPointsBtn, CFEditingBtn}) button->SetVisible(sample);
    // The spectrum shows no band, but the switch keeps its state and can still be set.
    ViewNoiseBtn->SetShowDisabled(editor.Settings.VisMode == 1);
    // Mirrors MenuBtn's left margin at the right end. With a margin of 3 and a bar of 400, the
    // first button of 28 ends at 397 and starts at 369; with a gap of 2 the next one ends at 367.
    int right = GlobalPanel->Width() - MenuBtn->Left();
    for (TQuickBtn* button :
         {SlideBtn, SnapBtn, StepBtn, CFEditingBtn, FreezeBtn, ViewPointsBtn, ViewNoiseBtn, VisModeBtn}) {
        // A hidden button takes no room, so visibility has to be settled before this loop. One
        // that sits in another parent keeps its place there.
        if (!button->Visible() || button->Parent() != GlobalPanel) continue;
        button->SetLeft(right - button->Width());
        right = button->Left() - metrics.Scale(BarButtonGap);
    }
}

TColor RaisedButtonColor(TColor dark) {
    return ColorAddValue(dark, RaisedBy);
}

TColor SwitchTextColor(bool down, TColor light) {
    // The colour of a raised switch equals the one that ColorPanel gives to plain text.
    return down ? LitColor : ColorAddValue(light, 4);
}

void TFrameControls::ColorControls(TWinControl& frame, const TEditorColors& colors) const {
    const TColor dark = colors.Dark(), light = colors.Light();
    for (TQuickScroller* scroller : {TimeScroller, LevelScroller}) {
        scroller->SetColor(dark);
        scroller->NeedQuickFont().SetColor(ColorAddValue(dark, 160));
    }
    // Goes before the button colours, because it resets the text of each panel's children. Run
    // later, it would wipe out MenuBtn's brighter text and the lit switches.
    for (TWPControl* panel : {EnvPanel, LFOPanel, GlobalPanel}) ColorPanel(*panel, dark, light);
    SetFontColor(*MenuBtn, ColorAddValue(light, 16));
    for (TQuickBtn* button : {MenuBtn, UndoBtn, VisModeBtn, ViewNoiseBtn, ViewPointsBtn, CFEditingBtn, FreezeBtn,
                              StepBtn, SnapBtn, SlideBtn})
        button->SetColor(RaisedButtonColor(dark));
    ShowSwitchStates(colors);

    TShadeColors shades;
    shades.Init(dark, 86);
    frame.SetColor(shades.Shade(-1.2f));
}

void TFrameControls::ShowSwitchStates(const TEditorColors& colors) const {
    for (TQuickBtn* button :
         {VisModeBtn, ViewNoiseBtn, ViewPointsBtn, CFEditingBtn, FreezeBtn, StepBtn, SnapBtn, SlideBtn})
        SetFontColor(*button, SwitchTextColor(button->Down(), colors.Light()));
}

} // namespace kestrin
