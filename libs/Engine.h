#pragma once

// The plain entries of an engine: a library that processes audio by itself, without a plug-in format of its own. The
// bridge's loader runs one as a plug-in of kind 0, and so does anything else that wants to. One engine object serves
// one thread at a time; no entry lets an exception out, and once made, none allocates while it processes.
//
// Audio is one buffer of floats a channel, `EngineInfo(eiInputs)` buffers in and `EngineInfo(eiOutputs)` out, of any
// number of frames. Output lags input by exactly `EngineInfo(eiLatency)` frames.

#include "Export.h"

#include <cstdint>

enum TEngineInfo : int32_t {
    eiParameterCount = 0,
    eiLatency = 1,
    eiInputs = 2,
    eiOutputs = 3,
};

/// Null when the engine cannot run at that rate.
KESTRIN_EXPORT void* EngineCreate(int32_t sampleRate, int32_t maxBlockSize);
KESTRIN_EXPORT void EngineDestroy(void* engine);
/// One of `TEngineInfo`; 0 for anything else.
KESTRIN_EXPORT int32_t EngineInfo(void* engine, int32_t what);
/// Parameters run from 0 to 1; values outside are clamped, indices outside ignored.
KESTRIN_EXPORT void EngineSetParameter(void* engine, int32_t index, float value);
KESTRIN_EXPORT float EngineGetParameter(void* engine, int32_t index);
/// Forgets the audio that it holds, and nothing that it learnt.
KESTRIN_EXPORT void EngineReset(void* engine);
/// The engine's own operations, with the meanings that it gives them; 0 for an opcode that it does not know.
KESTRIN_EXPORT int64_t EngineDispatch(void* engine, int32_t opcode, int32_t index, int64_t value, void* data);
KESTRIN_EXPORT void EngineProcess(void* engine, const float* const* inputs, float* const* outputs, int32_t frames);
