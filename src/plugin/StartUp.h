#pragma once

namespace kestrin {

// The layers run for as long as any instance lives. Nothing is left to do when the host unloads the library, where
// the loader's lock would forbid waiting for a thread.

/// The first call starts every layer, lowest first. False, with nothing left running, when one cannot start.
bool AcquireLayers() noexcept;

/// Once for each `AcquireLayers` that succeeded. The last call shuts the layers down, highest first.
void ReleaseLayers() noexcept;

} // namespace kestrin
