#pragma once

#include "base/windows/Win32.h"

#include <dwmapi.h>

namespace kestrin {

/// The functions that not every Windows has. Each is null where it is missing; read-only after start-up.
struct TSystemFunctions {
    // clang-format off
#define KESTRIN_DWM_FUNCTIONS(X) \
    X(DwmEnableBlurBehindWindow) X(DwmEnableComposition) X(DwmEnableMMCSS) X(DwmExtendFrameIntoClientArea) \
    X(DwmGetColorizationColor) X(DwmGetCompositionTimingInfo) X(DwmGetWindowAttribute) X(DwmIsCompositionEnabled) \
    X(DwmModifyPreviousDxFrameDuration) X(DwmQueryThumbnailSourceSize) X(DwmRegisterThumbnail) \
    X(DwmSetDxFrameDuration) X(DwmSetPresentParameters) X(DwmSetWindowAttribute) X(DwmUnregisterThumbnail) \
    X(DwmUpdateThumbnailProperties) X(DwmSetIconicThumbnail) X(DwmSetIconicLivePreviewBitmap) \
    X(DwmInvalidateIconicBitmaps) X(DwmAttachMilContent) X(DwmDetachMilContent) X(DwmFlush)
#define KESTRIN_USER_FUNCTIONS(X) \
    X(SetProcessDPIAware) X(IsProcessDPIAware) X(LogicalToPhysicalPoint) X(PhysicalToLogicalPoint) \
    X(GetPhysicalCursorPos) X(SetPhysicalCursorPos) X(UpdateLayeredWindowIndirect) X(SetThreadDpiAwarenessContext) \
    X(GetThreadDpiAwarenessContext) X(GetWindowDpiAwarenessContext) X(IsValidDpiAwarenessContext) \
    X(EnableNonClientDpiScaling) X(RegisterTouchHitTestingWindow) X(EvaluateProximityToRect) \
    X(PackTouchHitTestingProximityEvaluation)
#define KESTRIN_KERNEL_FUNCTIONS(X) \
    X(InitializeSRWLock) X(ReleaseSRWLockExclusive) X(ReleaseSRWLockShared) X(AcquireSRWLockExclusive) \
    X(AcquireSRWLockShared) X(TryAcquireSRWLockExclusive) X(TryAcquireSRWLockShared)
    // clang-format on

#define KESTRIN_SLOT(name) decltype(&::name) name = nullptr;
    KESTRIN_DWM_FUNCTIONS(KESTRIN_SLOT)
    KESTRIN_USER_FUNCTIONS(KESTRIN_SLOT)
    KESTRIN_KERNEL_FUNCTIONS(KESTRIN_SLOT)
    KESTRIN_SLOT(RegCopyTreeW)
#undef KESTRIN_SLOT

    HANDLE (*AvSetMmMaxThreadCharacteristics)(LPCWSTR firstTask, LPCWSTR secondTask, DWORD* index) = nullptr;
    HANDLE (*AvSetMmThreadCharacteristicsA)(LPCSTR task, DWORD* index) = nullptr;
    BOOL (*AvSetMmThreadPriority)(HANDLE task, int priority) = nullptr;
    BOOL (*AvQuerySystemResponsiveness)(HANDLE task, ULONG* value) = nullptr;
    BOOL (*AvRevertMmThreadCharacteristics)(HANDLE task) = nullptr;
    BOOL (*AvRtCreateThreadOrderingGroup)(HANDLE*, LARGE_INTEGER* period, GUID*, LARGE_INTEGER* timeout) = nullptr;
    BOOL (*AvRtCreateThreadOrderingGroupEx)(HANDLE*, LARGE_INTEGER*, GUID*, LARGE_INTEGER*, LPCWSTR task) = nullptr;
    BOOL (*AvRtDeleteThreadOrderingGroup)(HANDLE context) = nullptr;
    BOOL (*AvRtJoinThreadOrderingGroup)(HANDLE* context, GUID* group, BOOL before) = nullptr;
    BOOL (*AvRtLeaveThreadOrderingGroup)(HANDLE context) = nullptr;
    BOOL (*AvRtWaitOnThreadOrderingGroup)(HANDLE context) = nullptr;
    DWORD (*PowerGetActiveScheme)(HKEY root, GUID** scheme) = nullptr;
    DWORD (*PowerSetActiveScheme)(HKEY root, const GUID* scheme) = nullptr;
    HRESULT (*GetDpiForMonitor)(HMONITOR monitor, int kind, UINT* x, UINT* y) = nullptr;
};

extern TSystemFunctions SystemFunctions;

void BindSystemFunctions();
void ReleaseSystemFunctions();

/// Whether this Windows knows desktop composition at all, and whether it is on.
bool HasDwmComposition();
bool IsCompositionEnabled();

/// Frosted glass behind a window, or behind a region of it. False without composition.
bool DwmBlurBehind(HWND window, bool enable, bool transitionOnMaximized, HRGN region);
bool EnableBlurBehind(HWND window, bool enable);

/// E_NOTIMPL where the function is missing.
HRESULT GetCompositionTimingInfo(HWND window, DWM_TIMING_INFO& info);

/// Leaves the point as it is where the function is missing.
void LogicalToPhysicalPointSafe(HWND window, TPoint& point);

/// The cursor's place in real pixels where the system tells them, else in those that the process sees.
TPoint GetPhysicalCursorPosSafe();
void SetPhysicalCursorPosSafe(TPoint position);

} // namespace kestrin
