#include "forms/Building.h"

namespace kestrin {
namespace {

void MarkLoading(TComponent& component) {
    component.BeginLoading();
    for (TComponent* owned : component.Components()) MarkLoading(*owned);
}

void FinishLoading(TComponent& component) {
    // By index: `Loaded` may create components, which then need it too.
    for (size_t i = 0; i < component.Components().size(); ++i) FinishLoading(*component.Components()[i]);
    if (component.IsLoading()) component.Loaded();
}

} // namespace

void LoadComponent(TComponent& root, const TDelegate<void()>& build) {
    MarkLoading(root);
    build();
    if (!root.Owner() || !root.Owner()->IsLoading()) FinishLoading(root);
}

} // namespace kestrin
