/*
 * Compares what the paint engine puts on the screen with pictures got in a simpler way: a naive
 * painter that redraws the whole tree, or a full render of the sheet. A screenshot depends on the
 * right areas having been invalidated, while a render draws afresh, so the two together tell a
 * wrong repaint from a wrong drawing. Patches record the clip of each paint, which shows how much
 * work was done. Further tests cover foreign windows, scrolling, exceptions, leaks and the fade of
 * the disabled look.
 */
#include "controls/core/PaintEngine.h"

#include "controls/core/ControlRoutines.h"
#include "controls/core/PaintList.h"
#include "controls/simple/QuickPaintBox.h"
#include "forms/controls/CustomControl.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

#include <random>

namespace kestrin {
namespace {

/// Fills its area, or when transparent only the top half, and counts how often.
class TPatch : public TQuickGraphicControl {
public:
    explicit TPatch(TComponent* owner) : TQuickGraphicControl(owner) { SetNoFlicker(true); }

    // Shared by Paint and the naive painter, so both agree on what a control covers. A transparent
    // patch 20 high fills rows 0 to 9; a transparent control of another type fills nothing.
    static TRect Painted(const TControl& control) {
        if (!GetQuickFlags(control).Has(qfTransparent)) return GetLocalRect(control);
        return {0, 0, control.Width(), dynamic_cast<const TPatch*>(&control) ? control.Height() / 2 : 0};
    }

    void Paint() override {
        Clips.push_back(DIB()->GetClipRect());
        DIB()->FillRect(Painted(*this), ToARGB(Color()));
    }

    std::vector<TRect> Clips;
};

/// Paints everything, back to front, with no list and no region.
void PaintNaively(TControl& control, TDIB& bitmap, TPoint parentOrigin, const TRect& parentClip) {
    const TRect place = control.BoundsRect().Moved(parentOrigin);
    const TRect clip = place.Clipped(parentClip);
    // Returning here drops the children too: they are hidden, faded out or clipped away together
    // with their parent.
    if (!control.Visible() || control.PaintAlpha() <= 0 || clip.IsEmpty()) return;

    // The layer starts as a copy of what lies beneath and collects the control with its children.
    // The control's alpha is then applied once to the whole group, not to each child.
    const auto layer = TDIB::CreateCopy(bitmap, true);
    layer->FillRect(TPatch::Painted(control).Moved(place.TopLeft()).Clipped(clip), ToARGB(control.Color()));
    if (TWinControl* window = control.AsWinControl())
        for (int i = 0; i < window->ControlCount(); ++i)
            PaintNaively(*window->Controls(i), *layer, place.TopLeft(), clip);
    if (control.PaintAlpha() >= FullOpacity)
        layer->CopyRectTo(bitmap, clip.Left, clip.Top, clip);
    else
        layer->CompositeRectTo(bitmap, clip.Left, clip.Top, clip, -control.PaintAlpha());
}

TRegion PendingIn(TWinControl& control) {
    return TRegion::UpdateRegionOf(control.WindowHandle());
}

} // namespace

TEST(PaintEngine, ARandomTreeAlwaysLooksAsIfPaintedBackToFront) {
    for (unsigned seed = 0; seed < 6; ++seed) {
        std::mt19937 random(seed);
        const auto upTo = [&](int limit) { return static_cast<int>(random() % limit); };
        // Lefts run from -20 to 109 and widths from 10 to 119, so controls can stick out on any
        // side. The braces fix the order of the four draws, which keeps a seed's tree repeatable.
        const auto place = [&] { return TPlacement{upTo(130) - 20, upTo(100) - 20, 10 + upTo(110), 10 + upTo(90)}; };

        TSheet sheet(200, 150);
        std::vector<TWinControl*> windows = {&sheet.Root()};
        std::vector<TControl*> controls;
        for (int i = 0; i < 16; ++i) {
            TWinControl* parent = windows[upTo(windows.size())];
            // The parent was picked before this panel joins the list, so a panel cannot become its
            // own ancestor. The first pick is the root, the only window at that point.
            if (i % 3 == 0) windows.push_back(sheet.Add<TPlainPanel>(place(), parent));
            controls.push_back(i % 3 == 0 ? static_cast<TControl*>(windows.back())
                                          : sheet.Add<TPatch>(place(), parent));
            controls.back()->SetColor(TColor(random() & 0xFFFFFF));
            SetQuickFlagsOf(
                *controls.back(),
                GetQuickFlags(*controls.back()).With(qfTransparent, upTo(4) == 0).With(qfClipByRects, upTo(2) == 0));
        }
        sheet.Load();

        for (int step = 0; step < 120; ++step) {
            TControl& control = *controls[upTo(controls.size())];
            const int action = upTo(6);
            switch (const TPlacement p = place(); action) {
            case 0: control.SetBounds(p.Left, p.Top, p.Width, p.Height); break;
            case 1: control.SetBounds(p.Left, p.Top, control.Width(), control.Height()); break;
            // A hidden control is shown again, a visible one is hidden half of the time, so the
            // tree does not fade into emptiness.
            case 2: control.SetVisible(!control.Visible() || upTo(2) == 0); break;
            case 3: control.SetZOrderPosition(upTo(4)); break;
            case 4: SetPaintAlpha(control, std::array{0, 90, 200, 256, 256}[upTo(5)]); break;
            case 5: control.SetColor(TColor(random() & 0xFFFFFF)); break;
            }
            // The changes of step 1 are checked together with those of step 2, while the repaint
            // for the first is still pending.
            if (step % 3 == 1) continue; // Lets changes pile up.

            TDIB expected(200, 150);
            PaintNaively(sheet.Root(), expected, {}, expected.GetBoundsRect());
            // The screenshot comes before the render so that it shows the result of the engine's
            // own invalidation. The message names the seed and step needed to reproduce a failure.
            ASSERT_EQ(Difference(*Screenshot(sheet.Root().Handle()), expected), TRect{})
                << "seed " << seed << ", step " << step << ", action " << action;
            ASSERT_EQ(Difference(*sheet.Render(), expected), TRect{});
        }
    }
}

TEST(PaintEngine, OnlyWhatShowsIsInvalidatedAndPainted) {
    TSheet sheet(200, 150);
    auto* hidden = sheet.Add<TPatch>({60, 60, 20, 20});
    auto* corner = sheet.Add<TPatch>({20, 20, 60, 60});
    sheet.Add<TPatch>({50, 50, 60, 60});
    corner->SetQuickFlag(qfClipByRects, true);
    sheet.Load();

    hidden->Invalidate();
    // The later patches lie on top, and the last one covers 50 to 110 both ways, so nothing of the
    // hidden patch at 60 to 80 can show.
    EXPECT_TRUE(PendingIn(sheet.Root()).IsEmpty());
    corner->Clips.clear();
    corner->Invalidate();
    // The corner patch spans 20 to 80, and its neighbour hides the part from 50 on. What is left
    // is a full strip above and a half strip beside it.
    EXPECT_EQ(PendingIn(sheet.Root()).Rects(), (std::vector<TRect>{{20, 20, 80, 50}, {20, 50, 50, 80}}));
    PumpMessages();
    // The same two rectangles in the patch's own coordinates, 20 less each way. With qfClipByRects
    // it is painted once for each, not once for their bounds.
    EXPECT_EQ(corner->Clips, (std::vector<TRect>{{0, 0, 60, 30}, {0, 30, 30, 60}}));
    EXPECT_TRUE(hidden->Clips.empty());

    // While a layout update is open, covered areas are not left out: the whole of the hidden patch
    // becomes pending.
    const TLayoutUpdate update(sheet.Root());
    hidden->Invalidate();
    EXPECT_EQ(PendingIn(sheet.Root()).Bounds(), hidden->BoundsRect());
}

TEST(PaintEngine, AWindowThatPaintsItselfIsNeverOverdrawnAndCanHoldToolkitControls) {
    TSheet sheet(200, 150);
    auto* foreign = sheet.Add<TCustomControl>({50, 50, 80, 60});
    foreign->SetColor(clRed);
    auto* inner = sheet.Add<TPlainPanel>({10, 10, 20, 20}, foreign);
    inner->SetColor(clWhite);
    auto* patch = sheet.Add<TPatch>({40, 10, 20, 20}, foreign);
    patch->SetColor(clSilver);
    patch->SetTransparent(true);
    sheet.Load();

    const RECT all{0, 0, 200, 150};
    // Invalidates the root without its child windows, so the foreign window gets no chance to
    // repair itself if the root paints over it.
    RedrawWindow(sheet.Root().Handle(), &all, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    const auto shot = Screenshot(sheet.Root().Handle());
    EXPECT_EQ(shot->GetPixelColor(49, 49), SheetColor);
    EXPECT_EQ(shot->GetPixelColor(50, 50), clRed);
    EXPECT_EQ(shot->GetPixelColor(60, 60), clWhite);
    EXPECT_EQ(shot->GetPixelColor(90, 60), clSilver);
    // The transparent patch starts at y = 60 and fills only ten rows, so at 75 the red of the
    // window behind it must come through.
    EXPECT_EQ(shot->GetPixelColor(90, 75), clRed);
}

TEST(PaintEngine, ScrollingEqualsAFullRepaintEvenWithARepaintPending) {
    TSheet sheet(200, 150);
    auto* panel = sheet.Add<TPlainPanel>({20, 20, 120, 100});
    panel->SetColor(clGray);
    auto* patch = sheet.Add<TPatch>({10, 10, 40, 150}, panel);
    sheet.Add<TPlainPanel>({60, 70, 80, 60}, panel)->SetColor(clWhite);
    sheet.Load();

    for (const TPoint by : {TPoint{0, -30}, {-25, 10}, {40, 40}}) {
        // The new colour leaves a repaint pending at the old place. Scrolling must carry that area
        // along, or the patch would keep stale pixels where it arrives.
        patch->SetColor(TColor(by.Y & 0xFF));
        ScrollQuickRect(*panel, GetLocalRect(*panel), by.X, by.Y, soMovePending);
        ScrollQuickChildren(*panel, by.X, by.Y);
        EXPECT_EQ(Difference(*Screenshot(sheet.Root().Handle()), *sheet.Render()), TRect{});
    }
    // The three scrolls add up to 15 and 20, which takes the patch from 10, 10 to 25, 30.
    EXPECT_EQ(patch->BoundsRect().TopLeft(), (TPoint{25, 30}));
}

TEST(PaintEngine, APaintThatThrowsOrFreesItsNeighbourLeavesEverythingInOrder) {
    TSheet sheet(100, 100);
    auto* box = sheet.Add<TQuickPaintBox>({10, 10, 50, 50});
    box->SetPaintAlpha(128);
    TWeak<TPatch> neighbour = sheet.Add<TPatch>({40, 40, 50, 50});
    sheet.Load();

    // The worst moment for all three: the neighbour overlaps the box and is freed, the box is
    // invalidated again, and the exception leaves in the middle of its paint.
    box->OnPaint = [&neighbour](TObject* sender) {
        neighbour->Free();
        static_cast<TControl*>(sender)->Invalidate();
        throw EError(u"Failed");
    };
    EXPECT_THROW(sheet.Render(), EError);
    // The drawing surface is lent only for the time of a paint and must be taken back even when
    // the handler throws.
    EXPECT_EQ(box->DIB(), nullptr);
    // The handler has to go before the next paint, as it would reach for the freed neighbour and
    // throw again.
    box->OnPaint = nullptr;
    EXPECT_EQ(Difference(*Screenshot(sheet.Root().Handle()), *sheet.Render()), TRect{});
}

TEST(PaintEngine, PaintingLeaksNothing) {
    TSheet sheet(100, 100);
    auto* back = sheet.Add<TPatch>({0, 0, 60, 60});
    back->SetPaintAlpha(100);
    sheet.Add<TPlainPanel>({30, 30, 60, 60});
    sheet.Load();

    const int before = CountGDIObjects();
    for (int i = 0; i < 10'000; ++i) {
        // Moves the patch between 0 and 10 every tenth round, so that changed positions are
        // covered besides plain repaints.
        if (i % 10 == 0) back->SetLeft(i % 20);
        back->Repaint();
    }
    EXPECT_EQ(CountGDIObjects(), before);
}

TEST(PaintEngine, TheDisabledLookFadesBothWaysAndLeavesTheClock) {
    TManualClock clock;
    TSheet sheet(100, 100);
    auto* patch = sheet.Add<TPatch>({0, 0, 60, 60});
    patch->SetShowDisabled(true);
    EXPECT_EQ(patch->PaintAlpha(), 100);
    sheet.Load();

    patch->SetShowDisabled(false);
    clock.Tick(3);
    // The gap of 156 between 100 and 256 shrinks to a hundredth over 300. After 64 about 0.37 of
    // it is left, some 58, which puts the alpha near 198.
    EXPECT_NEAR(patch->PaintAlpha(), 256 - 156 * std::pow(0.01, 64 / 300.0), 1);
    patch->SetShowDisabled(true);
    EXPECT_TRUE(clock.Settle());
    EXPECT_EQ(patch->PaintAlpha(), 100);

    // Freed in the middle of a fade, the patch must take its handler off the clock, which would
    // otherwise call a dead control.
    patch->SetShowDisabled(false);
    patch->Free();
    EXPECT_EQ(clock.HandlerCount(), 0);
}

} // namespace kestrin
