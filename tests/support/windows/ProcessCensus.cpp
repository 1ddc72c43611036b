#include "support/windows/ProcessCensus.h"

#include "base/windows/Win32.h"

#include <tlhelp32.h>

namespace kestrin {

namespace {

// Wine answers GetProcessHandleCount and GetGuiResources with 0, so handles are counted by trying them.

int CountKernelHandles() {
    int count = 0;
    DWORD flags;
    for (uintptr_t handle = 4; handle < 0x4000; handle += 4) count += GetHandleInformation(HANDLE(handle), &flags) != 0;
    return count;
}

int CountGDIObjects() {
    if (const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return int(count);
    int count = 0;
    for (uintptr_t handle = 1; handle < 0x4000; ++handle) count += GetObjectType(HGDIOBJ(handle)) != 0;
    return count;
}

int CountThreads() {
    const TKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{.dwSize = sizeof thread};
    int count = 0;
    for (bool more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

int CountWindowsBelow(HWND parent) {
    int count = 0;
    for (HWND window = nullptr; (window = FindWindowExW(parent, window, nullptr, nullptr));) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) count += 1 + CountWindowsBelow(window);
    }
    return count;
}

} // namespace

TProcessCensus TProcessCensus::Take() {
    return {CountThreads(), CountKernelHandles(), CountGDIObjects(),
            CountWindowsBelow(GetDesktopWindow()) + CountWindowsBelow(HWND_MESSAGE)};
}

void PrintTo(const TProcessCensus& census, std::ostream* out) {
    *out << census.Threads << " threads, " << census.KernelHandles << " handles, " << census.GDIObjects
         << " GDI objects, " << census.Windows << " windows";
}

} // namespace kestrin
