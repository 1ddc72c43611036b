#pragma once

#include "base/SharedLibrary.h"
#include "sarvok/Sarvok.h"

namespace kestrin {

namespace entry_types {
#define KESTRIN_ENTRY_TYPE(name) using T##name = decltype(&name);
SARVOK_ENTRIES(KESTRIN_ENTRY_TYPE)
#undef KESTRIN_ENTRY_TYPE
} // namespace entry_types

/// One slot for each entry of the vector library.
struct TVectorTable {
#define KESTRIN_SLOT(name) entry_types::T##name name = nullptr;
    SARVOK_ENTRIES(KESTRIN_SLOT)
#undef KESTRIN_SLOT
};

/// Filled at start-up, then read by all threads: `IPPFunctions.ippsAdd_32f_I(source, sum, count)`.
extern TVectorTable IPPFunctions;

/// Loads the library and fills the table, once. False when the library or any entry is missing. Leaves the calling
/// thread flushing denormals to zero.
bool BindVectorLibrary();
void ReleaseVectorLibrary();

/// For the library's entries outside the table.
const TSharedLibrary& VectorLibraryHandle();

} // namespace kestrin
