#include "support/windows/Toolkit.h"
