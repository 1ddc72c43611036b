#include "editor/core/UndoRing.h"

#include "base/Progress.h"

namespace kestrin {

TUndoRing::TUndoRing(IEditorSurface& surface, TEditorDocument& document, TEditorView& view)
    : FSurface(surface), FDocument(document), FView(view) {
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

void TUndoRing::SaveUndo(TStringView name, TUndoFlags flags) {
    if (!flags.Has(ufQuiet)) FDocument.DoEvent(erBeforeChange);
    const TUndoItem* newest = GetUndoItem(0);
    if (flags == ufView && newest && newest->Flags == ufView && newest->View->Selection == FDocument.Selection())
        return;

    TUndoItem item{TString(name), flags};
    if (flags.Has(ufEnvelope) && FDocument.HasEnvelope()) item.Envelope = CurrentEnvelope();
    if (flags.Has(ufView)) item.View = CurrentView();

    FUndoItems.erase(FUndoItems.begin(), FUndoItems.begin() + std::exchange(FUndoBack, 0));
    FUndoItems.push_front(std::move(item));
    if (UndoCount() > FUndoLevels) FUndoItems.pop_back();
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
        const TEditScope edit(FDocument, MEUpdate_All, true);
        const int steps = std::abs(level - FUndoBack);
        for (int step = 0; step < steps; ++step) {
            TUndoItem& item = FUndoItems[level > FUndoBack ? FUndoBack++ : --FUndoBack];
            ReportProgressText(FDocument.Sender(), u"Restoring " + item.Name + u"...", step, steps - 1);
            Restore(item);
            lastStep = (item.Redo ? u"Undone " : u"Redone ") + item.Name;
        }
    }
    FDocument.ShowHint(u"^^Level " + GetUndoLevelText() + u"^" + lastStep);
}

TUndoItem::TView TUndoRing::CurrentView() const {
    return {FDocument.Selection(), {FSurface.Scroller(axTime).Target(), FSurface.Scroller(axLevel).Target()}};
}

TBytes TUndoRing::CurrentEnvelope() const {
    TMemoryStream stream;
    FDocument.Envelope()->SaveToStream(stream);
    return std::move(stream.Bytes());
}

void TUndoRing::Restore(TUndoItem& item) {
    // First, because the reload zooms out.
    const auto view = item.View ? std::exchange(item.View, CurrentView()) : std::nullopt;

    if (item.Envelope && FDocument.HasEnvelope()) {
        TMemoryStream stored(std::exchange(*item.Envelope, CurrentEnvelope()));
        const TEditScope edit(FDocument, MEUpdate_All);
        FDocument.Envelope()->LoadFromStream(stored);
        OnReload();
    }
    if (view) {
        FView.SetSelection(view->Selection.Start, view->Selection.End);
        for (const TAxis axis : {axTime, axLevel}) FView.JumpTo(axis, view->Ranges[axis]);
    }
    item.Redo = !item.Redo;
}

} // namespace kestrin
