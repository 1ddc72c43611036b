#pragma once

namespace kestrin {

/// Finds the shared folders and binds the system's optional functions, the vector library and the services library.
/// The calling thread becomes the main thread. False when a library or one of its entries is missing, after the user
/// was told which, once for each library; call `ShutDownBase` then too.
bool StartUpBase();

/// Undoes all that, leaving no thread, timer or window class behind.
void ShutDownBase();

} // namespace kestrin
