#include "editor/StartUp.h"
#include "support/windows/Toolkit.h"
#include "tools/StartUp.h"

namespace kestrin {

static const TLayerInUse Editor(StartUpEditor, ShutDownEditor);
static const TLayerInUse Tools(StartUpTools, ShutDownTools);

} // namespace kestrin
