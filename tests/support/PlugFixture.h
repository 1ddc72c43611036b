#pragma once

#include "plugin/TestPlug.h"
#include "support/Envelopes.h"
#include "support/Test.h"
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

/// A plug-in with its host, for the tests of notes and zones.
template <class THost = TTestHost>
class TPlugTest : public testing::Test {
protected:
    TPlugTest() { Host.Plug = Instance.get(); }

    TKeyPart& Zone(int index) { return Instance->Model().Zones[index]; }
    /// Inside an edit bracket, as the editor changes a map.
    void SetMap(TMMap& map, std::initializer_list<TPlacedPoint> points) {
        Edit([&] { SetPoints(map, points); });
    }
    /// Notes play a change once its edit bracket ends.
    void Edit(const auto& change) {
        Instance->BeginEdit();
        change();
        Instance->EndEdit();
    }

    THost Host;
    TOwnedPlug Instance{new TTestPlug(7, Host)};
};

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
