/*
 * Checks windows and pictures that float over the rest: the wait animation, the thumb shown during
 * a drag, the file drag that owns such a thumb, and the cursors. The drag thumb tests drive a
 * manual clock and pump messages by hand, so a frame comes only when asked for, and they hold the
 * thumb by a weak reference that turns empty once it has freed itself. The file drag runs in real
 * time, with a script acting as the user while Execute blocks. The last test draws a contact sheet
 * for the eye.
 */
#include "forms/application/Application.h"
#include "forms/application/Screen.h"
#include "graphics/cursors/CursorImage.h"
#include "graphics/cursors/WaitDots.h"
#include "graphics/cursors/windows/QuickCursors.h"
#include "graphics/cursors/windows/WaitCursor.h"
#include "graphics/display/DisplaySettings.h"
#include "graphics/layered/windows/DropFileSource.h"
#include "graphics/text/QuickFont.h"
#include "support/ManualClock.h"
#include "support/Pictures.h"
#include "support/Test.h"
#include "support/windows/Sheet.h"

namespace kestrin {
namespace {

TOwned<TDIB> Card(int width, int height) {
    auto card = TDIB::CreateSized(width, height, 32, true);
    card->FrameAndFill(card->GetBoundsRect(), ToARGB(clWhite), ToARGB(TColor(0x2080F0)), FullOpacity, 4);
    return card;
}

} // namespace

TEST(WaitAnimation, MovesWhileTheMainThreadTakesNoMessagesAndNests) {
    BeginWaitAnimation();
    BeginWaitAnimation();
    while (WaitAnimForm()->TickCount() < 5) Sleep(5);
    const HWND window = WaitAnimForm()->WindowHandle();
    EXPECT_TRUE(IsWindowVisible(window));
    EndWaitAnimation();
    // Two begins need two ends: the first end must leave the window alive, the second destroys it.
    // The handle was fetched beforehand because the form may not be asked for it afterwards.
    EXPECT_TRUE(IsWindow(window));
    EndWaitAnimation();
    EXPECT_FALSE(IsWindow(window));

    for (int i = 0; i < 50; ++i) { // Ends before, during and after the thread's start.
        BeginWaitAnimation();
        Sleep(i % 3);
        EndWaitAnimation();
    }
}

TEST(DragThumb, FollowsTheCursorLetsClicksThroughAndFreesItselfAfterTheDrag) {
    TManualClock clock;
    const THostWindow host;
    const TWeak<TDragThumbForm> thumb = Own<TDragThumbForm>(&Application());
    thumb->StartWithGraphic(100, 100, *Card(598, 198));
    EXPECT_NEAR(thumb->TargetScale, 0.2333, 1e-4);

    MoveMouse({400, 200});
    thumb->NoTarget = true;
    clock.Tick(200);
    EXPECT_EQ(thumb->Opacity, 72);
    EXPECT_NEAR(thumb->BoundsRect().Width(), 280, 1);
    EXPECT_NEAR(thumb->BoundsRect().Top, 240, 1);
    // The thumb lies right under this point, so finding the host there shows that the mouse passes
    // through the thumb to the window below.
    EXPECT_EQ(WindowFromPoint(ToPOINT(thumb->BoundsRect().Center())), host.Handle());

    thumb->ScatterAway();
    clock.Tick(40);
    PumpMessages();
    // Scattering alone must not free the form yet. The assertion also guards the call on the next
    // line, which would go through an empty reference.
    ASSERT_TRUE(thumb);
    thumb->Finish(true);
    clock.Tick();
    PumpMessages();
    EXPECT_FALSE(thumb);
    EXPECT_EQ(clock.HandlerCount(), 0);
}

TEST(DragThumb, FreesItselfWhenTheDragEndsBeforeItsFirstFrame) {
    TManualClock clock;
    const THostWindow host;
    for (const bool dropped : {false, true}) {
        const TWeak<TDragThumbForm> thumb = Own<TDragThumbForm>(&Application());
        thumb->StartWithGraphic(100, 100, *Card(60, 40));
        thumb->Finish(dropped);
        // Waits at most 40 frames of 20 each, 800 on the manual clock, so a thumb that stays alive
        // fails the test instead of hanging it.
        for (int frame = 0; frame < 40 && thumb; ++frame) {
            clock.Tick(20);
            PumpMessages();
        }
        EXPECT_FALSE(thumb) << dropped;
    }
    EXPECT_EQ(clock.HandlerCount(), 0);
}

TEST(DropFileSource, SavesOnceBeforeTheDragAndGivesTheHandlersBack) {
    const THostWindow host;
    const auto source = Make<TDropFileSource>(nullptr);
    const auto picture = Card(60, 40);
    int saves = 0;
    source->Files = {u"C:\\take.wav"};
    source->SaveFileBeforeDrag = source->ShowImage = true;
    source->DragPicture = picture.get();
    source->OnDrop = [&saves](TObject*, TDragType, bool&) { ++saves; };
    const auto handler = source->OnDrop;

    TWeak<TDragThumbForm> thumb;
    MoveMouse({300, 300});
    PressMouse();
    {
        // Execute does not return until the drag is over, so the steps are queued first and run
        // while it is busy. The thumb is picked up in the first step, when the drag already
        // exists.
        TScript script;
        script.Then([&] { thumb = source->Thumb(); }).Then([] { MoveMouse({320, 300}); }).Then([] { ReleaseMouse(); });
        EXPECT_EQ(source->Execute(), drCancel);
    }
    // The drag ended in drCancel, yet the save has run: it does not depend on the drop being
    // accepted.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(source->OnDrop, handler);
    EXPECT_TRUE(thumb);
    // The thumb outlives Execute and goes away by itself later, which takes further messages.
    EXPECT_TRUE(PumpUntil([&] { return !thumb; }));
}

TEST(Cursors, TouchChangesTheDefaultOneAndRebuildingLeaksNothing) {
    const auto hotSpot = [] {
        ICONINFO info{};
        GetIconInfo(Screen().Cursors(crDefault), &info);
        // GetIconInfo hands out new copies of both bitmaps. Without these deletions each call
        // would raise the GDI count that is compared at the end.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        return TPoint{static_cast<int>(info.xHotspot), static_cast<int>(info.yHotspot)};
    };
    const TPoint arrow = hotSpot();
    const int before = CountGDIObjects();
    SetInputMode(imTouch);
    EXPECT_NE(hotSpot(), arrow);
    SetInputMode(imMouse);
    EXPECT_EQ(CountGDIObjects(), before);
}

TEST(Floating, Gallery) {
    TDIB sheet(1100, 620);
    sheet.FillRect(sheet.GetBoundsRect(), ToARGB(clGray));
    TQuickFont font;
    ChooseCursorFont(font);
    int x = 4;
    for (const char16_t glyph : TStringView(u"ACDEGHIMNPRTUVWXZamnpqtuv")) {
        for (const int size : {32, 64}) {
            const auto [bitmap, hot] = DrawCursorImage(font, glyph, clWhite, size, size == 64);
            // Size 32 lands at y = 8 and size 64 at y = 40, so the large row starts 32 pixels
            // below the small one.
            bitmap->CompositeRectTo(sheet, x, size - 24, bitmap->GetBoundsRect());
            sheet.SetPixel(x + hot.X, size - 24 + hot.Y, ToARGB(clRed));
        }
        x += 43;
    }
    for (int step = 0; step < 8; ++step) {
        TDIB dots(67, 67);
        DrawWaitDots(dots, 500 + step * 450, 4.4f, HLSToColor(step / 8.0f, 0.7f, 1));
        dots.CompositeRectTo(sheet, 30 + step * 130, 100, dots.GetBoundsRect());
        for (const TVanishStyle style : {vsFade, vsZoom, vsZoomQuickFade, vsTiltTop, vsTiltBottom}) {
            const auto card = Card(120, 80);
            // Eight steps divided by 7 run from exactly 0 to exactly 1, so the last column shows
            // the finished effect, where the middle of the card must be fully transparent.
            ApplyVanishEffect(*card, style, step / 7.0f);
            card->CompositeRectTo(sheet, 4 + step * 130, 175 + style * 88, card->GetBoundsRect());
            if (step == 7) {
                EXPECT_EQ(card->GetPixel(60, 40).A(), 0);
            }
        }
    }
    SavePicture(sheet, u"Floating");
}

} // namespace kestrin
