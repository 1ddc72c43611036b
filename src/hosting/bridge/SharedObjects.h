#pragma once

// The kernel objects that two processes of one machine share by name: memory and events. The native build keeps them
// inside its one process, which is all that its tests need of them.

#include "base/Text.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kestrin {

/// A named block of memory in the paging file, seen by every process that opens the same name.
class TSharedMemory {
public:
    TSharedMemory() = default;
    ~TSharedMemory() { Close(); }
    TSharedMemory(const TSharedMemory&) = delete;
    TSharedMemory& operator=(const TSharedMemory&) = delete;

    /// Opens the block of that name, or creates it with `size` zero bytes when there is none, and maps `size` bytes of
    /// it. False, with nothing left open, when that fails, also when an existing block is smaller than `size`.
    bool Open(TStringView name, int64_t size);
    void Close();

    std::byte* Memory() const { return FMemory; }
    /// The bytes that are really mapped: every position read from the block is checked against this.
    int64_t Size() const { return FSize; }
    const TString& Name() const { return FName; }
    /// Whether the last `Open` made the block rather than finding it.
    bool Created() const { return FCreated; }

private:
    /// What a closed block holds.
    void Forget() {
        FName.clear();
        FSize = 0;
        FMemory = nullptr;
        FHandle = nullptr;
        FCreated = false;
    }

    TString FName;
    int64_t FSize = 0;
    std::byte* FMemory = nullptr;
    void* FHandle = nullptr;
    bool FCreated = false;
};

enum class TEventReset { Auto, Manual };

/// An event of the system: named ones are shared between processes, unnamed ones belong to this process. An
/// automatic event lets one wait through for each `Set`; a manual one stays set until `Reset`.
class TSyncEvent {
public:
    TSyncEvent() = default;
    ~TSyncEvent() { Close(); }
    TSyncEvent(const TSyncEvent&) = delete;
    TSyncEvent& operator=(const TSyncEvent&) = delete;

    /// Opens the event of that name, or creates it unsignalled. An empty name makes a private event.
    bool Open(TStringView name, TEventReset reset);
    void Close();
    bool IsOpen() const { return FHandle != nullptr; }

    void Set();
    void Reset();

    void* Handle() const { return FHandle; }

private:
    void* FHandle = nullptr;
};

/// The wait of the pipes: the index of the event that ended it, or -1 when `timeout` milliseconds (-1: no limit) ran
/// out or the wait failed. An automatic event that ends the wait is reset by it.
int WaitForAny(std::span<TSyncEvent* const> events, int timeout);

} // namespace kestrin
