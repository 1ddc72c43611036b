// The staged library as a foreign host sees it: by slot numbers and offsets, without a header of the plug-in.

#include "base/windows/Win32.h"
#include "support/Folders.h"
#include "support/Test.h"
#include "support/windows/ProcessCensus.h"

#include <bit>
#include <cstring>
#include <shlwapi.h>

namespace kestrin {
namespace {

using TParams = std::array<float, 10>;

struct TRawHost {
    // Stands first because a C++ object keeps its table pointer at offset 0, where the plug-in
    // looks for it. It points into this same object, so a copied host would still use the old
    // one's slots.
    void* const* Table = Slots.data();
    int64_t Fields[2] = {};

    std::vector<int> Messages;
    std::vector<int64_t> HandedBack;
    std::vector<int64_t> Released;
    const TParams* OutParams = nullptr;
    int64_t Output = -1;
    int64_t OutVoice = 0;
    std::array<void*, 42> Slots{};

    TRawHost() {
        Put(
            0, +[](TRawHost* self, int64_t, int32_t id) { return self->Messages.push_back(id), int64_t{0}; });
        // Functions without parameters can fill slots that are passed some, since the x64 caller
        // cleans up its own arguments.
        for (const int slot : {2, 7, 8})
            Put(
                slot, +[] {});
        Put(
            5, +[](TRawHost* self, int64_t tag) { self->HandedBack.push_back(tag); });
        // The bits of the float travel as an integer: 0.5 becomes 0x3F000000.
        Put(
            6, +[] { return int64_t{std::bit_cast<uint32_t>(0.5f)}; });
        Put(
            38, +[](TRawHost* self, const TParams* params, int64_t output, int64_t voice) {
                // Keeps the pointer, not the ten floats, so PlayOneNote compares them before it
                // calls slots 10 and 19.
                self->OutParams = params;
                self->Output = output;
                self->OutVoice = voice;
                return int64_t{99};
            });
        Put(
            39, +[](TRawHost* self, int64_t tag) { self->Released.push_back(tag); });
    }

    void Put(int slot, auto* function) { Slots[slot] = reinterpret_cast<void*>(function); }
};

template <class T>
T FieldAt(const void* record, size_t offset) {
    // Copying bytes permits unaligned fields, such as the pointer at offset 12 of the info record.
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

// The argument types given here make up the signature, so a 64-bit parameter needs an int64_t at
// the call. The result is read as 64 bits; for a slot that returns 32, the upper half means
// nothing and the caller must cut it off.
template <class... TArgs>
int64_t Call(void* plug, int slot, TArgs... args) {
    return reinterpret_cast<int64_t (*)(void*, TArgs...)>(FieldAt<void**>(plug, 0)[slot])(plug, args...);
}

struct TLibrary {
    HMODULE Module = LoadLibraryW(Wide(StageFolder() + u"ZestraPlug_x64.dll"));
    // Unloading takes the plug-in's code away, so the tests call slot 0 on their instances before
    // this runs.
    ~TLibrary() { FreeLibrary(Module); }

    void* Create(TRawHost& host) const {
        const auto entry = reinterpret_cast<void*>(GetProcAddress(Module, "CreatePlugInstance"));
        return reinterpret_cast<void* (*)(void*, int64_t)>(entry)(&host, 1234);
    }

    // A module handle is the address at which the image is mapped, so adding a relative address
    // gives the data in memory.
    template <class T>
    const T* At(DWORD address) const {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(Module) + address);
    }
    template <class T>
    const T* Directory(int index) const {
        const auto* headers = At<IMAGE_NT_HEADERS>(At<IMAGE_DOS_HEADER>(0)->e_lfanew);
        return At<T>(headers->OptionalHeader.DataDirectory[index].VirtualAddress);
    }
};

// Three numbers cross here: 55 is the host's tag for the note, the returned voice is the
// plug-in's, and 99 is the host's for the output voice. Both host tags must come back exactly
// once.
void PlayOneNote(void* plug, TRawHost& host) {
    const TParams params{1, 0.8f, 6000, 2, 3, 4, 0.7f, 6001, 5, 6};
    const int64_t voice = Call(plug, 9, &params, int64_t{55});
    ASSERT_NE(voice, -1);
    EXPECT_EQ(host.Output, 0);
    EXPECT_EQ(*host.OutParams, params);
    Call(plug, 10, voice);
    Call(plug, 19, host.OutVoice);
    EXPECT_EQ(std::exchange(host.Released, {}), std::vector<int64_t>{99});
    EXPECT_EQ(std::exchange(host.HandedBack, {}), std::vector<int64_t>{55});
}

TEST(BinaryInterface, HasOneExportAndNeedsOnlyWindows) {
    const TLibrary library;
    ASSERT_TRUE(library.Module);
    EXPECT_EQ(library.Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT)->NumberOfFunctions, 1u);
    // The import table ends with a zeroed entry, hence the stop at an empty Name.
    for (auto* used = library.Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); used->Name; ++used) {
        const char* name = library.At<char>(used->Name);
        // Loading the library already brought in its imports, so this finds them without loading
        // anything.
        const HMODULE module = GetModuleHandleA(name);
        EXPECT_TRUE(LowerCase(GetModulePath(module)).starts_with(u"c:\\windows\\")) << name;
    }
}

TEST(BinaryInterface, IntroducesItselfPlaysAndSaves) {
    const TLibrary library;
    TRawHost host;
    void* plug = library.Create(host);
    ASSERT_TRUE(plug);
    EXPECT_EQ(host.Messages, (std::vector{13, 46, 71, 29, 33}));
    EXPECT_EQ(FieldAt<int64_t>(plug, 8), 1234);
    const void* info = FieldAt<void*>(plug, 16);
    EXPECT_STREQ(FieldAt<const char*>(info, 12), "Kestrin");
    EXPECT_EQ(FieldAt<int32_t>(info, 36), 16);

    for (const int slot : {2, 7, 8, 13, 14, 15, 16, 17}) Call(plug, slot);
    EXPECT_EQ(int32_t(Call(plug, 6, 3, 77)), 77);
    PlayOneNote(plug, host);

    IStream* stream = SHCreateMemStream(nullptr, 0);
    Call(plug, 3, stream, 1);
    ULARGE_INTEGER size{};
    IStream_Size(stream, &size);
    EXPECT_EQ(size.QuadPart, 2677u);
    // Saving left the position at the end; without the rewind, the load with 0 would find nothing
    // to read.
    IStream_Reset(stream);
    Call(plug, 3, stream, 0);
    EXPECT_EQ(host.Messages.back(), 3);
    stream->Release();
    Call(plug, 0);
}

TEST(BinaryInterface, LeavesNothingBehindWhenUnloaded) {
    const auto round = [] {
        const TLibrary library;
        TRawHost hosts[2];
        void* plugs[] = {library.Create(hosts[0]), library.Create(hosts[1])};
        for (const int i : {0, 1}) {
            PlayOneNote(plugs[i], hosts[i]);
            Call(plugs[i], 0);
        }
    };
    // One round goes uncounted, so that what the process sets up only once is not taken for a
    // leak.
    round();
    const TProcessCensus before = TProcessCensus::Take();
    for (int i = 0; i < 100; ++i) round();
    EXPECT_EQ(TProcessCensus::Take(), before);
    EXPECT_FALSE(GetModuleHandleW(L"ZestraPlug_x64.dll"));
}

} // namespace
} // namespace kestrin
