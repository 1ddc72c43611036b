#include "base/Object.h"

#include "base/Errors.h"

namespace kestrin {

void TWeakLink::Watch(const TObject* object) {
    if (object == FObject) return;
    if (FObject) {
        TWeakLink** link = &FObject->FWatchers;
        while (*link != this) link = &(*link)->FNext;
        *link = FNext;
    }
    FObject = object;
    FNext = object ? std::exchange(object->FWatchers, this) : nullptr;
}

TObject::~TObject() {
    ClearWatchers();
}

void TObject::Free() {
    if (std::exchange(FBeingFreed, true)) return;
    Guarded([this] { BeforeDestruction(); });
    ClearWatchers();
    delete this;
}

void TObject::ClearWatchers() {
    while (TWeakLink* link = FWatchers) {
        FWatchers = std::exchange(link->FNext, nullptr);
        link->FObject = nullptr;
    }
}

} // namespace kestrin
