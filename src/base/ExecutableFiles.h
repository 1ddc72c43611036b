#pragma once

#include "base/Stream.h"

namespace kestrin {

/// What an executable file is, going by its headers.
enum TImageKind : uint8_t {
    ikNone,
    ikUnreadable,
    ikDOSProgram,
    ikProgram64,
    ikProgram32,
    ikProgram16,
    ikLibrary64,
    ikLibrary32,
    ikLibrary16,
    ikLinearExecutable,
};

enum TMachineKind : uint8_t { mkUnknown, mk32Bit, mk64Bit };
enum TBitness { bitsUnknown, bits16, bits32, bits64 };

TImageKind GetStreamImageKind(TStream& stream);
TImageKind GetFileImageKind(TStringView fileName);

/// The processor that a Windows program or library is for.
TMachineKind GetPEMachineKind(TStringView fileName);

inline bool IsPE64File(TStringView fileName) {
    return GetPEMachineKind(fileName) == mk64Bit;
}

constexpr TBitness MachineKindToBitness(TMachineKind kind) {
    return kind == mk32Bit ? bits32 : kind == mk64Bit ? bits64 : bitsUnknown;
}

} // namespace kestrin
