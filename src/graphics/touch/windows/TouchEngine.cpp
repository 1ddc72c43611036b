#include "graphics/touch/windows/TouchEngine.h"

#include "base/Errors.h"
#include "base/windows/SystemFunctions.h"
#include "forms/controls/Mouse.h"
#include "graphics/display/DisplayScaling.h"

namespace kestrin {
namespace {

constexpr uint32_t ContactFlags = TOUCHEVENTF_MOVE | TOUCHEVENTF_DOWN | TOUCHEVENTF_UP;
constexpr uint32_t StateFlags = ContactFlags | TOUCHEVENTF_INRANGE | TOUCHEVENTF_PRIMARY;
constexpr float PixelsPerUnit = 0.01f;

bool OnlyHovers(uint32_t flags) {
    return (flags & (ContactFlags | TOUCHEVENTF_INRANGE)) == TOUCHEVENTF_INRANGE;
}

void Update(TTouchPoint& point, const TOUCHINPUT& input, TPointF position) {
    const bool hasArea = input.dwMask & TOUCHINPUTMASKF_CONTACTAREA;
    const float width = hasArea ? input.cxContact * PixelsPerUnit : -1;
    const float height = hasArea ? input.cyContact * PixelsPerUnit : -1;
    const bool unchanged = ((input.dwFlags ^ point.Flags) & StateFlags) == 0 && position == TPointF{point.X, point.Y} &&
                           width == point.ContactWidth && height == point.ContactHeight;

    point.Flags = (input.dwFlags & (TTouchPoint::FirstOnControl - 1)) | (point.Flags & TTouchPoint::FirstOnControl) |
                  (unchanged ? TTouchPoint::Unchanged : 0);
    point.Time = static_cast<int>(input.dwTime);
    point.X = position.X;
    point.Y = position.Y;
    point.ContactWidth = width;
    point.ContactHeight = height;
}

} // namespace

bool TTouchPoint::TakeDown() {
    if (!IsDown()) return false;
    StartX = X;
    StartY = Y;
    StartTime = DownTime = Time;
    return true;
}

bool TTouchPoint::GetMoveDelta(float& dx, float& dy) const {
    if (!(Flags & ContactFlags)) return false;
    dx = MainMetrics().Unscale(X - StartX);
    dy = MainMetrics().Unscale(Y - StartY);
    return true;
}

void TTouchEngine::DispatchTouch(TWinControl& window, const TMessage& message) {
    const auto handle = reinterpret_cast<HTOUCHINPUT>(message.LParam);
    Guarded([&] {
        std::vector<TOUCHINPUT> inputs(LOWORD(message.WParam));
        if (GetTouchInputInfo(handle, static_cast<UINT>(inputs.size()), inputs.data(), sizeof(TOUCHINPUT)))
            DispatchInputs(window, inputs);
    });
    CloseTouchInputHandle(handle);
}

void TTouchEngine::DispatchInputs(TWinControl& window, std::span<const TOUCHINPUT> inputs) {
    if (!FServedWindow) ClearPoints(); // The fingers of a window that has gone will never lift.
    FServedWindow = &window;
    const HWND handle = window.WindowHandle();
    for (const TOUCHINPUT& input : inputs) Apply(input, handle);
    HandOver();
}

void TTouchEngine::Apply(const TOUCHINPUT& input, HWND window) {
    const TPointF exact{input.x * PixelsPerUnit, input.y * PixelsPerUnit};
    POINT pixel{Round(exact.X), Round(exact.Y)};
    const TPointF fraction = exact - ToPointF(ToPoint(pixel));
    if (SystemFunctions.PhysicalToLogicalPoint) SystemFunctions.PhysicalToLogicalPoint(window, &pixel);

    // A control sees every step of a finger, also when one batch holds several.
    TTouchPoint* point = FindPoint(input.dwID);
    if (point && !(point->Flags & TTouchPoint::CarriedOver)) {
        HandOver();
        point = FindPoint(input.dwID);
    }
    if ((input.dwFlags & TOUCHEVENTF_DOWN) || OnlyHovers(input.dwFlags)) point = &Land(point, input, ToPoint(pixel));
    if (!point) return;

    const TPoint position = point->Control ? point->Control->ScreenToClient(ToPoint(pixel)) : ToPoint(pixel);
    Update(*point, input, ToPointF(position) + fraction);
}

TTouchPoint* TTouchEngine::FindPoint(DWORD id) const {
    for (int i = 0; i < FPoints.Count(); ++i)
        if (FPoints[i].TouchId == static_cast<int>(id)) return FPoints.GetItem(i);
    return nullptr;
}

TTouchPoint& TTouchEngine::Land(TTouchPoint* known, const TOUCHINPUT& input, TPoint screenPos) {
    TControl* target = FindTouchTarget(screenPos);
    if (!known) {
        int place = FPoints.Count();
        while (place > 0 && FPoints[place - 1].Control != target) --place;
        const bool first = (input.dwFlags & TOUCHEVENTF_DOWN) && target && place == 0;
        known = FPoints.Insert(place);
        *known = {.TouchId = static_cast<int>(input.dwID), .Flags = first ? TTouchPoint::FirstOnControl : 0};
    }
    known->Control = target;
    return *known;
}

void TTouchEngine::HandOver() {
    for (int first = 0, end = 0; first < FPoints.Count(); first = end) {
        TControl* control = FPoints[first].Control;
        bool hasNews = false;
        for (end = first; end < FPoints.Count() && FPoints[end].Control == control; ++end)
            hasNews |= !(FPoints[end].Flags & TTouchPoint::Unchanged);
        if (!control || !hasNews) continue;
        FFirstIndex = first;
        FCount = end - first;
        control->DoTouch();
    }
    FCount = 0;
    Retire();
}

void TTouchEngine::Retire() {
    for (int i = FPoints.Count() - 1; i >= 0; --i) {
        TTouchPoint& point = FPoints[i];
        if (!point.Control || point.IsUp() || OnlyHovers(point.Flags)) {
            FPoints.Delete(i);
            continue;
        }
        point.Flags |= TTouchPoint::CarriedOver;
        if (point.IsDown()) point.Flags = (point.Flags & ~TOUCHEVENTF_DOWN) | TOUCHEVENTF_MOVE;
    }
}

TControl* TTouchEngine::FindTouchTarget(TPoint screenPos) {
    TControl* control = FindDragTarget(screenPos);
    return control && control->ControlStyle().Has(csTouch) ? control : nullptr;
}

int TTouchEngine::IndexOfControl(const TControl* control) const {
    for (int i = 0; i < FPoints.Count(); ++i)
        if (FPoints[i].Control == control) return i;
    return -1;
}

void TTouchEngine::ClearPoints() {
    FServedWindow = nullptr;
    FPoints.SetCount(0);
}

TTouchEngine& TouchEngine() {
    static TTouchEngine engine;
    return engine;
}

} // namespace kestrin
