#pragma once

#include "envelope/CustomMEnvelope.h"

namespace kestrin {

/// An envelope read as a function of an input from 0 to 1, such as a key position or a velocity. Its first and last
/// points stay at the ends of that range.
class TMMap : public TCustomMEnvelope {
public:
    TMMap();

    /// The map's output: from the lookup table when there is one, else by a scan. Never allocates. This hides the
    /// base's operation, which always scans.
    float GetValueAt(double x) const;

    double GetDefaultValue() const override { return FDefaultValue; }
    /// Recomputes nothing.
    void SetDefaultValue(float value) { FDefaultValue = value; }
    /// Makes the current points what `Reset` returns to.
    void StoreDefaultShape();
    /// Whether the points are what `Reset` would give.
    virtual bool IsDefault() const;
    /// Whether the output is the default value everywhere, as of the last `Changed`.
    bool IsFlatAtDefault() const { return FTable.size() == 1 && FFirstIndex == 0 && FTable[0] == GetDefaultValue(); }
    /// True, with the value, when all points have the same one.
    bool GetFlatValue(float& value) const;
    bool IsStraightLine() const;

    /// The number of samples in the table of a shaped map. With 0 only flat and straight maps have a table, and with a
    /// negative size none has. Takes effect with `BuildTable` or `Changed`.
    int TableSize() const { return FTableSize; }
    void SetTableSize(int size) { FTableSize = size; }
    void BuildTable();
    /// The samples, less the value offset, without the repeats at either end.
    std::span<const float> Table() const { return FTable; }
    /// The number of leading repeats left out of the table.
    int FirstIndex() const { return FFirstIndex; }
    /// A number that no map had before, new with each `BuildTable`: what was worked out from the output while it
    /// stays the same is still valid.
    uint64_t Stamp() const { return FStamp; }

    /// Also moves the default value to the top of the new range.
    void SetValueOffset(double offset) override;
    /// Back to the default shape, or to a level line at the default value. No `Changed`.
    void Reset() override;
    void Changed() override;
    bool CanMovePoint(int index) const override { return index > 0 && index < LastPointIndex(); }
    bool CanDeletePoint(int index) const override { return index > 0 && index < LastPointIndex(); }
    TOwned<TCustomMEnvelope> Clone() const override;
    void RenderSingles(std::span<float> buffer, double step = 0) const override;
    void RenderDoubles(std::span<double> buffer, double step = 0) const override;
    void SeekPlayState(TMEnvPlayState& state, double position) override;

protected:
    TOwned<TCustomMEnvelope> CreateNew() const override;

private:
    void SampleTable();

    std::vector<float> FTable;
    int FFirstIndex = 0;
    float FTableScale = 0; ///< Table positions per input unit.
    uint64_t FStamp = 0;
    float FDefaultValue = 1;
    TMEnvPoints FDefaultShape; ///< Empty when the default is the level line.
    int FTableSize = 0;
};

} // namespace kestrin
