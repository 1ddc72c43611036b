#pragma once

#include "base/Errors.h"
#include "base/Object.h"

namespace kestrin {

/// An object cannot take the contents of another.
class EConvertError : public EError {
    using EError::EError;
};

/// An object whose contents can be copied from objects of other classes. Portable.
class TPersistent : public TObject {
public:
    /// Takes over the contents of `source`. An override handles the classes it knows and leaves the rest to
    /// this one, which asks the source instead.
    virtual void Assign(TPersistent* source);

    /// Gives the contents to a destination that did not know this class. Throws `EConvertError` here.
    virtual void AssignTo(TPersistent& dest);
};

} // namespace kestrin
