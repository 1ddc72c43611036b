// A .znv file is offered to every kind of envelope, and the one that takes it is played and edited.

#include "envelope/MEnvelope.h"
#include "envelope/MLFO.h"
#include "support/Envelopes.h"

namespace kestrin {

static void Exercise(TCustomMEnvelope& envelope, TByteView file) {
    TViewStream stream(file);
    if (!envelope.LoadFromStream(stream)) return;

    TMEnvPlayState state;
    envelope.SeekPlayState(state, 3);
    state.ArpPos = state.ArpTarget = 0;
    state.ArpCount = 2;
    for (const double step : {0.0, 0.1, 1.0, 1000.0}) envelope.AdvancePlayState(state, step);
    envelope.ReleasePlayState(state);
    envelope.AdvancePlayState(state, 1000);

    float curve[64];
    envelope.RenderSingles(curve, 0.05);
    envelope.AddPointAt(0.5);
    envelope.Decimate(0.01, -1, 0);
    envelope.LoopWhole();
    envelope.GetValueAt(0.3);
}

} // namespace kestrin

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrin;
    Exercise(*Make<TMMap>(), {data, size});
    Exercise(*Make<TMEnvelope>(), {data, size});
    Exercise(*Make<TMLFO>(), {data, size});
    return 0;
}
