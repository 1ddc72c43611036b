/*
 * Resizes and scales a form of 400 by 300 and compares the bounds of its children with figures
 * worked out by hand. Aligned children share the space inside the padding, while anchored ones are
 * placed by their distances to the form's edges. The mixed set of children serves both resizing
 * and scaling.
 */
#include "forms/windows/Probes.h"

#include <random>

namespace kestrin {
namespace {

class Layout : public THostedTest {
protected:
    TControl* AddAligned(TAlign align, const TRect& bounds) {
        TControl* control = Add<TCustomControl>(Form.get(), u"", bounds);
        control->SetAlign(align);
        return control;
    }

    TControl* AddAnchored(TAnchors anchors, const TRect& bounds) {
        TControl* control = Add<TGraphicControl>(Form.get(), u"", bounds);
        control->SetAnchors(anchors);
        return control;
    }

    std::vector<TRect> AllBounds() const {
        std::vector<TRect> bounds;
        for (int i = 0; i < Form->ControlCount(); ++i) bounds.push_back(Form->Controls(i)->BoundsRect());
        return bounds;
    }

    void AddOneOfEach() {
        Form->SetPadding({2, 2, 2, 2});
        // Added first but laid out last: it gets what the other aligned controls leave, less its
        // margin.
        AddAligned(alClient, {})->SetMargins({1, 1, 1, 1});
        AddAligned(alLeft, {0, 0, 50, 0});
        AddAligned(alBottom, {0, 0, 0, 30});
        AddAligned(alTop, {0, 0, 0, 21});
        AddAnchored({akRight, akBottom}, {300, 251, 381, 280});
        AddAnchored({akLeft, akRight, akTop}, {11, 10, 390, 30});
        // Without anchors the size stays 67 by 23 and the centre keeps its relative place: about
        // 166 of 400 becomes 208 of 500, which puts the left edge at 175.
        AddAnchored({}, {133, 77, 200, 100});
    }
};

TEST_F(Layout, AlignsInsideThePaddingAndNeverDrifts) {
    AddOneOfEach();
    Form->SetSize(500, 400);
    // The anchored controls come first although they were added last, since those without a window
    // are listed before those with one.
    const std::vector<TRect> expected = {{400, 351, 481, 380}, {11, 10, 490, 30}, {175, 106, 242, 129},
                                         {53, 24, 497, 367},   {2, 23, 52, 368},  {2, 368, 498, 398},
                                         {2, 2, 498, 23}};
    EXPECT_EQ(AllBounds(), expected);

    // The default seed gives the same sizes on each run. Some are too small for the children, and
    // rounding must not add up on the way back.
    std::minstd_rand random;
    for (int i = 0; i < 1000; ++i) Form->SetSize(static_cast<int>(random() % 600), static_cast<int>(random() % 500));
    Form->SetSize(500, 400);
    EXPECT_EQ(AllBounds(), expected);
}

TEST_F(Layout, ScalingDoublesEveryBound) {
    AddOneOfEach();
    std::vector<TRect> expected = AllBounds();
    for (TRect& r : expected) ScaleRect(r, 2, 1);
    Form->ScaleBy(192, 96);
    EXPECT_EQ(AllBounds(), expected);
    // The size doubles, but the position in the host stays.
    EXPECT_EQ(Form->BoundsRect(), TRect::Bounds(10, 10, 800, 600));
}

TEST_F(Layout, AutoSizeFollowsVisibilityOnceAlignmentIsEnabled) {
    AddAligned(alTop, {0, 0, 0, 20});
    TControl* second = AddAligned(alTop, {0, 100, 0, 130});
    Form->SetAutoSize(true);
    EXPECT_EQ(Form->Height(), 50);
    {
        // While the lock lives, hiding the control leaves the height at 20 + 30 = 50; its end
        // brings the form down to 20.
        const TAlignLock lock(*Form);
        second->Hide();
        EXPECT_EQ(Form->Height(), 50);
    }
    EXPECT_EQ(Form->BoundsRect(), TRect::Bounds(10, 10, 400, 20));
}

TEST_F(Layout, AppearanceIsInheritedUntilItIsSet) {
    TControl* follower = AddAnchored({}, {0, 0, 8, 6});
    TControl* own = AddAnchored({}, {});
    // Setting the colour cuts only the colour loose; the font still follows the form.
    own->SetColor(clGray);
    Form->SetColor(clRed);
    Form->Font().SetHeight(-20);
    EXPECT_EQ(follower->Color(), clRed);
    EXPECT_EQ(own->Color(), clGray);
    EXPECT_EQ(own->Font().Height(), -20);

    follower->ControlStyle().Include(csOpaque);
    EXPECT_EQ(follower->GetRect_Opacity(), (TRect{0, 0, 8, 6}));
    // Even a full alpha of 255, once stored, ends the claim to be opaque.
    follower->StorePaintAlpha(255);
    EXPECT_EQ(follower->GetRect_Opacity(), TRect{});
}

} // namespace
} // namespace kestrin
