/*
 * Maps parts of a file with mmap. The mapping holds a duplicate of the stream's descriptor, so it
 * stays usable after the stream is closed, and its destructor closes that duplicate.
 */
#include "audio/mapping/FileMapping.h"

#include <sys/mman.h>
#include <unistd.h>

namespace kestrin {

void TMappedBytes::TUnmap::operator()(const uint8_t* base) const {
    // munmap needs the length as well as the address, so the deleter carries Size with it.
    munmap(const_cast<uint8_t*>(base), Size);
}

std::shared_ptr<const TFileMapping> TFileMapping::Create(TFileStream& file) {
    const int64_t size = file.Size();
    const int descriptor = size > 0 ? dup(int(file.Handle())) : -1;
    return descriptor >= 0 ? std::make_shared<TFileMapping>(descriptor, size) : nullptr;
}

int64_t TFileMapping::Granularity() {
    return 65536; // As on Windows, so that both builds map the same views.
}

TFileMapping::~TFileMapping() {
    close(int(FHandle));
}

TMappedBytes TFileMapping::Map(int64_t offset, int64_t size) const {
    if (!Holds(offset, size)) return {};
    const void* base = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, int(FHandle), offset);
    // mmap reports failure as MAP_FAILED, which is not null, so it is translated here.
    return {base == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(base), size_t(size)};
}

} // namespace kestrin
