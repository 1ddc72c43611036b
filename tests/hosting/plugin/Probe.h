#pragma once

// What the test plug-in saw of its host, read by the tests through the module's exported KestrinTestProbe.

#include "tembrel/VST3Interfaces.h"

#include <cstdint>

struct TTestProbe {
    int32_t Blocks = 0;
    int32_t LastFrames = 0;
    int32_t Events = 0;
    kestrin::vst3::Event FirstEvent{};
    kestrin::vst3::ProcessContext Context{};
    int32_t InputChanges = 0;
    uint32_t ChangedId = 0;
    int32_t ChangedOffset = 0;
    double ChangedValue = 0;
    uint64_t InputSilence = 0;
    int32_t Initialized = 0;
    int32_t Terminated = 0;
    int32_t ComponentStates = 0; ///< setState calls of the component.
    int32_t ControllerComponentStates = 0;
    int32_t ControllerStates = 0;
    int32_t Connected = 0;
    float ContentScale = 0;
    float Wheel = 0;
    int32_t Key = 0, KeyCode = 0, Modifiers = 0;
    uint32_t LatencyIn = 0, LatencyOut = 0;
    int32_t UnitProgramData = -1;
    double ParamSet[4] = {};
    int32_t Attached = 0;
    kestrin::vst3::FUnknown* Host = nullptr;
    int32_t ProcessSetups = 0;
    kestrin::vst3::ProcessSetup LastSetup{};
    int32_t ActiveChanges = 0;
    int32_t InProcess = 0; ///< 1 while process runs.
};

using TGetProbe = TTestProbe* (*)();
