#pragma once

#include "plugin/frame/HostInterface.h"

#include <vector>

namespace kestrin {

class TVeldZestraPlug;

/// Keeps the host's path manager object for a plug-in that knows how to use it.
struct TPathManagerWrapper {
    void* PathManager = nullptr;
};

enum TSideIOKind : uint8_t { skInputs, skOutputs };

/// A side input or output that a plug-in has registered. The frame does not look inside.
struct TRegisteredSideIO {};

struct TRegisteredSideIOList {
    TVeldZestraPlug* Owner;
    TSideIOKind Kind;
    std::vector<TRegisteredSideIO> Items;

    /// The host message that registers an item of this kind.
    int64_t MessageID() const { return Kind == skInputs ? hmSideInputs : Kind == skOutputs ? hmSideOutputs : -1; }
};

} // namespace kestrin
