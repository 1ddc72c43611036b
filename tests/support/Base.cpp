/*
 * Points the shared-library folder at the stage before the base layer starts, and turns a failed
 * start into a message and a failing exit.
 */
#include "support/Base.h"

#include "base/SharedLibrary.h"
#include "base/StartUp.h"
#include "support/Folders.h"

#include <cstdio>
#include <cstdlib>

namespace kestrin {

void StartUpStagedBase() {
    FailOnCrash();
    SharedFolders().SharedDLLs = StageFolder();
    if (StartUpBase()) return;
    std::fputs("A staged library, or one of its entries, is missing.\n", stderr);
    std::exit(EXIT_FAILURE);
}

} // namespace kestrin
