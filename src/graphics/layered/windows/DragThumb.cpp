/*
 * Shows the dragged picture in a layered window that trails the cursor. Start prepares the
 * picture, the easing and the first target; each AnimTick then moves target, opacity, scale and
 * angle on, and PlaceAt turns them into window bounds and corners. PaintContent warps the picture
 * onto those corners, in bands on several threads if it is tall enough. Finish sends the window
 * off, and the form is released when that animation is done.
 */
#include "graphics/layered/windows/DragThumb.h"

#include "base/Animation.h"
#include "graphics/display/DisplayScaling.h"
#include "graphics/display/DisplaySettings.h"

namespace kestrin {
namespace {

constexpr float StartOpacity = 204, TargetOpacity = 232, NoTargetOpacity = 72;
constexpr float LargestWidth = 280, LargestHeight = 140;
constexpr float Rise = -36, Fall = 48;
constexpr int BelowCursor = 40;
constexpr double LeanPerPixel = Pi / 1024, SteepestLean = 0.4 * Pi;
constexpr int LowestBandedHeight = 64;
constexpr float CubicBelowScale = 0.45f;

// How many frames of 16 ms each value takes to come within 1 % of its target.
constexpr double PositionFrames = 22, OpacityFrames = 45, ScaleFrames = 100, AngleFrames = 18;

// `factor` is the share of the distance that remains: from 0 towards 100 with 0.9 gives 10.
float Eased(float value, float target, float factor) {
    return target + (value - target) * factor;
}

} // namespace

TDragThumbForm::TDragThumbForm(TComponent* owner) : TThreadedLayeredControlEx(owner) {
    FBands.AcquireThreadBankJob(0, 0, Method<&TDragThumbForm::DrawBand>(this));
    Style = vsTiltBottom;
    Speed = 0.75;
    OwnedByApplication = true;
}

bool TDragThumbForm::StartWithGraphic(int x, int y, TGraphic& graphic) {
    FPicture.Assign(&graphic);
    return Start(x, y);
}

bool TDragThumbForm::StartWithImageList(int x, int y, const TDIBmpList& images, int index) {
    const TDIBmp& strip = images.Glyph();
    FPicture.SetSizeAndDepth(images.DefaultWidth(), images.DefaultHeight(), 24);
    // An index out of range shows the nearest cell: 9 of 4 cells gives 3.
    strip.DrawTo(FPicture, 0, 0, strip.GetCellRect(std::max(std::min(index, strip.GetCellCount() - 1), 0)));
    return Start(x, y);
}

bool TDragThumbForm::Start(int x, int y) {
    // The alpha channel must exist before the rim is added, or the rim could not be clear.
    FPicture.SetBitCount(32);
    FPicture.ExpandCanvas({1, 1, 1, 1}, mfColor); // A clear rim gives the leaning picture smooth edges.

    // Frames here are ticks, so a shorter period needs more of them for the same time: 8 ms gives
    // a pace of 2.
    const double pace = 16.0 / FramePeriod();
    SetupSmoother(FSmoother, TSmootherMode::ThreePoles, pace * PositionFrames, 0.999);
    FOpacityEasing = static_cast<float>(PoleCoefficient(pace * OpacityFrames));
    FScaleEasing = static_cast<float>(PoleCoefficient(pace * ScaleFrames));
    FAngleEasing = static_cast<float>(PoleCoefficient(pace * AngleFrames));

    const auto width = static_cast<float>(FPicture.Width()), height = static_cast<float>(FPicture.Height());
    // Halved because PlaceAt multiplies the full size by it to get half sizes. At unscaled metrics
    // a picture of 560 x 100 gets 0.5 / 2 = 0.25, which is 140 to each side of the centre.
    TargetScale =
        Min3Single(1, MainMetrics().Scale(LargestWidth) / width, MainMetrics().Scale(LargestHeight) / height) / 2;
    Target = {x + width / 2.0, y + height / 2.0};
    // Starts the smoothing at the target, so the picture does not slide in from elsewhere.
    FSmoothX.Reset(Target.X);
    FSmoothY.Reset(Target.Y);
    FExactOpacity = StartOpacity;

    ResetAnimClock();
    SetVisible_Anim(true);
    CreateWindowNow();
    return true;
}

void TDragThumbForm::Show() {
    RestartClock();
    SetVisible(true);
}

void TDragThumbForm::ScatterAway() {
    Speed = 1;
    SetVisible_Anim(false);
    Target.Y += MainMetrics().Scale(Rise);
}

void TDragThumbForm::Finish(bool dropped) {
    // Later calls do nothing, so the target is moved and the form released once.
    if (std::exchange(FFinishing, true)) return;
    Speed = 1;
    ResetAnimClock();
    RestartClock();
    // Takes back the rise of an earlier ScatterAway: a drag that is not dropped then ends at -36 +
    // 36 + 48 = 48 below, before scaling.
    if (!Visible_Anim()) Target.Y -= MainMetrics().Scale(Rise);
    SetVisible_Anim(false);
    Target.Y += MainMetrics().Scale(dropped ? Rise : Fall);
    if (!dropped) Style = vsTiltTop;
    if (!WindowHandle()) Release(); // No tick will ever come.
}

bool TDragThumbForm::AnimationDone() {
    // A ScatterAway that ends without Finish keeps the form alive.
    if (FFinishing) Release();
    return FFinishing;
}

void TDragThumbForm::AnimTick() {
    TThreadedLayeredControlEx::AnimTick();
    FTotalTime += Delta();
    // A handler replaces following the cursor and runs while hiding too. Otherwise the target is
    // left alone then, or the cursor would undo the move that Finish set.
    if (OnPosition)
        OnPosition(*this);
    else if (!IsHiding())
        FollowCursor();

    FExactOpacity = Eased(FExactOpacity, NoTarget ? NoTargetOpacity : TargetOpacity, FOpacityEasing);
    Opacity = Round(FExactOpacity);

    TPointD centre = Target;
    // Eases once per frame due, so late ticks catch up. Offset is added after the smoothing and
    // takes effect at once.
    for (int frame = FramesDue(); frame > 0; --frame) {
        FScale = Eased(FScale, TargetScale, FScaleEasing);
        FAngle = Eased(FAngle, FTargetAngle, FAngleEasing);
        centre = {FSmoother.Process(FSmoothX, Target.X) + Offset.X, FSmoother.Process(FSmoothY, Target.Y) + Offset.Y};
    }
    // The further the picture lags behind, the more it leans: 100 pixels give about 0.31 radians.
    // The angle eases towards this from the next tick on.
    const double lean = Clamp((centre.X - Target.X) * LeanPerPixel, -SteepestLean, SteepestLean);
    FTargetAngle = BaseAngle + (FancyAnimations() > 1 ? static_cast<float>(lean) : 0);
    PlaceAt(centre);
}

// Uses the half size from the last PlaceAt. If the cursor cannot be read, the target stays.
void TDragThumbForm::FollowCursor() {
    // The fraction lets the picture come to rest on whole pixels.
    if (POINT cursor; GetCursorPos(&cursor))
        Target = {cursor.x + FHalfSize.X / 2 - Frac(FPicture.Width() * 0.75), cursor.y + BelowCursor + FHalfSize.Y};
}

void TDragThumbForm::PlaceAt(TPointD centre) {
    FHalfSize = {FPicture.Width() * double{FScale}, FPicture.Height() * double{FScale}};
    const double sine = std::sin(FAngle), cosine = std::cos(FAngle);
    // Inside out, so that the first corner sets all four sides.
    TRect bounds{MaxInt, MaxInt, MinInt, MinInt};
    FCorners = QuadOf({-FHalfSize.X, -FHalfSize.Y, FHalfSize.X, FHalfSize.Y});
    for (TPointD& p : FCorners) {
        // Turns the corner about the centre; with y running down, a positive angle turns
        // anticlockwise on screen.
        p = {centre.X + p.X * cosine + p.Y * sine, centre.Y - p.X * sine + p.Y * cosine};
        bounds = {std::min(bounds.Left, Round(p.X)), std::min(bounds.Top, Round(p.Y)),
                  std::max(bounds.Right, Round(p.X)), std::max(bounds.Bottom, Round(p.Y))};
    }
    // From screen to window coordinates, in which PaintContent draws.
    for (TPointD& p : FCorners) p = {p.X - bounds.Left, p.Y - bounds.Top};
    SetBoundsRect(bounds, true);
}

void TDragThumbForm::PaintContent() {
    if (FPicture.Empty()) return;
    // Done once for the whole bitmap, before the bands are drawn side by side.
    ClearAroundQuad(*Bitmap(), FCorners);
    if (Bitmap()->Height() >= LowestBandedHeight && FBands.Bank())
        FBands.RunThreadBankJob();
    else
        DrawThumb(Bitmap()->GetBoundsRect());
}

void TDragThumbForm::DrawThumb(const TRect& clip) {
    const TRect whole = FPicture.GetBoundsRect();
    // A scale of 0.5 is full size, so cubic sampling starts below 90 %. Every band uses the same
    // corners, so the bands join up.
    FPicture.WarpAffineTo(*Bitmap(), whole, clip, QuadOf(ToRectD(whole)), FCorners,
                          FScale < CubicBelowScale ? ipCubic : ipLinear);
}

void TDragThumbForm::DrawBand(const TThreadBankSlot& slot) {
    const int count = slot.Job->SlotCount, index = static_cast<int>(slot.Index);
    const int height = Bitmap()->Height() / count;
    // The last band takes the remainder: 70 rows in 4 bands are 17, 17, 17 and 19.
    const TRect band{0, index * height, Bitmap()->Width(),
                     index == count - 1 ? Bitmap()->Height() : (index + 1) * height};
    if (!band.IsEmpty()) DrawThumb(band);
}

} // namespace kestrin
