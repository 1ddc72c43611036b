#include "support/Base.h"

namespace kestrin {

void FailOnCrash() {} // The sanitizers see to that.

} // namespace kestrin
