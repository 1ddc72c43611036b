#include "editor/StartUp.h"
#include "support/windows/Toolkit.h"

namespace kestrin {

static const TLayerInUse Editor(StartUpEditor, ShutDownEditor);

} // namespace kestrin
