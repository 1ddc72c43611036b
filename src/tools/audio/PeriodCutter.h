// The period cutter: one block of every period cut out, each cut closed by a short crossfade.
#pragma once

#include "tools/audio/StretchRange.h"
#include "tools/envelope/ToolControls.h"

namespace kestrin {

class TWAVSample;

struct TPeriodCutterSettings {
    static constexpr TStringView FormName = u"MEPeriodToolForm";
    static constexpr std::u16string_view UnitItems[] = {u"1/4 beat", u"1/2 beat", u"Beat",    u"2 beats",
                                                        u"4 beats",  u"8 beats",  u"16 beats"};
    static constexpr double UnitBeats[] = {0.25, 0.5, 1, 2, 4, 8, 16};
    /// With the separators between the groups, which take no value.
    static constexpr std::u16string_view TrashItems[] = {u"1/4", u"2/4", u"3/4", u"4/4", u"-",  u"1/3",
                                                         u"2/3", u"3/3", u"-",   u"1/2", u"2/2"};
    struct TTrash {
        int Blocks;    ///< How many blocks a period has.
        int Following; ///< How many of them follow the one that is cut.
    };
    static constexpr TTrash Trashes[] = {{4, 3}, {4, 2}, {4, 1}, {4, 0}, {3, 2}, {3, 1}, {3, 0}, {2, 1}, {2, 0}};

    int UnitSelect = 2;        ///< The period, from `UnitBeats`.
    int TrashSelect = 3;       ///< Which block of how many is cut, from `Trashes`.
    bool SnapBox = true;       ///< Cuts end on the nearest marker within half a block.
    int TimeMulWheel = 0;      ///< How far the shortened range is stretched back, in thousandths.
    int StretchModeSelect = 1; ///< The method of that stretch, an index into `StretchMethodOfItem`.

    static constexpr TToolControl<TPeriodCutterSettings> Controls[] = {
        {u"UnitSelect", &TPeriodCutterSettings::UnitSelect, 0, 6, 2},
        {u"TrashSelect", &TPeriodCutterSettings::TrashSelect, 0, 8, 3},
        {u"TimeMulWheel", &TPeriodCutterSettings::TimeMulWheel, 0, 1000, 0},
        {u"StretchModeSelect", &TPeriodCutterSettings::StretchModeSelect, 0, 6, 1},
    };
    bool operator==(const TPeriodCutterSettings&) const = default;
};

/// Where the beats lie for a cut: the time of the first downbeat on the editor's grid, and for a preview the
/// selection's start, so that it keeps the rhythm of the whole selection. Both in beats.
struct TPeriodGrid {
    double DownbeatOffset = 0;
    double PreviewStart = 0;
};

struct TPeriodCut {
    int End = -1; ///< The range's new end.
    TStretchResult Compensation = TStretchResult::Done;
};

/// Cuts `start`..`end` of the sample, in floats, at its tempo (or 120 BPM), then stretches the shortened range back by
/// the compensation. The result is built in one pass, however many cuts there are. `fadeEdges` as for the stretch.
TPeriodCut CutPeriods(TWAVSample& sample, int start, int end, const TPeriodCutterSettings& settings,
                      const TPeriodGrid& grid, bool fadeEdges);

} // namespace kestrin
