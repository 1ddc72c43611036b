#pragma once

namespace kestrin {

/// Starts the base layer with the staged libraries, or ends the program. Test programs have this done for them; a fuzz
/// target or a harness calls it first.
void StartUpStagedBase();

/// Makes a crash or a failed assertion end the program with a message instead of a dialog.
void FailOnCrash();

} // namespace kestrin
