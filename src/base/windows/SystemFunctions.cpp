#include "base/windows/SystemFunctions.h"

#include "base/SharedLibrary.h"

#include <vector>

namespace kestrin {
namespace {

std::vector<TSharedLibrary>& Modules() {
    static std::vector<TSharedLibrary> modules;
    return modules;
}

/// By its full name, so that no file of the same name elsewhere can stand in for it.
const TSharedLibrary& LoadSystemModule(const char16_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetSystemDirectoryW(folder, MAX_PATH);
    return Modules().emplace_back(TSharedLibrary::Load(FromWide(folder) + u"\\" + name));
}

} // namespace

constinit TSystemFunctions SystemFunctions;

void BindSystemFunctions() {
#define KESTRIN_BIND(name) module->Bind(SystemFunctions.name, #name);
    const TSharedLibrary* module = &LoadSystemModule(u"dwmapi.dll");
    KESTRIN_DWM_FUNCTIONS(KESTRIN_BIND)

    module = &LoadSystemModule(u"user32.dll");
    KESTRIN_USER_FUNCTIONS(KESTRIN_BIND)

    module = &LoadSystemModule(u"avrt.dll");
    module->Bind(SystemFunctions.AvSetMmMaxThreadCharacteristics, "AvSetMmMaxThreadCharacteristicsW");
    module->Bind(SystemFunctions.AvRtCreateThreadOrderingGroupEx, "AvRtCreateThreadOrderingGroupExW");
    KESTRIN_BIND(AvSetMmThreadCharacteristicsA)
    KESTRIN_BIND(AvSetMmThreadPriority)
    KESTRIN_BIND(AvQuerySystemResponsiveness)
    KESTRIN_BIND(AvRevertMmThreadCharacteristics)
    KESTRIN_BIND(AvRtCreateThreadOrderingGroup)
    KESTRIN_BIND(AvRtDeleteThreadOrderingGroup)
    KESTRIN_BIND(AvRtJoinThreadOrderingGroup)
    KESTRIN_BIND(AvRtLeaveThreadOrderingGroup)
    KESTRIN_BIND(AvRtWaitOnThreadOrderingGroup)

    module = &LoadSystemModule(u"kernel32.dll");
    KESTRIN_KERNEL_FUNCTIONS(KESTRIN_BIND)

    module = &LoadSystemModule(u"advapi32.dll");
    KESTRIN_BIND(RegCopyTreeW)

    module = &LoadSystemModule(u"PowrProf.dll");
    KESTRIN_BIND(PowerGetActiveScheme)
    KESTRIN_BIND(PowerSetActiveScheme)

    module = &LoadSystemModule(u"SHCore.dll");
    KESTRIN_BIND(GetDpiForMonitor)
#undef KESTRIN_BIND
}

void ReleaseSystemFunctions() {
    SystemFunctions = {};
    Modules().clear();
}

bool HasDwmComposition() {
    return SystemFunctions.DwmIsCompositionEnabled != nullptr;
}

bool IsCompositionEnabled() {
    BOOL enabled = false;
    return HasDwmComposition() && SUCCEEDED(SystemFunctions.DwmIsCompositionEnabled(&enabled)) && enabled;
}

bool DwmBlurBehind(HWND window, bool enable, bool transitionOnMaximized, HRGN region) {
    if (!SystemFunctions.DwmEnableBlurBehindWindow || !IsCompositionEnabled()) return false;
    DWM_BLURBEHIND blur{DWM_BB_ENABLE | DWM_BB_TRANSITIONONMAXIMIZED, enable, nullptr, transitionOnMaximized};
    if (reinterpret_cast<uintptr_t>(region) > 1) { // Windows passes 1 for "the whole window".
        blur.dwFlags |= DWM_BB_BLURREGION;
        blur.hRgnBlur = region;
    }
    return SUCCEEDED(SystemFunctions.DwmEnableBlurBehindWindow(window, &blur));
}

bool EnableBlurBehind(HWND window, bool enable) {
    return DwmBlurBehind(window, enable, false, nullptr);
}

HRESULT GetCompositionTimingInfo(HWND window, DWM_TIMING_INFO& info) {
    const auto get = SystemFunctions.DwmGetCompositionTimingInfo;
    return get ? get(window, &info) : E_NOTIMPL;
}

void LogicalToPhysicalPointSafe(HWND window, TPoint& point) {
    POINT converted = ToPOINT(point);
    const auto convert = SystemFunctions.LogicalToPhysicalPoint;
    if (convert && convert(window, &converted)) point = ToPoint(converted);
}

TPoint GetPhysicalCursorPosSafe() {
    POINT position{};
    if (!SystemFunctions.GetPhysicalCursorPos || !SystemFunctions.GetPhysicalCursorPos(&position))
        GetCursorPos(&position);
    return ToPoint(position);
}

void SetPhysicalCursorPosSafe(TPoint position) {
    if (!SystemFunctions.SetPhysicalCursorPos || !SystemFunctions.SetPhysicalCursorPos(position.X, position.Y))
        SetCursorPos(position.X, position.Y);
}

} // namespace kestrin
