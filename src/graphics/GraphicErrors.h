#pragma once

#include "forms/drawing/Graphic.h"

namespace kestrin {

/// The system cannot make a bitmap of that size.
class EOutOfResources : public EError {
    using EError::EError;
};

[[noreturn]] inline void ThrowInvalidDIB() {
    throw EInvalidGraphic(u"DIB is invalid");
}

[[noreturn]] inline void ThrowDIBCannotBeMade() {
    throw EOutOfResources(u"DIB cannot be made");
}

} // namespace kestrin
