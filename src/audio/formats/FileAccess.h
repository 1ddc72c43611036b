#pragma once

// What the loaders and savers share.

#include "audio/formats/FileResults.h"
#include "base/Files.h"
#include "base/SharedLibrary.h"
#include "base/Threads.h"

#include <utility>

namespace kestrin {

class TWAVSample;

/// Resets the sample, has `load` fill it from the file's bytes and, when that succeeds, names it after the file.
/// Throws EStreamError when the file cannot be read.
int LoadFromFileBytes(TWAVSample& sample, TStringView fileName, int (*load)(TWAVSample&, TByteView));

/// The most frames that a decoder may give the sample, once its format and rate are set: its `LoadLimit`, and no more
/// than `MaxDecodeSeconds`.
int DecodeLimit(const TWAVSample& sample);

/// `SaveFileSafely` for a writer that answers a code: the file is replaced only after `FileOK`.
int SaveFileOnSuccess(TStringView fileName, const std::function<int(TStream&)>& write);

/// A library that is loaded when it is first needed, on any thread. TEntries has `bool Bind(const TSharedLibrary&)`.
template <class TEntries>
class TLazyLibrary {
public:
    constexpr explicit TLazyLibrary(TStringView name) : FName(name) {}

    /// Null when the library or a needed entry is missing; the next call then tries again.
    const TEntries* Load() {
        const std::scoped_lock lock(FLock);
        if (!FLoaded) {
            auto loaded = std::make_unique<TLoaded>(TLoaded{LoadSharedLibrary(FName)});
            if (!loaded->Library || !loaded->Entries.Bind(loaded->Library)) return nullptr;
            FLoaded = loaded.release();
        }
        return &FLoaded->Entries;
    }

    void Free() {
        const std::scoped_lock lock(FLock);
        delete std::exchange(FLoaded, nullptr);
    }

private:
    struct TLoaded {
        TSharedLibrary Library;
        TEntries Entries{};
    };

    TStringView FName;
    TStaticLock FLock;
    TLoaded* FLoaded = nullptr; ///< A plain pointer: nothing may be unloaded by a static destructor.
};

/// Puts the thread's floating-point state in order before and after a stay in another library.
class [[nodiscard]] TForeignCodeScope {
public:
    TForeignCodeScope();
    ~TForeignCodeScope();
};

} // namespace kestrin
