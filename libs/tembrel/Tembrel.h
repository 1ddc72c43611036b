#pragma once

// Tembrel_x64.dll: the services that all plug-ins of a process share.

#include "tembrel/TembrelFonts.h"
#include "tembrel/TembrelThreads.h"
#include "tembrel/TembrelTimer.h"
