#pragma once

#include "base/Text.h"

#include <stdexcept>

namespace kestrin {

/// The root of our exceptions. `what()` is the message in UTF-8.
class EError : public std::runtime_error {
public:
    explicit EError(TStringView message) : std::runtime_error(ToUTF8(message)) {}
    TString Message() const { return FromUTF8(what()); }
};

/// A stream or a file could not be opened, read or written.
class EStreamError : public EError {
    using EError::EError;
};

class EStringListError : public EError {
    using EError::EError;
};

/// Writes one line to the debugger's output. Any thread.
void DebugOutput(TStringView line) noexcept;

/// Inside a catch block: the message of the exception in flight.
TString CurrentExceptionMessage();

/// Inside a catch block: writes the exception in flight to the debugger's output.
void LogCurrentException() noexcept;

/// Runs a function where no exception may pass: host slots, window procedures, thread entries, library entries.
/// False when it threw.
template <class TFunction>
bool Guarded(TFunction&& function) noexcept {
    try {
        function();
        return true;
    } catch (...) {
        LogCurrentException();
        return false;
    }
}

/// The function's result, or `fallback` when it threw.
template <class TResult, class TFunction>
TResult GuardedOr(TResult fallback, TFunction&& function) noexcept {
    Guarded([&] { fallback = function(); });
    return fallback;
}

} // namespace kestrin
