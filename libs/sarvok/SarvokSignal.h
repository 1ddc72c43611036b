#pragma once

#include "sarvok/SarvokCore.h"

#define SARVOK_SIGNAL_ENTRIES(X)
