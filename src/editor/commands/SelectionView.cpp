#include "editor/commands/SelectionView.h"

namespace kestrin {

void ShowSelectionHint(TEditorState& editor, const TSampleEditor& mode) {
    const TSelection selection = editor.Document.Selection();
    if (!selection.Exists()) return;
    const TAxisTexts& texts = editor.Texts;
    const TString range =
        texts.FormatValue(axTime, selection.Start) + u" to " + texts.FormatValue(axTime, selection.End);
    double length = selection.End - selection.Start;
    // Counted in frames, a selection is as long as the frames that it holds.
    if (editor.Grids[axTime].Value == vfFrames)
        length = mode.FramesToTime(std::max(1.0, std::nearbyint(mode.TimeToFrames(selection.End)) -
                                                     std::nearbyint(mode.TimeToFrames(selection.Start))));
    editor.Document.ShowHint(u"^^" + texts.FormatValue(axTime, length, true) + u"^" + range);
}

void ScrollToSelection(TEditorState& editor, bool force) {
    const TSelection selection = editor.Document.Selection();
    IAxisScroller& scroller = editor.Surface.Scroller(axTime);
    if (!selection.Exists()) return;
    if (!force && (editor.Pointer.Dragging || scroller.HasMouse())) return;
    // The view as the scroller holds it: between the display's margins, where the selection must come to lie.
    const double start = scroller.Target().Start, width = scroller.Target().Length;
    std::optional<double> to;
    if (selection.Start < start) to = selection.Start;
    if (start + width < selection.End) {
        to = selection.End - width;
        if (selection.Start >= *to) to = selection.Start;
    }
    if (to) scroller.ScrollTo(*to);
}

} // namespace kestrin
