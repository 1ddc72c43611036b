// Level scaling, decimation and smoothing: the computation of the three small envelope tools.
#pragma once

#include "envelope/CustomMEnvelope.h"
#include "tools/envelope/EnvelopeToolRun.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {

/// The decimation threshold of a control at that share of its travel: 0 at the start, about 0.0039 half way and 1.25
/// at the end, rising exponentially.
float DecimationThreshold(double travel);

/// "Level scaling": every value is taken through a centre, a tension, a multiplier and an offset. Each field is the
/// value of the control of that name; the centre's default depends on the envelope (`ForEnvelope`).
struct TScaleLevelsSettings {
    static constexpr TStringView FormName = u"MEScaleToolForm";
    /// Where the sliders rest on their way.
    static constexpr int CenterPauses[] = {2048, 4096, 6144};
    static constexpr int MulPauses[] = {-14336, -12288, -10240, -8192, -6144, -4096, -2048, 0,
                                        2048,   4096,   6144,   8192,  10240, 12288, 14336};
    static constexpr int OfsPauses[] = {-6144, -4096, -2048, 0, 2048, 4096, 6144};

    int CenterWheel = 0;
    int TensionWheel = 0;
    int MulWheel = 8192;
    int OfsWheel = 0;

    /// The settings that leave this envelope's values as they are: the centre at its value offset.
    static TScaleLevelsSettings ForEnvelope(const TCustomMEnvelope& envelope);
    /// The centre is not among them: it is not saved, and its default follows the envelope.
    static constexpr TToolControl<TScaleLevelsSettings> SavedControls[] = {
        {u"TensionWheel", &TScaleLevelsSettings::TensionWheel, -8192, 8192, 0},
        {u"MulWheel", &TScaleLevelsSettings::MulWheel, -16384, 16384, 8192},
        {u"OfsWheel", &TScaleLevelsSettings::OfsWheel, -8192, 8192, 0},
    };
    static constexpr int CenterMax = 8192;
    bool operator==(const TScaleLevelsSettings&) const = default;
};

/// "Decimate": removes the points that the curve does not need.
struct TDecimateSettings {
    static constexpr TStringView FormName = u"MEDecimateToolForm";

    int AmtWheel = 500;

    static constexpr TToolControl<TDecimateSettings> Controls[] = {
        {u"AmtWheel", &TDecimateSettings::AmtWheel, 0, 1000, 500},
    };
    bool operator==(const TDecimateSettings&) const = default;
};

/// "Smooth up": an attack and release follower over the curve, which is then decimated again.
struct TSmoothUpSettings {
    static constexpr TStringView FormName = u"MESmoothToolForm";

    int DecimateWheel = 500;
    int OfsWheel = 0;
    int AttWheel = 500;
    int DecWheel = 500;
    int AttSlopeWheel = 500;
    int DecSlopeWheel = 500;
    /// While it is down, the attack and release controls move together.
    bool LinkBox = true;

    static constexpr TToolControl<TSmoothUpSettings> Controls[] = {
        {u"DecimateWheel", &TSmoothUpSettings::DecimateWheel, 0, 1000, 500},
        {u"OfsWheel", &TSmoothUpSettings::OfsWheel, -1000, 1000, 0},
        {u"AttWheel", &TSmoothUpSettings::AttWheel, 0, 1000, 500},
        {u"DecWheel", &TSmoothUpSettings::DecWheel, 0, 1000, 500},
        {u"AttSlopeWheel", &TSmoothUpSettings::AttSlopeWheel, 0, 1000, 500},
        {u"DecSlopeWheel", &TSmoothUpSettings::DecSlopeWheel, 0, 1000, 500},
    };
    bool operator==(const TSmoothUpSettings&) const = default;

    /// After the control of that field has changed: with `LinkBox` down its partner takes the same value. Returns
    /// the partner's field, or null when nothing moved along.
    int TSmoothUpSettings::*Link(int TSmoothUpSettings::*changed);
    /// At low decimation an application is slow, so a burst of changes is gathered and applied once, later.
    bool AppliesAtOnce() const { return DecimateWheel > 100; }
};

void ScaleLevels(TCustomMEnvelope& envelope, const TScaleLevelsSettings& settings);
void DecimatePoints(TCustomMEnvelope& envelope, const TDecimateSettings& settings);
void SmoothUp(TCustomMEnvelope& envelope, const TSmoothUpSettings& settings);

/// How the three tools apply their results.
inline constexpr TEnvelopeToolStyle ScaleLevelsStyle{u"scale levels", true, false};
inline constexpr TEnvelopeToolStyle DecimateStyle{u"decimate points"};
inline constexpr TEnvelopeToolStyle SmoothUpStyle{u"smooth up"};

} // namespace kestrin
