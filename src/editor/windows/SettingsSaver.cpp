/*
 * Stores form bounds and control values as integers in the settings, and applies them again on
 * loading. A form's numbers go under a subsection made from the given section and the form's name,
 * and both directions use the same normal bounds, so a maximized form keeps the size it returns
 * to. Controls are told apart by their run-time type, through a matching pair of read and write
 * functions.
 */
#include "editor/windows/SettingsSaver.h"

#include "controls/core/CustomSelector.h"
#include "controls/forms/CustomWPForm.h"
#include "controls/panels/VectorPanel.h"
#include "controls/scrollers/QuickScroller.h"
#include "controls/sliders/TrackSlider.h"

namespace kestrin {

namespace {

// Serves as the fallback when reading, to tell an absent entry from a stored one; a stored number
// equal to it counts as absent.
constexpr int NotStored = MaxInt;
/// More than any desktop measures, and little enough to add up without overflow.
constexpr int FarthestPlace = 1 << 20;

// These numbers are written to the settings, so changing their order changes the meaning of what
// is already stored.
enum TStoredState { stNormal, stCaptionized, stMaximized };

TString SectionOf(const TCustomForm& form, TStringView section) {
    return TString(section) + u"\\" + form.Name();
}

WINDOWPLACEMENT PlacementOf(TCustomForm& form) {
    WINDOWPLACEMENT placement{.length = sizeof placement};
    GetWindowPlacement(form.Handle(), &placement);
    return placement;
}

/// Where the form is while it is neither maximized nor captionized.
TRect NormalBoundsOf(TCustomForm& form) {
    if (const auto* framed = dynamic_cast<TCustomWPForm*>(&form)) return framed->GetOuterRect();
    return form.WindowState() == wsMaximized ? ToRect(PlacementOf(form).rcNormalPosition) : form.BoundsRect();
}

// Changes the bounds a maximized form will return to, leaving it maximized.
void SetRestoredBounds(TCustomForm& form, const TRect& bounds) {
    WINDOWPLACEMENT placement = PlacementOf(form);
    placement.rcNormalPosition = ToRECT(bounds);
    // `SetWindowPlacement` also applies `showCmd`, so without this a form that is still hidden
    // could appear on screen.
    if (!IsWindowVisible(form.Handle())) placement.showCmd = SW_HIDE;
    SetWindowPlacement(form.Handle(), &placement);
}

// Gives nothing for a control of another type, which the caller then skips. A scroller's position
// is rounded, so its fraction is not kept.
std::optional<int> ValueOf(TControl* control) {
    if (const auto* selector = dynamic_cast<TCustomSelector*>(control)) return selector->Value();
    if (const auto* scroller = dynamic_cast<TQuickScroller*>(control)) return Round(scroller->Position());
    if (const auto* panel = dynamic_cast<TCustomVectorPanel*>(control)) return panel->Collapsed() ? 1 : 0;
    if (const auto* slider = dynamic_cast<TTrackSlider*>(control)) return slider->Position();
    return std::nullopt;
}

// Tests the types in the same order as `ValueOf`; a type added to one must be added to the other.
void SetValueOf(TControl* control, int value) {
    if (auto* selector = dynamic_cast<TCustomSelector*>(control)) return selector->SetValueEx(value, true);
    if (auto* scroller = dynamic_cast<TQuickScroller*>(control)) return scroller->SetPositionEx(value, true, {});
    if (auto* panel = dynamic_cast<TCustomVectorPanel*>(control)) return panel->SetCollapsed(value != 0);
    if (auto* slider = dynamic_cast<TTrackSlider*>(control)) return slider->SetPosition(value);
}

} // namespace

void LoadFormPlacement(TCustomForm& form, const TQuickRegIniFile& ini, TStringView section, bool applyMaximized) {
    const TString key = SectionOf(form, section);
    const TRect now = NormalBoundsOf(form);
    // A number out of range is replaced by the form's present one, each on its own. A stored width
    // of 0 falls back to the current width, while a left of -200 is accepted, as on a desktop that
    // extends to the left.
    const auto read = [&](TStringView name, int fallback, int least) {
        const int value = ini.ReadInteger(key, name, fallback);
        return value >= least && value <= FarthestPlace ? value : fallback;
    };
    const TRect bounds = TRect::Bounds(read(u"Left", now.Left, -FarthestPlace), read(u"Top", now.Top, -FarthestPlace),
                                       read(u"Width", now.Width(), 1), read(u"Height", now.Height(), 1));
    // Without a stored left edge the form keeps its own rule for where it opens.
    if (ini.ReadInteger(key, u"Left", NotStored) != NotStored) form.SetPosition(poDesigned);
    const bool maximized = form.WindowState() == wsMaximized;
    const int state = ini.ReadInteger(key, u"State", maximized ? stMaximized : stNormal);

    auto* framed = dynamic_cast<TCustomWPForm*>(&form);
    form.HandleNeeded();
    // A form that is maximized now gets only its restored bounds changed; setting its bounds
    // directly would act on the maximized window.
    if (maximized) {
        SetRestoredBounds(form, bounds);
    } else if (framed) {
        if (state == stCaptionized) framed->ApplyCaptionized(true, false);
        framed->SetOuterBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    } else {
        form.SetBoundsRect(bounds);
    }

    if (!framed)
        form.SetWindowState(state == stMaximized ? wsMaximized : wsNormal);
    else if (applyMaximized)
        framed->SetMaximized(state == stMaximized);
}

// The state is written whatever `parts` holds, and maximized wins over captionized. With a
// `sizeScale` of 1.5, a width of 600 is stored as 400; the position is not divided.
void SaveFormPlacement(TCustomForm& form, TQuickRegIniFile& ini, TStringView section, TFlags<TPlacementPart> parts,
                       float sizeScale) {
    const TString key = SectionOf(form, section);
    const auto* framed = dynamic_cast<TCustomWPForm*>(&form);
    const bool captionized = framed && framed->Captionized();
    ini.WriteInteger(key, u"State",
                     form.WindowState() == wsMaximized ? stMaximized
                     : captionized                     ? stCaptionized
                                                       : stNormal);

    const TRect bounds = NormalBoundsOf(form);
    if (parts.Has(ppPosition)) {
        ini.WriteInteger(key, u"Left", bounds.Left);
        ini.WriteInteger(key, u"Top", bounds.Top);
    }
    if (parts.Has(ppSize)) {
        ini.WriteInteger(key, u"Width", Round(bounds.Width() / double(sizeScale)));
        ini.WriteInteger(key, u"Height", Round(bounds.Height() / double(sizeScale)));
    }
}

void SaveLoadControls(std::initializer_list<TControl*> controls, TQuickRegIniFile& ini, TStringView section,
                      bool save) {
    // Names are the keys, so two controls with the same name in one section share a number, and
    // the later one overwrites it on saving.
    for (TControl* control : controls) {
        if (save) {
            if (const std::optional<int> value = ValueOf(control)) ini.WriteInteger(section, control->Name(), *value);
        } else if (const int value = ini.ReadInteger(section, control->Name(), NotStored); value != NotStored) {
            SetValueOf(control, value);
        }
    }
}

} // namespace kestrin
