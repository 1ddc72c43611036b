/*
 * Loads the library by name and judges it by the version in its file's resource, or turns the
 * system's error into a result code.
 */
#include "audio/formats/rex/REXLibrary.h"
#include "base/Stream.h"
#include "base/windows/Win32.h"

#include <winver.h>

namespace kestrin {

namespace {

TREXResult CheckFileVersion(const TString& path) {
    // The size is 0 for a file without version data, which leaves the buffer empty and ends in
    // `CannotLoad`.
    TBytes resource(GetFileVersionInfoSizeW(Wide(path), nullptr));
    void* found = nullptr;
    UINT size = 0;
    if (resource.empty() || !GetFileVersionInfoW(Wide(path), 0, DWORD(resource.size()), resource.data()) ||
        !VerQueryValueW(resource.data(), L"\\", &found, &size) || size < sizeof(VS_FIXEDFILEINFO))
        return TREXResult::CannotLoad;
    // This points into `resource`, which has to outlive it.
    const auto& version = *static_cast<const VS_FIXEDFILEINFO*>(found);
    return CheckREXVersion(HIWORD(version.dwFileVersionMS), LOWORD(version.dwFileVersionMS),
                           HIWORD(version.dwFileVersionLS));
}

} // namespace

// Every 64-bit Windows is recent enough for the library.
TREXResult LoadREXModule(TStringView name, TSharedLibrary& library) {
    library = LoadSharedLibrary(name);
    if (library) return CheckFileVersion(GetModulePath(HMODULE(library.Handle())));
    // No other system call may come between the failed load and this one, or the error could be
    // replaced.
    switch (GetLastError()) {
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY: return TREXResult::NotEnoughMemory;
    case ERROR_MOD_NOT_FOUND: return TREXResult::NotFound;
    default: return TREXResult::CannotLoad;
    }
}

} // namespace kestrin
