#pragma once

#include "editor/core/EditorState.h"

namespace kestrin {

/// Where a point of an envelope lies on the display, with the handle of the segment that ends at it.
struct TMEnvVisPoint {
    double X = 0; ///< A whole number.
    double Y = 0;
    float Alpha = 1; ///< Less where points crowd.
    std::optional<TPointD> Handle;

    TPoint Pixel() const { return {TViewport::ToPixel(X), TViewport::ToPixel(Y)}; }
    std::optional<TPoint> HandlePixel() const;
    bool operator==(const TMEnvVisPoint&) const = default;
};
using TMEnvVisPoints = std::vector<TMEnvVisPoint>;

/// Whether something in that column may reach into the display.
bool IsNearDisplay(const TViewport& viewport, double x);

/// One entry for each point. The painters and the mouse both ask anew each time, so they never see stale positions.
TMEnvVisPoints LayOutPoints(const TEditorState& editor, const TCustomMEnvelope& envelope);

/// Whether the segment that ends at a point is one that the ADSR knob changes.
bool InHeldStage(const TCustomMEnvelope& envelope, int index, std::optional<TADSRIndex> heldWheel);

/// Where the lines through the dragged point cross, while they show.
std::optional<TPoint> CrosshairPosition(const TEditorState& editor);

/// At the end of its scope, invalidates those parts of the display that an edit of the points has changed.
class [[nodiscard]] TRepaintChanges {
public:
    explicit TRepaintChanges(TEditorState& editor);
    ~TRepaintChanges();
    TRepaintChanges(const TRepaintChanges&) = delete;
    TRepaintChanges& operator=(const TRepaintChanges&) = delete;

private:
    struct TPicture {
        TMEnvPoints Points;
        TMEnvVisPoints Places;
        std::optional<TPoint> Crosshair;
    };

    TPicture TakePicture() const;
    bool ChangesAreLocal() const;
    void InvalidateDifference(const TPicture& after);

    TEditorState& FEditor;
    TPicture FBefore;
};

} // namespace kestrin
