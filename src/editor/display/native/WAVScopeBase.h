// What a waveform scope stands on in the native build, which has no windows: a component with a size. It is never
// painted there, so that only the scope's drawing is built and tested natively.
#pragma once

#include "base/Component.h"
#include "graphics/bitmap/DIB.h"
#include "graphics/display/DisplayScaling.h"

namespace kestrin {

class TWAVScopeBase : public TComponent {
public:
    explicit TWAVScopeBase(TComponent* owner) : TComponent(owner) {}

    int Width() const { return FBounds.Width(); }
    int Height() const { return FBounds.Height(); }
    const TRect& BoundsRect() const { return FBounds; }
    /// Stores the bounds, then calls `Resize`, as a move of a control does.
    void SetBounds(int left, int top, int width, int height);

    /// The bitmap to draw into during `Paint`; there is none here.
    TDIB* DIB() const { return nullptr; }
    const TDispMetrics& Metrics() const { return MainMetrics(); }
    void Invalidate() {}

    virtual void Paint() {}
    virtual void Resize() {}

protected:
    bool PaintingCopy() const { return false; }

private:
    TRect FBounds;
};

} // namespace kestrin
