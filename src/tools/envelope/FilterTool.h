// "Filter": the envelope convolved with an impulse shape that the user draws.
#pragma once

#include "envelope/MMap.h"
#include "tools/envelope/EnvelopeToolRun.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {

/// The controls of the tool, each field named after its control.
struct TEnvFilterSettings {
    static constexpr TStringView FormName = u"MEEnvFilterToolForm";

    int WidthWheel = 500;
    int OfsWheel = 0;
    int DecimateWheel = 500;
    /// Whether the panel with the impulse's editor is folded away.
    bool ImpulseBoxCollapsed = true;

    static constexpr TToolControl<TEnvFilterSettings> Controls[] = {
        {u"WidthWheel", &TEnvFilterSettings::WidthWheel, 0, 1000, 500},
        {u"OfsWheel", &TEnvFilterSettings::OfsWheel, -1000, 1000, 0},
        {u"DecimateWheel", &TEnvFilterSettings::DecimateWheel, 0, 1000, 500},
    };
    bool operator==(const TEnvFilterSettings&) const = default;

    /// The impulse's width in milliseconds of the rendered curve: 3 to 1000, 250 half way.
    double Width() const;
    /// A wide impulse or a low decimation makes an application slow, so a burst of changes is gathered and applied
    /// once, later.
    bool AppliesAtOnce() const { return DecimateWheel > 100 && WidthWheel <= 50; }
};

/// Convolves the envelope with the impulse spread over the width; the impulse's scale does not change the level.
void FilterEnvelope(TCustomMEnvelope& envelope, const TCustomMEnvelope& impulse, const TEnvFilterSettings& settings);

inline constexpr TEnvelopeToolStyle EnvFilterStyle{u"filter"};

/// The factory impulse, in the maps' folder of the editors' data.
inline constexpr TStringView DefaultFilterImpulseName = u"Env filter - Default.znv";
TString DefaultFilterImpulseFile();

/// The impulse that the tool offers at every opening, the shape drawn last. It is made at the first call, from the
/// factory file when there is one, and lasts until `FreeFilterImpulse`. Main thread only.
TMMap& FilterImpulse();
void FreeFilterImpulse();
/// A map as an impulse has no loop, sustain, decay or arpeggiator points.
void PrepareFilterImpulse(TMMap& impulse);
/// Loads the factory shape; a missing or damaged file leaves the impulse as it was.
bool LoadDefaultFilterImpulse(TCustomMEnvelope& impulse);

} // namespace kestrin
