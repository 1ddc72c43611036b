// The system's common dialogs, reached without importing their library.
#pragma once

namespace kestrin {

/// Calls one of the library's dialog functions, such as "GetOpenFileNameW", with its record, and answers what it
/// answers. The library is loaded from the system's folder for the call alone: importing it would load it with the
/// plug-in into every host, and some systems keep a handle from each such load. False when it cannot be had.
bool RunCommonDialog(const char* function, void* record);

} // namespace kestrin
