#include "editor/commands/SampleProcessCommands.h"

namespace kestrin {

// Outside Windows there is no system editor to open a script in.

TString ScriptEditorPath() {
    return {};
}

bool EditScript(const TString&) {
    return false;
}

} // namespace kestrin
