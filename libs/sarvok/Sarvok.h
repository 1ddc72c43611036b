#pragma once

// Sarvok_x64.dll: arithmetic on buffers and images.

#include "sarvok/SarvokCore.h"
#include "sarvok/SarvokImage.h"
#include "sarvok/SarvokSignal.h"

/// Applies X to the name of every entry of the vector table.
#define SARVOK_ENTRIES(X) SARVOK_CORE_ENTRIES(X) SARVOK_SIGNAL_ENTRIES(X) SARVOK_IMAGE_ENTRIES(X)
