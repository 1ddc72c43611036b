#pragma once

#include "Export.h"

#include <cstdint>

/// Hands over the stretch library: a counted reference to its module, which the caller frees, and its context object.
/// Answers non-zero when the module was loaded fresh by this call, 0 when it was loaded already or cannot be loaded
/// (the handle is then null).
KESTRIN_EXPORT int32_t LoadSharedElastiqueDll(void** module, void** context);
