/*
 * Hides the step at the two ends of a rewritten range. An edit calls ClickFreeEdit with cfKeep
 * before the change, when Keep copies both edges into FClickFreeCopy, and afterwards with
 * cfCrossfade or cfWriteBack, which lay that copy over the new audio. The copy holds the left edge
 * in its first half and the right edge in its second, so half its length tells the later stage how
 * long an edge is. Crossfade frees the copy, while WriteBack leaves it in place.
 */
#include "editor/commands/ClickFree.h"

namespace kestrin {

namespace {

constexpr TFadeShape EdgeFade{TFadeKind::RaisedCosine};

// Flags are bit positions, not masks: in 1537 = 1 + 512 + 1024 the stage is 1, cfKeep, and bits 9
// and 10 ask for both edges.
bool Has(int flags, TClickFreeFlag flag) {
    return (flags >> flag) & 1;
}

void FadeRange(TWAVSample& sample, int start, int end, float from, float to) {
    if (start <= end) sample.Fade(start, end, from, to, EdgeFade);
}

/// Puts `count` frames of `source` from `sourcePos` into `target` at `pos`.
void PutFrames(TWAVSample& source, int sourcePos, int count, TWAVSample& target, int pos, TPasteMode mode) {
    if (count <= 0) return;
    TWAVSample part(source, false);
    part.SetFormat(source.Channels(), source.Format());
    part.SetLength(count);
    // The part has the source's format by now, so the bytes fit frame for frame. The source must
    // hold `count` frames from `sourcePos` on.
    std::memcpy(part.GetFramePtr(0), source.GetFramePtr(sourcePos), size_t(count) * source.BytesPerFrame());
    // The end is inclusive: 100 frames at 50 cover 50 to 149.
    int start = pos, end = pos + count - 1;
    target.PasteSampleAt(part, 0, start, end, mode, false);
}

} // namespace

void TClickFree::ClickFreeEdit(int flags, TWAVSample& sample, int start, int end) {
    if (!FClickFree) return;
    if (!FClickFreeCopy) FClickFreeCopy = std::make_unique<TWAVSample>();
    // The borders are judged by the sample's length at this call, so an edit that changes the
    // length can make the two stages judge differently.
    if (Has(flags, cfClipAtBorders)) {
        if (start < 1) flags &= ~(1 << cfLeftEdge);
        if (end >= sample.Length() - 1) flags &= ~(1 << cfRightEdge);
    }
    // Stage 0 is cfCrossfade, so flags that name no stage crossfade; 3 to 7 do nothing.
    switch (flags & ClickFreeStageMask) {
    case cfKeep: return Keep(flags, sample, start, end);
    case cfWriteBack: return WriteBack(flags, sample, start, end);
    case cfCrossfade: return Crossfade(flags, sample, start, end);
    default: return;
    }
}

void TClickFree::Keep(int flags, TWAVSample& sample, int start, int end) {
    TWAVSample& copy = *FClickFreeCopy;
    copy.Reset();
    copy.SetFormat(sample.Channels(), sample.Format());
    copy.Assign(sample, TSampleParts(TSamplePart::Rates));
    int edge = Round(sample.MsToFrames(EdgeMs));
    // The range counts as passed in, before the clamping below: 10 to 59 limits an edge of 1000
    // frames to 50. The lower bound keeps one frame for an empty range.
    if (Has(flags, cfAtMostRange)) edge = std::max(1, std::min(edge, end - start + 1));
    start = Clamp(start, 0, std::max(sample.Length() - 1, 0));
    end = Clamp(end, start, std::max(sample.Length() - 1, 0));
    if (sample.IsEmpty()) return;
    copy.SetLength(2 * edge);
    const auto take = [&](int from, int to) {
        for (int frame = 0; frame < edge; ++frame) {
            const int source = from + frame;
            // Frames past the sample's end are kept as silence, so both halves of the copy are
            // filled even when the sample is short.
            for (int channel = 0; channel < sample.Channels(); ++channel)
                copy.SetValue(to + frame, channel, source < sample.Length() ? sample.GetValue(source, channel) : 0);
        }
    };
    take(start, 0);
    take(std::max(0, end - edge + 1), edge);
    if (!Has(flags, cfFade)) return;
    if (Has(flags, cfLeftEdge)) FadeRange(sample, start, std::min(start + edge - 1, end), 0, 1);
    if (Has(flags, cfRightEdge)) FadeRange(sample, std::max(end - edge + 1, start), end, 1, 0);
    sample.DataChanged();
}

void TClickFree::WriteBack(int flags, TWAVSample& sample, int start, int end) {
    TWAVSample& copy = *FClickFreeCopy;
    const int edge = copy.Length() / 2;
    if (edge > 0) {
        // Near the sample's end the edge is cut to what fits: start 950 of 1000 frames with an
        // edge of 100 writes 50.
        if (const int h = std::min(edge, sample.Length() - start); Has(flags, cfLeftEdge) && h > 0 && start >= 0)
            PutFrames(copy, 0, h, sample, start, TPasteMode::Replace);
        if (const int m = std::min(edge, end + 1); Has(flags, cfRightEdge) && m > 0 && end < sample.Length())
            PutFrames(copy, copy.Length() - m, m, sample, end - m + 1, TPasteMode::Replace);
    }
    sample.DataChanged();
}

void TClickFree::Crossfade(int flags, TWAVSample& sample, int start, int end) {
    TWAVSample& copy = *FClickFreeCopy;
    const int edge = copy.Length() / 2;
    if (edge > 0 && !sample.IsEmpty()) {
        const int h = std::min(edge, sample.Length() - start);
        if (h > 0 && start >= 0 && Has(flags, cfLeftEdge)) {
            // The old audio fades out in the copy and is then mixed over the new, which fades in
            // over the same frames when cfFade is set.
            FadeRange(copy, 0, h - 1, 1, 0);
            if (Has(flags, cfFade)) FadeRange(sample, start, start + h - 1, 0, 1);
            PutFrames(copy, 0, h, sample, start, TPasteMode::Mix);
        } else if (h > 0 && Has(flags, cfFadeBorders) && start <= 0) {
            // At the border there is no earlier audio to blend with, so the new audio rises from
            // silence instead.
            FadeRange(sample, std::max(start, 0), std::max(start, 0) + h - 1, 0, 1);
        }
        const int m = std::min(edge, end + 1);
        if (m > 0 && end < sample.Length() && Has(flags, cfRightEdge)) {
            FadeRange(copy, copy.Length() - m, copy.Length() - 1, 0, 1);
            if (Has(flags, cfFade)) FadeRange(sample, end - m + 1, end, 1, 0);
            PutFrames(copy, copy.Length() - m, m, sample, end - m + 1, TPasteMode::Mix);
        } else if (m > 0 && Has(flags, cfFadeBorders) && end >= sample.Length() - 1) {
            const int last = sample.Length() - 1;
            FadeRange(sample, std::max(0, last - m + 1), last, 1, 0);
        }
    }
    sample.DataChanged();
    FClickFreeCopy.reset();
}

} // namespace kestrin
