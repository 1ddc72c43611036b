/*
 * Maps parts of a file through a Windows file mapping object, which TFileMapping owns and closes,
 * while views are released by their own deleter.
 */
#include "audio/mapping/FileMapping.h"

#include "base/windows/Win32.h"

namespace kestrin {

void TMappedBytes::TUnmap::operator()(const uint8_t* base) const {
    UnmapViewOfFile(base);
}

std::shared_ptr<const TFileMapping> TFileMapping::Create(TFileStream& file) {
    const int64_t size = file.Size();
    // Zero for both size halves means the file's current size; an empty file makes the call fail,
    // and Create then returns null.
    TKernelHandle handle(CreateFileMappingW(HANDLE(file.Handle()), nullptr, PAGE_READONLY, 0, 0, nullptr));
    if (!handle) return nullptr;
    const auto mapping = std::make_shared<TFileMapping>(intptr_t(handle.get()), size);
    // Released after make_shared has succeeded; if that throws, TKernelHandle still closes the
    // handle.
    std::ignore = handle.release();
    return mapping;
}

int64_t TFileMapping::Granularity() {
    static const int64_t granularity = [] {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        return system.dwAllocationGranularity;
    }();
    return granularity;
}

TFileMapping::~TFileMapping() {
    CloseHandle(HANDLE(FHandle));
}

TMappedBytes TFileMapping::Map(int64_t offset, int64_t size) const {
    if (!Holds(offset, size)) return {};
    // The offset goes in as two halves: 0x100010000 becomes 1 and 0x10000.
    const void* base = MapViewOfFile(HANDLE(FHandle), FILE_MAP_READ, DWORD(offset >> 32), DWORD(offset), size);
    return {static_cast<const uint8_t*>(base), size_t(size)};
}

} // namespace kestrin
