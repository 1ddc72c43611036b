/*
 * Turns the exception in flight into text and logs it.
 */
#include "base/Errors.h"

namespace kestrin {

TString CurrentExceptionMessage() {
    try {
        // Rethrows to learn the type, so it needs an active exception: without one the program
        // terminates.
        throw;
    } catch (const std::bad_alloc&) {
        return u"Out of memory";
    } catch (const std::exception& error) {
        return FromUTF8(error.what());
    } catch (...) {
        return u"Unknown exception";
    }
}

void LogCurrentException() noexcept {
    try {
        // Building the message can itself throw.
        DebugOutput(u"EXCEPTION: " + CurrentExceptionMessage());
    } catch (...) {
        DebugOutput(u"EXCEPTION");
    }
}

} // namespace kestrin
