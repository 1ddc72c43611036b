/*
 * Takes counts of what the process holds at one moment: threads, kernel handles, GDI objects and
 * windows, plus the number of a free thread slot. Equal counts before and after some work show
 * that it left nothing of these behind.
 */
#include "support/windows/ProcessCensus.h"

#include "support/windows/Desktop.h"

#include <tlhelp32.h>

namespace kestrin {

namespace {

/// Wine answers GetProcessHandleCount with 0, so handles are counted by trying them.
int CountKernelHandles() {
    int count = 0;
    DWORD flags;
    // Handle values are multiples of 4, so the tries run from 4 to 0x3FFC; an open handle above
    // that isn't counted.
    for (uintptr_t handle = 4; handle < 0x4000; handle += 4) count += GetHandleInformation(HANDLE(handle), &flags) != 0;
    return count;
}

int FindFreeThreadSlot() {
    // The slot is given back at once. One that a library still holds can't be handed out, so the
    // number moves.
    const DWORD slot = TlsAlloc();
    TlsFree(slot);
    return int(slot);
}

int CountThreads() {
    // A thread snapshot covers the whole system whatever process is named, hence the test of the
    // owner below.
    const TKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{.dwSize = sizeof thread};
    int count = 0;
    for (bool more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId();
    return count;
}

} // namespace

TProcessCensus TProcessCensus::Take() {
    return {CountThreads(), CountKernelHandles(), FindFreeThreadSlot(), CountGDIObjects(), CountWindows()};
}

void PrintTo(const TProcessCensus& census, std::ostream* out) {
    *out << census.Threads << " threads, " << census.KernelHandles << " handles, thread slot "
         << census.FirstFreeThreadSlot << " free, " << census.GDIObjects << " GDI objects, " << census.Windows
         << " windows";
}

} // namespace kestrin
