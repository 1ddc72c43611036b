/*
 * Registers the editor's glyph cursors at start-up and, at shutdown, gives back what its windows
 * share: the menu module, the cursors, the recent files and the clipboard. One table drives both
 * loops, so a cursor added there is also removed.
 */
#include "editor/StartUp.h"

#include "editor/commands/EnvelopeCommands.h"
#include "editor/mouse/EnvelopeMouse.h"
#include "editor/windows/SynthRes.h"
#include "forms/application/Screen.h"
#include "graphics/cursors/windows/QuickCursors.h"
#include "graphics/text/Glyphs.h"

namespace kestrin {

namespace {

constexpr std::pair<TCursor, TCursorChar> EditorCursors[] = {
    {crEditorFree, ccFreeSpace}, {crEditorDraw, ccPencil}, {crEditorPoint, ccPoint}, {crEditorTension, ccTension}};

} // namespace

void StartUpEditor() {
    for (const auto& [index, glyph] : EditorCursors) CreateFontCursor(glyph, index);
}

void ShutDownEditor() {
    FreeSynthResModule();
    for (const auto& [index, glyph] : EditorCursors) Screen().SetCursors(index, nullptr);
    MRUFiles().clear();
    StateClipboard().Clear();
}

} // namespace kestrin
