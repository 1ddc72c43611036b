#pragma once

#include "base/Stream.h"
#include "editor/core/Events.h"

#include <functional>
#include <utility>
#include <vector>

namespace kestrin {

class TCustomMEnvelope;
class TDIB;
class TWAVSample;

enum TSnapKind : int;
enum TValueFormat : int;

/// The editor's other half, as the pieces that both halves share see it. There is none until a sample is attached.
class ISampleMode {
public:
    /// Snaps to anything but the grid.
    virtual double SnapTime(double time, TSnapKind kind) const = 0;
    /// The formats that count frames or hertz.
    virtual TString FormatValue(TValueFormat format, double value, bool isLength) const = 0;

    /// Before the owner hears of it.
    virtual void EditEnded(TMEUpdate flags) = 0;
    /// The attached envelope, which lies over the sample, was changed as a whole.
    virtual void EnvelopeChanged() = 0;
    /// While the view moves a coarser picture will do.
    virtual void ViewMovingChanged(bool moving) = 0;
    /// The display has a new size, and the spectrum new rows.
    virtual void DisplayResized() = 0;

    /// The attached sample, which the owner keeps alive.
    virtual TWAVSample& Sample() const = 0;
    /// Editor time of a number of frames.
    virtual double FramesToTime(double frames) const = 0;
    /// Measures the sample and tells the document its length and time unit.
    virtual void RecalcState() = 0;
    /// Catches up with a sample whose data or length changed inside the caller's bracket.
    virtual void SampleChanged() = 0;
    /// The four amp envelopes, for an undo step; empty without them.
    virtual TBytes SaveAmpEnvelopes() const = 0;
    /// Inside the caller's bracket. False, with the envelopes as they were, for bytes that hold none.
    virtual bool LoadAmpEnvelopes(const TBytes& bytes) = 0;
    /// Once a snapshot of the frames is kept, before the command changes them: with `mixdown` panning, volume and
    /// separation go into the sample, so that the command works on what is heard; with `resetAllPurpose` the
    /// all-purpose envelope, whose shape belonged to the frames as they were, starts flat again.
    virtual void AfterSampleSnapshot(bool mixdown, bool resetAllPurpose) = 0;
    /// The amp envelope that the mouse edits, 0 to 3, or -1 for the waveform.
    virtual int AmpEnvelopeIndex() const = 0;
    virtual void SelectAmpEnvelope(int index) = 0;
    /// The waveform or the spectrum with the regions, over the grid and under the curves. `background` lays the
    /// brightness gradient over what lies below the waveform; a full spectrum has none. A frame that takes no input
    /// shows the waveform in a duller tone.
    virtual void PaintSample(TDIB& buffer, bool disabled, const std::function<void()>& background) = 0;
    /// The tints that lie over the selection's: the noise threshold's band.
    virtual void PaintOverSelection(TDIB& buffer) = 0;
    /// A beat is being dragged to tune the sample's tempo.
    virtual bool TuningTempo() const = 0;
    /// What lies over the markers: the regions, unless they lie under the curves with the sample.
    virtual void PaintOverMarkers(TDIB& buffer) = 0;
    /// The amp envelopes shown faintly behind the one edited, each in its colour: those not at their default shape.
    virtual std::vector<std::pair<const TCustomMEnvelope*, TARGB>> AmpEnvelopeGhosts() const = 0;

protected:
    ~ISampleMode() = default;
};

} // namespace kestrin
