/*
 * Wraps a layer's two functions in a GoogleTest environment, which GoogleTest owns and deletes.
 * Environments are torn down in reverse order, so the lowest layer goes last.
 */
#include "support/Test.h"

namespace kestrin {

TLayerInUse::TLayerInUse(void (*startUp)(), void (*shutDown)()) {
    struct TLayer : testing::Environment {
        TLayer(void (*startUp)(), void (*shutDown)()) : StartUp(startUp), ShutDown(shutDown) {}
        void SetUp() override { StartUp(); }
        void TearDown() override { ShutDown(); }
        void (*StartUp)();
        void (*ShutDown)();
    };
    testing::AddGlobalTestEnvironment(new TLayer(startUp, shutDown));
}

} // namespace kestrin
