#pragma once

namespace kestrin {

/// Lets the resampler reach the stretch library. The library itself is loaded when the stretch code first needs it.
void StartUpAnalysis();

/// Lets the library go. Call it once no stretch, detection or resampler of the library is running.
void ShutDownAnalysis();

} // namespace kestrin
