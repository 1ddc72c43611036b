#include "forms/Persistent.h"

namespace kestrin {

void TPersistent::Assign(TPersistent* source) {
    if (!source) throw EConvertError(u"There is nothing to assign");
    source->AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent&) {
    throw EConvertError(u"An object of this kind cannot be assigned to the other");
}

} // namespace kestrin
