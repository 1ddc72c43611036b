#pragma once

// The binding of the REX library, which the user has to supply: the files' compression is closed. Nothing here throws,
// and all of it is for one thread at a time.

#include "base/SharedLibrary.h"

namespace kestrin {

/// The library has further codes of its own.
enum class TREXResult : int32_t {
    OK = 1,
    NotEnoughMemory = 100,
    CannotLoad = 101,
    TooOld = 102,
    NotFound = 103,
    TooNew = 104,
    SystemNotSupported = 109,
    NotInitialized = 200,
};

inline constexpr int REXPulsesPerBeat = 15360;

struct TREXLoop;

struct TREXInfo {
    int32_t Channels, SampleRate, SliceCount;
    int32_t Unused1[2];
    int32_t PPQLength;
    int32_t Unused2[3];
};
static_assert(sizeof(TREXInfo) == 36);

struct TREXCreatorInfo {
    char Name[256], Copyright[256], URL[256], Email[256], FreeText[256];
};

struct TREXSliceInfo {
    int32_t PPQPosition, Frames;
};

/// Loads the library, unless it is loaded, and checks its version and its entries.
TREXResult REXInitialize();
void REXUninitialize();

TREXResult REXCreate(TREXLoop*& loop, const void* file, int size);
TREXResult REXDelete(TREXLoop*& loop);
TREXResult REXGetInfo(TREXLoop* loop, TREXInfo& info);
TREXResult REXGetCreatorInfo(TREXLoop* loop, TREXCreatorInfo& info);
TREXResult REXGetSliceInfo(TREXLoop* loop, int slice, TREXSliceInfo& info);
/// `right` is null for a mono loop.
TREXResult REXRenderSlice(TREXLoop* loop, int slice, int frames, float* left, float* right);

/// Anything after 1.1.0 and before 2.0.0 will do.
TREXResult CheckREXVersion(int major, int minor, int release);

/// The part of `REXInitialize` that depends on the system.
TREXResult LoadREXModule(TStringView name, TSharedLibrary& library);

} // namespace kestrin
