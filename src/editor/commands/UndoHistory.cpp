/*
 * Turns the undo ring into menu items. The history submenu is cleared and built anew on each call,
 * from the highest level down to 0, so it holds nothing between openings. The undo items are only
 * renamed and switched, by the two names that the ring gives.
 */
#include "editor/commands/UndoHistory.h"

#include <ctime>

namespace kestrin {
namespace {

/// "14:05:09"
TString TimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    const std::tm* local = std::localtime(&seconds);
    // A time that cannot be converted gives an empty text, and the step still gets its item.
    if (!local) return {};
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", local);
    return FromUTF8(text);
}

TString WithCapital(TString text) {
    if (!text.empty() && text[0] >= u'a' && text[0] <= u'z') text[0] = char16_t(text[0] - u'a' + u'A');
    return text;
}

} // namespace

void FillUndoHistory(TMenuItem& submenu, const TUndoRing& undo, TNotifyEvent click, bool titled) {
    submenu.Clear();
    if (titled) submenu.Add(u"-Undo history");
    for (int back = undo.UndoCount() - 1; back >= 0; --back) {
        const TUndoItem* step = undo.GetUndoItem(back);
        // A level with no step or no flags gets no item. The others keep their own level as Tag,
        // so with level 1 skipped the tags run 2, 0.
        if (!step || step->Flags.Bits() == 0) continue;
        const TString caption = WithCapital(step->Name);
        TMenuItem* item = submenu.Add(caption, click);
        item->Tag = back;
        item->SetHint(u"|^^" + TimeText(step->Time) + u"^" + caption);
        item->SetDefault(back == undo.UndoBack());
    }
    // The title alone counts 1, and no title 0, so equality means that the loop added no step.
    if (submenu.Count() == int(titled)) submenu.Add(u"Nothing to undo")->SetEnabled(false);
}

void UpdateUndoItems(const TUndoRing& undo, TMenuItem* undoItem, TMenuItem* backItem) {
    const auto [undoName, backName] = undo.GetUndoRedoNames();
    if (undoItem) {
        undoItem->SetCaption(undoName.empty() ? TString(u"&Undo") : u"&" + undoName);
        undoItem->SetEnabled(!undoName.empty());
    }
    if (backItem) {
        backItem->SetCaption(u"&" + backName);
        backItem->SetVisible(!backName.empty());
    }
}

} // namespace kestrin
