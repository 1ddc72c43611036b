#pragma once

#include "base/Stream.h"
#include "editor/core/SampleUndo.h"
#include "editor/core/View.h"

#include <chrono>
#include <deque>

namespace kestrin {

enum TUndoFlag {
    ufEnvelope = 0,
    ufSampleData = 1,  ///< The frames, in a temporary file.
    ufSampleProps = 2, ///< Names, texts, loop, regions, tempo, tuning and flags.
    ufView = 3,        ///< With the selection.
    ufAmpEnvelopes = 4,
    ufQuiet = 12,          ///< The owner is not told that a change is coming.
    ufNoMixdown = 13,      ///< A sample step leaves the amp envelopes out of the sample.
    ufKeepAllPurpose = 14, ///< A sample step keeps the all-purpose amp envelope as it is.
    ufMarker = 15,         ///< Never offered as a step.
};
using TUndoFlags = TFlags<TUndoFlag>;

/// One step of the history. Restoring it swaps what it holds with the editor's state, so it then holds the redo.
struct TUndoItem {
    struct TView {
        TSelection Selection;
        std::array<IAxisScroller::TSpan, 2> Ranges;
        int AmpEnvelope = -1; ///< In sample mode, the one edited, or -1 for the waveform.
    };

    TString Name; ///< In lower case, as in "Undo move point".
    TUndoFlags Flags;
    std::chrono::system_clock::time_point Time = std::chrono::system_clock::now();
    bool Redo = false;
    std::optional<TBytes> Envelope;
    std::optional<TBytes> AmpEnvelopes; ///< All four, in sample mode.
    std::optional<TView> View;
    std::unique_ptr<TSampleSnapshot> Sample;
};

/// The editor's history. When it is full the oldest step makes room; the oldest of all only names the state that the
/// history starts from.
class TUndoRing {
public:
    /// Has the editor catch up with an envelope that was read back, and close the innermost edit bracket.
    TDelegate<void()> OnReload;

    /// A sample step with `NoAudioUndo` set and more than this many bytes of frames starts the history anew instead.
    static constexpr int64_t LargeSampleBytes = 16777216;

    TUndoRing(IEditorSurface& surface, TEditorDocument& document, TEditorView& view, const TEditorSettings& settings);

    void SetUndoLevels(int count);
    void ClearUndo();

    /// Call these before the change, outside its bracket. They drop the steps that are undone. False when the
    /// sample could not be kept aside: the command must then leave the sample alone.
    bool SaveUndo(TStringView name, TUndoFlags flags);
    bool SaveEnvelopeUndo(TStringView name, TUndoFlags flags = {}) {
        return SaveUndo(name, flags | TUndoFlags{ufEnvelope, ufView});
    }
    /// The sample's frames and properties with the selection and view.
    bool SaveSampleUndo(TStringView name, TUndoFlags flags = {}) {
        return SaveUndo(name, flags | TUndoFlags{ufSampleData, ufSampleProps, ufView});
    }
    /// Where sample steps keep their frames; empty keeps them in memory. The editor's own folder by default.
    void SetTempPath(TStringView folder) { FTempPath = folder; }
    const TString& TempPath();

    int UndoCount() const { return int(FUndoItems.size()); }
    /// The number of steps that are undone.
    int UndoBack() const { return FUndoBack; }
    /// 0 is the newest; null beyond the oldest.
    const TUndoItem* GetUndoItem(int back) const;
    /// "2/3"
    TString GetUndoLevelText() const { return IntToStr(FUndoBack + 1) + u"/" + IntToStr(UndoCount()); }
    /// What `UndoToggle` and `UndoBackwards` would do, as in "Redo reset"; empty for nothing, or nothing different.
    std::pair<TString, TString> GetUndoRedoNames() const;

    /// Builds in `target` the sample as it was with that many steps undone, leaving the editor as it is. False when a
    /// step cannot be read back.
    bool RenderUndoLevel(int level, TWAVSample& target) const;
    /// Undoes or redoes until that many steps are undone, and says so in a hint.
    void UndoTo(int level);
    /// Undoes the newest step, or redoes one when any is undone.
    void UndoToggle();
    void UndoBackwards() { UndoTo(FUndoBack + 1); }

private:
    TUndoItem::TView CurrentView() const;
    TBytes CurrentEnvelope() const;
    bool Restore(TUndoItem& item);

    IEditorSurface& FSurface;
    TEditorDocument& FDocument;
    TEditorView& FView;
    const TEditorSettings& FSettings;
    std::deque<TUndoItem> FUndoItems; ///< The newest first.
    int FUndoLevels = 20;
    std::optional<TString> FTempPath;
    int FUndoBack = 0;
};

} // namespace kestrin
