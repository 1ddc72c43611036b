/*
 * Loads the vector library, looks up each slot of the table by the entry's own name, and empties
 * the table again before the library is unloaded. No thread may still be calling through the table
 * at that point.
 */
#include "base/VectorTable.h"

#include "base/Errors.h"
#include "base/Processor.h"

namespace kestrin {
namespace {

TSharedLibrary& Library() {
    static TSharedLibrary library;
    return library;
}

constinit bool IsComplete = false;

void* FindIPPEntry(const std::string& name) {
    void* entry = Library().FindEntry(name.c_str());
    // The second try puts a prefix before the name: ippsAdd_32f_I is then sought as
    // legacy90ippsAdd_32f_I.
    if (!entry) entry = Library().FindEntry(("legacy90" + name).c_str());
    if (!entry) DebugOutput(u"IPP function not found: " + FromUTF8(name));
    return entry;
}

template <class TFunction>
bool BindIPPEntry(TFunction*& slot, const char* name) {
    slot = reinterpret_cast<TFunction*>(FindIPPEntry(name));
    return slot != nullptr;
}

} // namespace

constinit TVectorTable IPPFunctions;

bool BindVectorLibrary() {
    if (Library()) return IsComplete;
    Library() = LoadSharedLibrary(u"Sarvok.dll");
    if (!Library()) return false;

    IsComplete = true;
// The &= does not short-circuit, so after a missing entry the rest are still bound and each
// missing name is reported.
#define KESTRIN_BIND(name) IsComplete &= BindIPPEntry(IPPFunctions.name, #name);
    SARVOK_ENTRIES(KESTRIN_BIND)
#undef KESTRIN_BIND

    if (IPPFunctions.ippSetFlushToZero) IPPFunctions.ippSetFlushToZero(1, nullptr);
    if (IPPFunctions.ippSetDenormAreZeros) IPPFunctions.ippSetDenormAreZeros(1);
    ResetFPU();
    ResetSSE();
    return IsComplete;
}

void ReleaseVectorLibrary() {
    IPPFunctions = {};
    Library().Unload();
}

const TSharedLibrary& VectorLibraryHandle() {
    return Library();
}

} // namespace kestrin
