#include "editor/core/UndoRing.h"

#include "audio/Hooks.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "base/Progress.h"

namespace kestrin {

TUndoRing::TUndoRing(IEditorSurface& surface, TEditorDocument& document, TEditorView& view,
                     const TEditorSettings& settings)
    : FSurface(surface), FDocument(document), FView(view), FSettings(settings) {
    ClearUndo();
}

void TUndoRing::SetUndoLevels(int count) {
    FUndoLevels = std::max(count, 0);
    ClearUndo();
}

void TUndoRing::ClearUndo() {
    FUndoItems.clear();
    FUndoBack = 0;
    if (FUndoLevels > 0) FUndoItems.push_front({u"Last reset", ufMarker});
}

const TString& TUndoRing::TempPath() {
    if (!FTempPath) {
        const TString folder = GetTempFolder() + u"Orvanta\\";
        FTempPath = ForceFolder(folder) ? folder : TString();
    }
    return *FTempPath;
}

bool TUndoRing::SaveUndo(TStringView name, TUndoFlags flags) {
    if (!flags.Has(ufQuiet)) FDocument.DoEvent(erBeforeChange);
    const TUndoItem* newest = GetUndoItem(0);
    if (flags == ufView && newest && newest->Flags == ufView && newest->View->Selection == FDocument.Selection())
        return true;

    ISampleMode* mode = FDocument.SampleMode();
    // Writing the frames aside and mixing the amp envelopes into them both take a while on a long sample.
    std::optional<THookedWaitCursor> busy;
    if (mode && flags.Has(ufSampleData)) busy.emplace();
    // The command works on what is heard, so the amp envelopes go into the frames first; the step keeps them as they
    // were, and the mixdown waits until the step is safe.
    const bool sampleStep = mode && flags.Has(ufSampleData);
    const bool mixdown = sampleStep && !flags.Has(ufNoMixdown);
    const auto settle = [&] {
        if (sampleStep) mode->AfterSampleSnapshot(mixdown, !flags.Has(ufKeepAllPurpose));
    };
    if (sampleStep && FSettings.NoAudioUndo &&
        int64_t{mode->Sample().Length()} * mode->Sample().BytesPerFrame() > LargeSampleBytes) {
        // The user would rather not wait for a large sample to be written, so this change gets no step of its own.
        // The steps before it stay: each keeps a whole sample, and restoring one writes the current sample into its
        // redo first, so nothing that is undone is lost. The steps that were undone describe another branch and go.
        FUndoItems.erase(FUndoItems.begin(), FUndoItems.begin() + std::exchange(FUndoBack, 0));
        settle();
        FDocument.ShowHint(u"Undo is off for large samples: this change cannot be undone.");
        return true;
    }
    TUndoItem item{TString(name), flags};
    // In sample mode the envelope shown is one of the amp envelopes, which are kept together.
    const bool ampEnvelopes =
        sampleStep || flags.Has(ufAmpEnvelopes) || (flags.Has(ufEnvelope) && FDocument.HasEnvelope());
    if (mode && ampEnvelopes) item.AmpEnvelopes = mode->SaveAmpEnvelopes();
    const bool showsAmpEnvelope =
        item.AmpEnvelopes && FDocument.HasEnvelope() && FDocument.Envelope()->Kind() == ekVolMap;
    if (flags.Has(ufEnvelope) && FDocument.HasEnvelope() && !showsAmpEnvelope) item.Envelope = CurrentEnvelope();
    if (flags.Has(ufView)) item.View = CurrentView();
    if (mode && flags.HasAny({ufSampleData, ufSampleProps})) {
        const bool withData = flags.Has(ufSampleData);
        if (withData) FDocument.ShowHint(u"Saving undo...");
        item.Sample = std::make_unique<TSampleSnapshot>();
        TString failure;
        try {
            item.Sample->Store(mode->Sample(), withData, flags.Has(ufSampleProps), withData ? TempPath() : u"");
        } catch (...) {
            failure = CurrentExceptionMessage();
            if (failure.empty()) failure = u"unknown error";
        }
        // A step that cannot be undone is not taken, and the command that asked for it does nothing: say why.
        if (!failure.empty()) {
            FDocument.ShowHint(u"Could not save undo, so " + TString(name) + u" was not done: " + failure);
            return false;
        }
        if (withData) FDocument.ShowHint(u"");
    }
    settle();

    FUndoItems.erase(FUndoItems.begin(), FUndoItems.begin() + std::exchange(FUndoBack, 0));
    FUndoItems.push_front(std::move(item));
    if (UndoCount() > FUndoLevels) FUndoItems.pop_back();
    return true;
}

const TUndoItem* TUndoRing::GetUndoItem(int back) const {
    return back >= 0 && back < UndoCount() ? &FUndoItems[back] : nullptr;
}

std::pair<TString, TString> TUndoRing::GetUndoRedoNames() const {
    const auto title = [](const TUndoItem* item) -> TString {
        if (!item || item->Flags.Has(ufMarker)) return {};
        return (item->Redo ? u"Redo " : u"Undo ") + item->Name;
    };
    const TUndoItem* next = GetUndoItem(std::max(FUndoBack - 1, 0));
    const bool canGoFurther = (FUndoBack > 0 || (next && next->Redo)) && FUndoBack < UndoCount() - 1;
    return {title(next), canGoFurther ? title(GetUndoItem(FUndoBack)) : u""};
}

void TUndoRing::UndoToggle() {
    FDocument.DoEvent(erBeforeChange);
    UndoTo(FUndoBack > 0 ? FUndoBack - 1 : 1);
}

void TUndoRing::UndoTo(int level) {
    level = Clamp(level, 0, std::max(UndoCount() - 1, 0));
    if (level == FUndoBack) return FDocument.ShowHint(u"Nothing to undo");

    TString lastStep;
    {
        const THookedWaitCursor busy;
        const TEditScope edit(FDocument, MEUpdate_All, true);
        const int steps = std::abs(level - FUndoBack);
        for (int step = 0; step < steps; ++step) {
            const bool back = level > FUndoBack;
            TUndoItem& item = FUndoItems[back ? FUndoBack : FUndoBack - 1];
            ReportProgressText(FDocument.Sender(), u"Restoring " + item.Name + u"...", step, steps - 1);
            if (!Restore(item)) {
                lastStep = u"Could not restore " + item.Name;
                break;
            }
            FUndoBack += back ? 1 : -1;
            lastStep = (item.Redo ? u"Undone " : u"Redone ") + item.Name;
        }
    }
    FDocument.ShowHint(u"^^Level " + GetUndoLevelText() + u"^" + lastStep);
}

bool TUndoRing::RenderUndoLevel(int level, TWAVSample& target) const {
    const ISampleMode* mode = FDocument.SampleMode();
    if (!mode) return false;
    target.Assign(mode->Sample(), TSampleParts::FromBits(0x3FF));
    level = Clamp(level, 0, std::max(UndoCount() - 1, 0));
    // The steps between, as undoing or redoing would take them, each one read into the copy.
    const int steps = std::abs(level - FUndoBack);
    for (int step = 0, back = FUndoBack; step < steps; ++step) {
        const bool undo = level > back;
        const TUndoItem& item = FUndoItems[undo ? back : back - 1];
        ReportProgressText(FDocument.Sender(), u"Restoring " + item.Name + u"...", step, steps - 1);
        if (item.Sample && !item.Sample->RestoreTo(target, item.Redo)) return false;
        back += undo ? 1 : -1;
    }
    return true;
}

TUndoItem::TView TUndoRing::CurrentView() const {
    const ISampleMode* mode = FDocument.SampleMode();
    return {FDocument.Selection(),
            {FSurface.Scroller(axTime).Target(), FSurface.Scroller(axLevel).Target()},
            mode ? mode->AmpEnvelopeIndex() : -1};
}

TBytes TUndoRing::CurrentEnvelope() const {
    TMemoryStream stream;
    FDocument.Envelope()->SaveToStream(stream);
    return std::move(stream.Bytes());
}

bool TUndoRing::Restore(TUndoItem& item) {
    // First, since a sample that cannot be read back leaves everything as it was.
    if (ISampleMode* mode = FDocument.SampleMode(); mode && item.Sample) {
        const TEditScope edit(FDocument, MEUpdate_All);
        if (!item.Sample->Swap(mode->Sample(), item.Redo)) return false;
        mode->SampleChanged();
    }
    // Before the envelope, because the reload zooms out.
    const auto view = item.View ? std::exchange(item.View, CurrentView()) : std::nullopt;

    if (ISampleMode* mode = FDocument.SampleMode(); mode && item.AmpEnvelopes) {
        TBytes current = mode->SaveAmpEnvelopes();
        const TEditScope edit(FDocument, MEUpdate_Points, true);
        if (mode->LoadAmpEnvelopes(*item.AmpEnvelopes)) item.AmpEnvelopes = std::move(current);
    }
    if (item.Envelope && FDocument.HasEnvelope()) {
        TMemoryStream stored(std::exchange(*item.Envelope, CurrentEnvelope()));
        const TEditScope edit(FDocument, MEUpdate_All);
        FDocument.Envelope()->LoadFromStream(stored);
        OnReload();
    }

    if (view) {
        // The envelope first, since its level axis is another than the waveform's.
        if (ISampleMode* mode = FDocument.SampleMode()) mode->SelectAmpEnvelope(view->AmpEnvelope);
        FView.SetSelection(view->Selection.Start, view->Selection.End);
        for (const TAxis axis : {axTime, axLevel}) FView.JumpTo(axis, view->Ranges[axis]);
    }
    item.Redo = !item.Redo;
    return true;
}

} // namespace kestrin
