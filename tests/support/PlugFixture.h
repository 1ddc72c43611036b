#pragma once

#include "plugin/TestPlug.h"
#include "support/Envelopes.h"
#include "support/TestHost.h"

namespace kestrin {

using TOwnedPlug = std::unique_ptr<TTestPlug, TDisposePlug>;

inline TBytes StateOf(const TTestPlug& plug) {
    TMemoryStream stream;
    plug.SaveState(stream);
    return stream.Bytes();
}

inline bool LoadState(TTestPlug& plug, TByteView state) {
    TViewStream stream(state);
    return plug.LoadState(stream);
}

/// The most work that a note can be: all 16 zones play it, each through two curved maps.
inline void CurveEveryMap(TTestPlug& plug) {
    plug.BeginEdit();
    for (TKeyPart& zone : plug.Model().Zones) {
        SetPoints(*zone.KeyMap, {{0, 0.1f}, {1, 0.9f, 0.3f}});
        SetPoints(*zone.VelocityMap, {{0, 0.1f}, {1, 0.9f, -0.3f}});
    }
    plug.EndEdit();
}

} // namespace kestrin
