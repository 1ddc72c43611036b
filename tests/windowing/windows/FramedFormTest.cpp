/*
 * Tests the framed windows with simulated mouse, keyboard and gesture input: sizing, moving,
 * snapping, maximizing, modal closing, glass borders, wallpaper painting and docking of child
 * forms. Most tests use a fixture that shows a sample form beside a host window, with a manual
 * clock that lets animations settle before a picture or a colour is checked. Expected rectangles
 * mix two measures, the outer bounds and the smaller visible area inside the frame, which differ
 * by 12 pixels in width and height for the sample. The later tests build their own forms and
 * hosts.
 */
#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintEngine.h"
#include "controls/forms/ChildVectorForm.h"
#include "controls/forms/FormSnapping.h"
#include "controls/forms/HXBaseVectorForm.h"
#include "controls/forms/WPControl.h"
#include "controls/forms/WPForm.h"
#include "controls/panels/VectorPanel.h"
#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/FakeComposition.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

// A sizable form with a panel anchored to its bottom right corner. Build lays out 388 by 290
// without a frame; DoCreate then adds the frame, so the positions given in Build are not the final
// ones.
class TSample : public THXBaseVectorForm {
public:
    using THXBaseVectorForm::THXBaseVectorForm;

    TPlainPanel* Corner = nullptr;

protected:
    void Build() override {
        THXBaseVectorForm::Build();
        SetBounds(300, 300, 388, 290);
        SetCaption(u"Stretch");
        NewCaption->SetTextLeft(24);
        Corner = Add<TPlainPanel>(this, u"Corner", {328, 270, 50, 14});
        Corner->SetColor(clGray);
        Corner->SetAnchors({akRight, akBottom});
    }

    void DoCreate() override { ApplyFrameMetrics(frSizablePadded); }
};

class VectorForm : public testing::Test {
protected:
    VectorForm() {
        Form->SetBounds(300, 300, 400, 300);
        Form->Show();
        PumpMessages();
    }

    TPoint At(int x, int y) const { return Form->ClientToScreen({x, y}); }
    static TPoint Middle(const TControl* control) { return control->ClientToScreen(control->ClientRect().Center()); }
    // Distance from the panel's corner to that of the area inside the frame. It starts as 388 -
    // 378 = 10 across and 290 - 284 = 6 down, and has to survive sizing and maximizing.
    TPoint CornerGap() const {
        return Form->GetFrameClientRect().BottomRight() - Form->Corner->BoundsRect().BottomRight();
    }

    // Members are destroyed in reverse order, so the form goes before the host window and the
    // clock that it runs by.
    TManualClock Clock;
    THostWindow Host{{0, 0, 1200, 900}};
    TOwned<TSample> Form = Make<TSample>(nullptr);
};

TEST_F(VectorForm, TheFrameGrowsAroundItsContents) {
    const auto form = Make<TSample>(nullptr);
    // The frame adds 6 on the left, 4 at the top and 12 by 10 in all: 300 - 6 = 294, 300 - 4 =
    // 296, 388 + 12 = 400 and 290 + 10 = 300. The panel's place shifts by the same 6 and 4.
    EXPECT_EQ(form->BoundsRect(), TRect::Bounds(294, 296, 400, 300));
    EXPECT_EQ(form->NewCaption->BoundsRect(), (TRect{4, 4, 396, 30}));
    EXPECT_EQ(form->Corner->BoundsRect(), TRect::Bounds(334, 274, 50, 14));
    EXPECT_EQ(form->CloseBtn->Left(), form->MaxBtn->Left() + 21);

    // Points in the form's own coordinates, with the sizing direction expected there; the grip in
    // the corner adds a flag to its code, and 0 means no border.
    const int hits[][3] = {
        {2, 150, WMSZ_LEFT}, {398, 298, WMSZ_BOTTOMRIGHT + TVectorForm::HitGrip}, {200, 2, WMSZ_TOP}, {200, 150, 0}};
    for (const auto& [x, y, code] : hits) EXPECT_EQ(form->BorderHitTest(x, y), code);

    static const TDispMetrics doubled(192);
    SetMetricsTree(*form, doubled);
    form->ScaleBy(2, 1);
    // Scaling doubles the size and the places of the children but leaves the form's top left
    // corner where it was.
    EXPECT_EQ(form->BoundsRect(), TRect::Bounds(294, 296, 800, 600));
    EXPECT_EQ(form->NewCaption->BoundsRect(), (TRect{8, 8, 792, 60}));
    EXPECT_EQ(form->Corner->BoundsRect(), TRect::Bounds(668, 548, 100, 28));
}

TEST_F(VectorForm, IsSizedByItsBorderWithinItsLimitsAndGrid) {
    DragMouse(At(398, 298), At(448, 318));
    EXPECT_EQ(Form->BoundsRect(), TRect::Bounds(300, 300, 450, 320));
    EXPECT_EQ(CornerGap(), (TPoint{10, 6}));

    Form->SetMinMaxSnap({100, 100, 500, 500}, {1, 10});
    DragMouse(At(2, 150), At(-200, 150));
    // The pull of 202 pixels would exceed the maximum width, so the form stops at 500. The right
    // edge of the visible area stays put at 244 + 500 = 744.
    EXPECT_EQ(Form->GetVisibleBounds(), TRect::Bounds(244, 306, 500, 300));
    DragMouse(At(200, 310), At(200, 310 - 174));
    // 300 - 174 leaves 126, which the vertical grid of 10 rounds to 130.
    EXPECT_EQ(Form->GetVisibleBounds().Height(), 130);
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(VectorForm, APanelsSizerSizesTheForm) {
    auto* panel = Own<TVectorPanel>(Form.get());
    panel->SetParent(Form.get());
    panel->SetBounds(20, 60, 340, 200);
    panel->SetScrollOptions(panel->ScrollOptions().With(sbFormSizer));
    const TPoint corner = panel->ClientToScreen({panel->Width() - 3, panel->Height() - 3});
    DragMouse(corner, corner + TPoint{40, 30});
    // It grows from the corner, at least as far as the pointer went.
    EXPECT_EQ(Form->BoundsRect().TopLeft(), (TPoint{300, 300}));
    // 388 and 290 are the sizes without the frame, so these are lower bounds: the form, 400 wide
    // at first, must reach at least 428.
    EXPECT_GE(Form->Width(), 388 + 40);
    EXPECT_GE(Form->Height(), 290 + 30);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(VectorForm, IsMovedByItsCaptionAndSnapsToTheScreen) {
    // A drag that starts in the body, below the caption, does not move the form.
    DragMouse(At(200, 150), At(201, 150));
    EXPECT_EQ(Form->Left(), 300);
    Form->SetScreenSnap(true);
    DragMouse(At(150, 15), At(150 - 295, 15 + 40));
    // The drag alone would end at left 300 - 295 = 5; snapping takes it to the screen's edge at 0,
    // while the 40 pixels down stay as they are.
    EXPECT_EQ(Form->BoundsRect(), TRect::Bounds(0, 340, 400, 300));
    Form->SetLeft(-390);
    // At left -390 just 10 pixels would remain on the screen; the form is held so that 32 do.
    EXPECT_EQ(Form->BoundsRect().Right, 32);

    Form->SetLeft(300);
    MoveMouse(At(200, 150));
    PressMouse();
    // Another window takes the mouse capture while the button is down, which must leave no drag
    // going.
    SetCapture(Host.Handle());
    EXPECT_FALSE(Form->IsDragging());
    ReleaseCapture();
    ReleaseMouse();
}

TEST_F(VectorForm, MaximizesAndCaptionizesAndComesBack) {
    const TRect normal = Form->BoundsRect();
    DoubleClickMouse(At(150, 15));
    EXPECT_EQ(Form->BoundsRect(), Screen().WorkAreaRect());
    EXPECT_EQ(Form->NCBorder(), (TRect{4, 4, 4, 4}));
    EXPECT_EQ(CornerGap(), (TPoint{10, 6}));
    // The outer rectangle still gives the normal bounds while the form is maximized, and these are
    // what it returns to.
    EXPECT_EQ(Form->GetOuterRect(), normal);
    ClickMouse(Middle(Form->MaxBtn));
    EXPECT_EQ(Form->BoundsRect(), normal);
    EXPECT_EQ(CornerGap(), (TPoint{10, 6}));

    Form->SetMinMax({200, 100, 8192, 8192});
    Form->CaptionSize = {200, 24};
    ClickMouse(Middle(Form->CaptionizeBtn));
    EXPECT_TRUE(Form->Captionized());
    // The caption size of 200 by 24 plus 12 for the frame gives 212 by 36, below the minimum
    // height of 100. The top right corner stays at 700, 300, so the button remains near the
    // pointer.
    EXPECT_EQ(Form->BoundsRect(), (TRect{488, 300, 700, 336}));
    ClickMouse(Middle(Form->CaptionizeBtn));
    EXPECT_EQ(Form->BoundsRect(), normal);
}

TEST_F(VectorForm, GesturesMoveMaximizeAndClose) {
    const auto send = [&](TGestureEventInfo info) {
        Form->NewCaption->Perform(CM_GESTURE, 0, reinterpret_cast<LPARAM>(&info));
    };
    send({igiPan, {200, 10}, gfBegin});
    send({igiPan, {230, 10}});
    // The last position is 200 again because the caption has moved 30 along with the finger; the
    // total stays 300 + 30 = 330.
    send({igiPan, {200, 10}, gfEnd});
    EXPECT_EQ(Form->Left(), 330);
    // The distance between the two fingers chooses the action: 50 maximizes the form, 500 closes
    // it.
    send({.GestureID = igiTwoFingerTap, .Distance = 50});
    EXPECT_TRUE(Form->Maximized());
    send({.GestureID = igiTwoFingerTap, .Distance = 500});
    EXPECT_FALSE(Form->Visible());
}

TEST_F(VectorForm, EscapeOrARightClickOutsideCancelsIt) {
    Form->Hide();
    const std::function<void()> cancels[] = {[] { TypeKey(VK_ESCAPE); }, [] { ClickMouse({50, 50}, mbRight); }};
    for (const auto& cancel : cancels) {
        TScript script;
        // The second step is a way out: if the cancel had no effect, it would end the modal loop
        // with mrOk and fail the check instead of hanging. After a cancel it is still pending, so
        // the messages are pumped until it has run.
        script.Then(cancel).Then([&] { Form->SetModalResult(mrOk); });
        EXPECT_EQ(Form->ShowModal(), mrCancel);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished(); }));
    }
}

TEST_F(VectorForm, ShowsItsFocusAndItsSizing) {
    Clock.Settle();
    EXPECT_EQ(Form->FocusLevel(), 1);
    MoveMouse(Middle(Form->CloseBtn));
    Clock.Settle();
    SavePicture(*Screenshot(Form->Handle()), u"VectorForm", 2);

    MoveMouse(At(398, 298));
    PressMouse();
    Clock.Settle();
    SavePicture(*Screenshot(Form->Handle()), u"VectorFormSizing", 2);
    ReleaseMouse();

    // Activating the host takes the focus away, which changes the form's background. Comparing the
    // screen with a fresh painting then shows that no part kept its old colours.
    SetActiveWindow(Host.Handle());
    EXPECT_TRUE(Clock.Settle());
    EXPECT_EQ(Form->GetBackColor(), ColorAddValue(Form->Color(), 4));
    TDIB fresh(400, 300);
    PaintQuickWindow(*Form, fresh);
    EXPECT_TRUE(Difference(*Screenshot(Form->Handle()), fresh).IsEmpty());
}

// Opens up the protected glass state and reduces the border effect to its amount, so that tests
// can set the one and read the other.
class TGlassProbe : public TBaseGlassForm {
public:
    using TBaseGlassForm::TBaseGlassForm;
    void EndBlurBehind() { GlassState |= gsBlurToEnd; }
    int Tint() const {
        TColor color;
        int amount = 0;
        GetBorderFX(color, amount);
        return amount;
    }
};

/// A glass form is one sheet of glass where the desktop composes windows; its state chooses the tint of its border.
TEST(GlassForm, IsASheetOfGlassWhereTheDesktopComposes) {
    {
        const auto plain = Make<TGlassProbe>(nullptr);
        plain->HandleNeeded();
        EXPECT_FALSE(plain->GlassFrameExtended()) << "this system has no composition";
        EXPECT_EQ(plain->Tint(), 256);
    }
    // Put in place before the next form is made, so that its calls to the desktop are recorded;
    // the form above is already gone by then.
    const TFakeComposition composition;
    const auto form = Make<TGlassProbe>(nullptr);
    EXPECT_TRUE(form->GlassFrame().SheetOfGlass);
    const HWND window = form->Handle();
    ASSERT_FALSE(composition.Frames.empty());
    EXPECT_EQ(composition.Frames.back().Window, window);
    // Margins of -1 ask the desktop to extend the frame over the whole window.
    EXPECT_EQ(composition.Frames.back().Margins.cxLeftWidth, -1);
    EXPECT_EQ(composition.Frames.back().Margins.cyBottomHeight, -1);
    EXPECT_TRUE(form->GlassFrameExtended());
    EXPECT_EQ(form->Tint(), 250 - 8) << "inactive, over glass";

    form->EndBlurBehind();
    EXPECT_EQ(form->Tint(), 234 - 20);
    // The first update carries out the pending end of the blur and clears that state, so the
    // second makes no further call and the tint returns to 250 - 8 = 242.
    form->UpdateGlass();
    ASSERT_EQ(composition.Blurs.size(), 1u);
    EXPECT_EQ(composition.Blurs[0].Window, window);
    EXPECT_FALSE(composition.Blurs[0].Blur.fEnable);
    form->UpdateGlass();
    EXPECT_EQ(composition.Blurs.size(), 1u) << "switched off once";
    EXPECT_EQ(form->Tint(), 242);
}

/// Inside a host's window a form stays where the host puts it, and passes the gestures it does not take on.
TEST(FramedForm, InsideAForeignWindowItIsPlacedByItsHost) {
    const THostWindow host{{100, 100, 500, 400}};
    const auto form = Make<TWPForm>(nullptr);
    form->SetParentWindow(host.Handle());
    TPoint at{-1000, 5000};
    form->AdjustSnapPosition(at.X, at.Y, 120, 80);
    EXPECT_EQ(at, (TPoint{-1000, 5000}));
    EXPECT_TRUE(form->Touch().InteractiveGestureOptions.Has(igoParentPassthrough));
}

TEST(FramedForm, ShownMinimizedWithoutActivation) {
    const THostWindow host;
    // The host is made active first, so that finding it active afterwards proves the form did not
    // take over.
    SetActiveWindow(host.Handle());
    const auto form = Make<TWPForm>(nullptr);
    form->SetBounds(200, 200, 200, 150);
    form->SetWindowState(wsMinimized);
    form->ShowNoActivate();
    PumpMessages();
    EXPECT_TRUE(IsIconic(form->Handle()));
    EXPECT_EQ(GetActiveWindow(), host.Handle());
}

TEST(WallPaperForm, ItsBorderIsTheSystemsToSizeBy) {
    const auto form = Make<TWPForm>(nullptr);
    form->SetBounds(104, 104, 292, 192);
    form->SetWindowBorder({4, 4, 4, 4});
    form->Show();
    // The border lies outside the given bounds: 104 - 4 = 100, 292 + 8 = 300 and 192 + 8 = 200.
    EXPECT_EQ(form->BoundsRect(), TRect::Bounds(100, 100, 300, 200));
    const auto hit = [&](int x, int y) { return form->Perform(WM_NCHITTEST, 0, PointToLParam({100 + x, 100 + y})); };
    // A corner reaches further along the edge than the border is thick: 190 is 10 pixels above the
    // bottom and still counts as bottom left.
    const int hits[][3] = {
        {2, 2, HTTOPLEFT}, {2, 100, HTLEFT}, {298, 198, HTBOTTOMRIGHT}, {2, 190, HTBOTTOMLEFT}, {150, 100, HTCLIENT}};
    for (const auto& [x, y, code] : hits) EXPECT_EQ(hit(x, y), code);
    // Equal minimum and maximum heights rule out vertical sizing, so the top left corner acts as a
    // plain left edge. The maximum width of 10000 is cut to 8192.
    form->SetMinMax({0, 192, 10000, 192});
    EXPECT_EQ(hit(2, 2), HTLEFT);
    EXPECT_EQ(form->MinMax().Right, 8192);

    PumpMessages();
    const TOwned<TDIB> picture = Screenshot(form->BoundsRect());
    EXPECT_EQ(picture->GetPixelColor(0, 100), clBlack);
    EXPECT_EQ(picture->GetPixelColor(150, 100), form->Color());
}

TEST(WallPaper, RepeatsItsMiddleAndNeverHangs) {
    TDIBmp paper(100, 50);
    // Column x is painted with red x, so the red of a target pixel names the paper column it came
    // from.
    for (int x = 0; x < 100; ++x) paper.FillRect({x, 0, x + 1, 50}, TARGB::FromRGB(x, 0, 0, 255));
    TWallPaperPainter painter{nullptr, &paper, {10, 10, 10, 10}};
    TDIB target(230, 120);
    painter.PaintToDIB(target, 230, 120, FullOpacity);
    // The border keeps columns 0 to 9 and 90 to 99 at the ends, and the 80 between repeat: 90 and
    // 170 both start again at 10, and 219 shows 10 + 49 = 59.
    const int sources[][2] = {{0, 0}, {89, 89}, {90, 10}, {170, 10}, {219, 59}, {220, 90}, {229, 99}};
    for (const auto& [x, source] : sources) EXPECT_EQ(target.GetPixel(x, 119).R(), source);

    // Borders that use up the paper or exceed it leave no middle to repeat; the test here is that
    // painting comes to an end.
    for (const TRect border : {TRect{50, 25, 50, 25}, TRect{200, 200, 200, 200}, TRect{100, 0, 0, 50}}) {
        painter.Border = border;
        painter.PaintToDIB(target, 230, 120, FullOpacity);
    }

    // Edges that leave no middle still stand at both ends; what lies between is left as it was.
    painter.Border = {50, 10, 50, 10};
    // The paper has no blue, so a pixel that is still blue was not painted. The right edge begins
    // at 230 - 50 = 180 and shows paper column 50.
    target.FillRect(target.StoreRect(), TARGB::FromRGB(0, 0, 255, 255));
    painter.PaintToDIB(target, 230, 120, FullOpacity);
    const int edges[][2] = {{0, 0}, {49, 49}, {180, 50}, {229, 99}};
    for (const auto& [x, source] : edges) EXPECT_EQ(target.GetPixel(x, 119), paper.GetPixel(source, 49)) << x;
    EXPECT_EQ(target.GetPixel(100, 119).B(), 255);
}

TEST(WallPaperControl, CarriesAttachedFormsAndPassesKeysToTheHost) {
    const THostWindow host;
    const auto panel = Make<TWPControlForm>(nullptr);
    panel->Options = wpSnapChildren;
    panel->SetSize(400, 300);
    panel->ReparentToWindow(host.Handle());
    // The panel owns the child, so the returned pointer stays good only as long as the panel does.
    const auto addChild = [&](const TRect& bounds) {
        auto* child = Own<TChildVectorForm>(panel.get());
        child->SetParent(panel.get());
        child->SetBoundsRect(bounds);
        child->SetScreenSnap(true);
        child->Options.Include(wpSnapVResize);
        child->Show();
        return child;
    };
    TChildVectorForm* left = addChild({0, 0, 100, 300});
    TChildVectorForm* right = addChild({300, 50, 400, 100});
    TChildVectorForm* across = addChild({0, 120, 400, 160});
    // The panel grows by 100 and 50. The left child touches top and bottom and stretches to 350;
    // the right one moves along by 100 with its size unchanged.
    panel->SetSize(500, 350);
    EXPECT_EQ(left->BoundsRect(), (TRect{0, 0, 100, 350}));
    EXPECT_EQ(right->BoundsRect(), (TRect{400, 50, 500, 100}));
    EXPECT_EQ(across->BoundsRect(), (TRect{100, 120, 500, 160})) << "a fixed width keeps to the right edge";

    ClickMouse(left->ClientToScreen({50, 50}));
    EXPECT_TRUE(left->Active() && !right->Active());

    // A handler that sets the key to 0 consumes it: A stops here, the space goes on, and the host
    // counts one key press.
    panel->OnKeyDown = [](TObject*, TKey& key, TShiftState) { key = key == 'A' ? 0 : key; };
    panel->SetFocus();
    TypeKey('A');
    TypeKey(VK_SPACE);
    EXPECT_EQ(host.Received(WM_KEYDOWN), 1);
}

} // namespace
} // namespace kestrin
