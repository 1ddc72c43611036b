#pragma once

namespace kestrin {

/// Creates the application, screen and clipboard objects. Call it on the main thread, after `StartUpBase`.
void StartUpForms();

/// Frees them with all that the application owns, and leaves no window or window class behind.
void ShutDownForms();

} // namespace kestrin
