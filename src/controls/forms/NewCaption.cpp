#include "controls/forms/NewCaption.h"

#include "controls/core/ControlRoutines.h"
#include "controls/forms/FormSnapping.h"
#include "controls/forms/VectorForm.h"
#include "graphics/display/DisplayScaling.h"

namespace kestrin {
namespace {

constexpr int TextOpacity = 272;
/// How far an inactive text stands to the left, in font heights.
constexpr double InactiveShift = 3.0 / 22;

} // namespace

TNewCaption::TNewCaption(TComponent* owner) : TQuickCustomControl(owner) {
    NeedQuickFont();
    ControlStyle().Include(csAcceptsControls);
    SetQuickFlags(QuickFlags().With({qfNoFlicker, qfKeepDC}));
    SetHeight(20);
    SetAlign(alTop);
    UpdateColors();
    if (const auto* control = dynamic_cast<TControl*>(owner)) SetCaption(control->Caption());
    if (auto* form = dynamic_cast<TUnpaintedWPForm*>(owner)) form->FCaptionBar = this;
}

void TNewCaption::Loaded() {
    if (QuickFont()->Name().empty()) QuickFont()->SetName(u"P_TitleBar");
    TQuickCustomControl::Loaded();
    UpdateColors();
    Touch().InteractiveGestures = {igPan, igTwoFingerTap};
    Touch().InteractiveGestureOptions = {};
    Touch().SetTabletOptions(toPressAndHold);
}

// Looks

void TNewCaption::SetStyle(TNewCaptionStyle style) {
    FStyle = style;
    SetTransparent(style == CS_Sober);
    if (const auto* form = dynamic_cast<TUnpaintedWPForm*>(Owner()); form && style == CS_Sober)
        FActiveColor = FInactiveColor = form->Color();
    UpdateColors();
}

void TNewCaption::ChangeColor(TColor& field, TColor color) {
    field = color;
    UpdateColors();
}

void TNewCaption::SetTextLeft(int left) {
    if (std::exchange(FTextLeft, left) != left) Invalidate();
}

void TNewCaption::SetTextTop(int top) {
    if (std::exchange(FTextTop, top) != top) Invalidate();
}

void TNewCaption::UpdateColors() {
    if (FStyle == CS_Sober) return QuickFont()->SetColor(FTextActiveColor);
    const auto* form = dynamic_cast<TCustomForm*>(Owner());
    SetActiveLevel(form && form->Active() ? 1 : 0);
}

void TNewCaption::SetActiveLevel(float level) {
    FActiveLevel = level;
    if (FStyle == CS_Sober) {
        SetPaintAlpha(Round(std::abs(level) * 128) + 128);
        if (Options.Has(NC_NoTextAnim)) return;
    } else {
        const int weight = Round(level * 256);
        if (FStyle == CS_Normal) SetColor(BlendColors(FActiveColor, FInactiveColor, weight));
        QuickFont()->SetColor(BlendColors(FTextActiveColor, FTextInactiveColor, weight));
    }
    Invalidate();
}

TRectD TNewCaption::TextRect() const {
    const int bottom = FStyle == CS_Normal ? (FTextTop + Height()) | 1 : FTextTop + Height();
    const bool slides = FStyle != CS_Normal && !Options.Has(NC_NoTextAnim);
    const double shift = slides ? (FActiveLevel - 1) * QuickFont()->Height() * InactiveShift : 0;
    return {FTextLeft + shift, static_cast<double>(FTextTop), Width() - TextRightGap + shift,
            static_cast<double>(bottom)};
}

void TNewCaption::Paint() {
    if (TDIB* dib = DIB(); dib && FStyle != CS_OwnerDraw) {
        if (FStyle == CS_Normal) dib->FillRect(dib->GetClipRect(), ToARGB(Color()));
        dib->DrawTextF(*QuickFont(), Caption(), TextRect(), tfLiteral | tfVCenter | tfEndEllipsis,
                       QuickFont()->GetColorARGB(), TextOpacity);
    }
    OnPaint(this);
}

void TNewCaption::Dispatch(TMessage& message) {
    if (message.Msg == CM_TEXTCHANGED) {
        const int left = std::min(FTextLeft, FloorToInt(TextRect().Left));
        InvalidateRect({left - 1, 0, Width() - TextRightGap + 1, Height()});
    }
    TQuickCustomControl::Dispatch(message);
}

void TNewCaption::ChangeScale(int m, int d) {
    for (int* length : {&FTextLeft, &FTextTop, &TextRightGap}) *length = ScaleLength(*length, m, d);
    TQuickCustomControl::ChangeScale(m, d);
}

// Moving the form

void TNewCaption::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    const TWeak<TNewCaption> alive(this);
    FDragStart.reset();
    FDragging = false;
    TQuickCustomControl::MouseDown(button, shift, x, y);
    if (!alive || !EasyMove || button != mbLeft || shift.Has(ssDouble)) return;
    if (auto* form = dynamic_cast<TVectorForm*>(Owner()))
        form->StartDragFromControl(*this, shift, x, y, TVectorForm::HitMove);
    else
        FDragStart = {x, y};
}

void TNewCaption::MouseMove(TShiftState shift, int x, int y) {
    const TWeak<TNewCaption> alive(this);
    if (FDragStart && shift.Has(ssLeft) && MouseCapture()) DragForm({x, y});
    if (alive) TQuickCustomControl::MouseMove(shift, x, y);
}

void TNewCaption::DragForm(TPoint pointer) {
    auto* form = dynamic_cast<TCustomForm*>(Owner());
    if (!form || form->WindowState() != wsNormal) return;
    const TPoint distance = pointer - *FDragStart;
    if (!FDragging) {
        FDragging = std::max(std::abs(distance.X), std::abs(distance.Y)) >= TrueTwoPixels();
        return;
    }
    TPoint position = form->BoundsRect().TopLeft() + distance;
    if (const auto* framed = dynamic_cast<TCustomWPForm*>(form)) SnapMovePosition(*framed, position);
    form->SetBounds(position.X, position.Y, form->Width(), form->Height());
}

void TNewCaption::DblClick() {
    const TWeak<TNewCaption> alive(this);
    if (auto* form = dynamic_cast<TUnpaintedWPForm*>(Owner()); form && form->CanMaximize())
        form->SetMaximized(!form->Maximized());
    if (alive) TQuickCustomControl::DblClick();
}

void TNewCaption::DoGesture(const TGestureEventInfo& info, bool& handled) {
    if (auto* form = dynamic_cast<TVectorForm*>(Owner()))
        ForwardGesture(*form, *this, info, handled);
    else
        TQuickCustomControl::DoGesture(info, handled);
}

} // namespace kestrin
