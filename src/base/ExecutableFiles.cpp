/*
 * Tells what kind of program or library a file is from its headers. The DOS header at the start
 * gives the position of a newer one, whose signature selects the layout to read it by. Reads go
 * through `ReadAt`, which answers with nothing when the file is too short, so a cut-off header
 * counts as no match.
 */
#include "base/ExecutableFiles.h"

#include "base/Files.h"

namespace kestrin {
namespace {

constexpr uint16_t DOSSignature = 0x5A4D, LESignature = 0x454C, NESignature = 0x454E, PESignature = 0x4550;
constexpr uint16_t MachineX86 = 0x14C, MachineIA64 = 0x200, MachineX64 = 0x8664;

struct TDOSHeader {
    uint16_t Signature;
    uint16_t BytesInLastPage;
    uint16_t Pages;
    uint16_t Unused[9];
    uint16_t RelocationTable;
    uint16_t Reserved[17];
    uint32_t NewHeader;

    int64_t ImageSize() const {
        constexpr int64_t PageSize = 512;
        // A last page of 0 bytes means a full one. With 3 pages, 100 bytes in the last give 100 +
        // 2 * 512 = 1124, and 0 bytes give 1536. The `max` keeps a page count of 0 from going
        // negative.
        return BytesInLastPage == 0 ? Pages * PageSize : BytesInLastPage + std::max(Pages - 1, 0) * PageSize;
    }
};
// The structures are filled straight from the file's bytes, so their layout must match it exactly.
static_assert(sizeof(TDOSHeader) == 64);

struct TPEHeader {
    static constexpr uint16_t IsLibrary = 0x2000;

    uint32_t Signature;
    uint16_t Machine;
    uint16_t Unused[8];
    uint16_t Characteristics;

    TMachineKind MachineKind() const {
        return Machine == MachineX86 ? mk32Bit : Machine == MachineIA64 || Machine == MachineX64 ? mk64Bit : mkUnknown;
    }
};
static_assert(sizeof(TPEHeader) == 24);

struct TNEHeader {
    static constexpr uint16_t IsLibrary = 0x8000;

    uint16_t Unused[6];
    uint16_t Flags;
};

template <class T>
std::optional<T> ReadAt(TStream& stream, int64_t position) {
    // The sum is made in 64 bits, so a `NewHeader` near the 32-bit limit cannot wrap round and
    // pass.
    if (position + int64_t{sizeof(T)} > stream.Size()) return std::nullopt;
    stream.SetPosition(position);
    return stream.ReadValue<T>();
}

TImageKind KindOfNewHeader(TStream& stream, int64_t position) {
    const auto signature = ReadAt<uint16_t>(stream, position);
    if (signature == LESignature) return ikLinearExecutable;
    if (const auto header = ReadAt<TNEHeader>(stream, position); header && signature == NESignature)
        return header->Flags & TNEHeader::IsLibrary ? ikLibrary16 : ikProgram16;
    // This signature is compared as 32 bits, so the two bytes after the letters must be zero.
    if (const auto header = ReadAt<TPEHeader>(stream, position); header && signature == PESignature) {
        const bool isLibrary = header->Characteristics & TPEHeader::IsLibrary;
        if (header->MachineKind() == mk32Bit) return isLibrary ? ikLibrary32 : ikProgram32;
        if (header->MachineKind() == mk64Bit) return isLibrary ? ikLibrary64 : ikProgram64;
    }
    // Also reached for a PE header whose machine is none of the three known ones.
    return ikDOSProgram;
}

} // namespace

TImageKind GetStreamImageKind(TStream& stream) {
    const auto header = ReadAt<TDOSHeader>(stream, 0);
    if (!header || header->Signature != DOSSignature) return ikNone;
    // The file must hold the whole image that its DOS header claims, and the relocation table may
    // not start beyond that image.
    if (stream.Size() < header->ImageSize() || header->ImageSize() < header->RelocationTable) return ikNone;
    return stream.Size() == sizeof(TDOSHeader) ? ikDOSProgram : KindOfNewHeader(stream, header->NewHeader);
}

TImageKind GetFileImageKind(TStringView fileName) {
    // Asked first, so that a missing file gives ikNone and one that fails to open gives
    // ikUnreadable.
    if (!FileExistsQuiet(fileName)) return ikNone;
    return GuardedOr(ikUnreadable, [&] {
        TFileStream file(fileName, fmOpenRead);
        return GetStreamImageKind(file);
    });
}

TMachineKind GetPEMachineKind(TStringView fileName) {
    return GuardedOr(mkUnknown, [&] {
        TFileStream file(fileName, fmOpenRead);
        const auto stub = ReadAt<TDOSHeader>(file, 0);
        if (!stub || stub->Signature != DOSSignature) return mkUnknown;
        const auto header = ReadAt<TPEHeader>(file, stub->NewHeader);
        return header && header->Signature == PESignature ? header->MachineKind() : mkUnknown;
    });
}

} // namespace kestrin
