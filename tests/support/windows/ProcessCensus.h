#pragma once

#include <ostream>

namespace kestrin {

/// What this process holds of the things that a careless library leaves behind.
struct TProcessCensus {
    int Threads = 0;
    int KernelHandles = 0;
    int FirstFreeThreadSlot = 0;
    int GDIObjects = 0;
    int Windows = 0;

    static TProcessCensus Take();
    bool operator==(const TProcessCensus&) const = default;
};

void PrintTo(const TProcessCensus& census, std::ostream* out);

} // namespace kestrin
