// The bridged plug-in's blocks: the events and audio written into the shared block, the loader's answer, and what
// comes back read out of a block that is checked against what is mapped.

#include "hosting/bridge/BridgedPlugin.h"

#include "hosting/bridge/BridgedEvents.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kestrin {

using namespace bridge;

void TBridgedPlugin::FillProcessSetup(TProcessSetup& setup) {
    CopyTiming(setup);
    setup.InputLatency = FInputLatency;
    setup.OutputLatency = FOutputLatency;
    const auto activate = [](uint8_t(&bits)[32], size_t count) {
        for (size_t i = 0; i < std::min<size_t>(count, 8 * sizeof bits); ++i) bits[i / 8] |= uint8_t(1u << (i % 8));
    };
    activate(setup.ActiveInputs, FAudioInputBuses.size());
    activate(setup.ActiveOutputs, FAudioOutputBuses.size());
    setup.ProcessFlags = FProcessFlags;
    setup.SongPosition = FSongPosition;
    setup.PlayFlags = (FPlaying ? 1 : 0) | (FPositionJumped ? int32_t(0x80000000u) : 0);
    FPositionJumped = false;
    setup.Priority = 0;
}

void TBridgedPlugin::SendMidiEvent(int32_t bus, uint32_t msg, int32_t sampleOffset) {
    FEventBuffer.Add(MidiEvent(bus, sampleOffset, msg));
}

void TBridgedPlugin::NoteOn(int32_t bus, int32_t noteId, int32_t, float pitch, uint8_t velocity, uint8_t channel,
                            int32_t length, uint8_t flags, int32_t sampleOffset) {
    FEventBuffer.Add(NoteEvent(ekNoteOn, bus, sampleOffset, noteId, pitch, velocity, channel, length, flags));
}

void TBridgedPlugin::NoteOff(int32_t bus, int32_t noteId, float pitch, uint8_t velocity, uint8_t channel, uint8_t flags,
                             int32_t sampleOffset) {
    FEventBuffer.Add(NoteEvent(ekNoteOff, bus, sampleOffset, noteId, pitch, velocity, channel, 0, flags));
}

void TBridgedPlugin::SendPitchBend(int32_t bus, int32_t channel, int32_t cents, int32_t sampleOffset) {
    FEventBuffer.Add(PitchBendEvent(bus, static_cast<uint8_t>(channel), cents, sampleOffset));
}

void TBridgedPlugin::SetPitchBendRange(int32_t semitones) {
    FEventBuffer.Add(BendRangeEvent(semitones));
}

void TBridgedPlugin::Process(const float* const* inputs, float* const* outputs, int32_t frames) {
    RunBlock(inputs, outputs, frames, false);
}

void TBridgedPlugin::ProcessAdding(const float* const* inputs, float* const* outputs, int32_t frames) {
    RunBlock(inputs, outputs, frames, true);
}

bool TBridgedPlugin::TryProcess(const float* const* inputs, float* const* outputs, int32_t frames) {
    return RunBlock(inputs, outputs, frames, false);
}

bool TBridgedPlugin::TryProcessAdding(const float* const* inputs, float* const* outputs, int32_t frames) {
    return RunBlock(inputs, outputs, frames, true);
}

bool TBridgedPlugin::RunBlock(const float* const* inputs, float* const* outputs, int32_t frames, bool adding) {
    FBlockFailed = !RunBlockThrough(inputs, outputs, frames, adding);
    return !FBlockFailed;
}

bool TBridgedPlugin::RunBlockThrough(const float* const* inputs, float* const* outputs, int32_t frames, bool adding) {
    if (FProcessGate.load() == 0 || !FLoaded || !FBridge->Connected() || frames < 0) return false;
    const int32_t channels = FInputChannels + FOutputChannels;
    // The events counted here are the ones drained below; what arrives meanwhile waits for the next block.
    const int32_t events = FEventBuffer.Count();
    if (FBridge->PrepareProcessBlock(frames, channels, events) == 0) return false;
    TProcessSetup setup{};
    FillProcessSetup(setup);
    TAudioTimeInfo time{};
    FHost->GetTimeInfo(-1, time);
    if (!WriteBlock(inputs, frames, adding, events, setup, time)) return false;
    const TWrapperBridge::TBlockOutcome outcome = FBridge->SendBlock(FProcessTimeout);
    if (outcome != TWrapperBridge::TBlockOutcome::Processed) {
        // A hung loader has been ended by now; one that answered but did not process the block says so once.
        if (outcome == TWrapperBridge::TBlockOutcome::NotProcessed && !FFailureLogged.exchange(true))
            Log(u"The bridged plug-in did not process a block.", lcProblem, 0, false);
        return false;
    }
    FFailureLogged = false;
    if (!ReadBlock(outputs, frames, adding)) return false;
    if (FParamMark.exchange(false)) FProgramsPending = true;
    return true;
}

bool TBridgedPlugin::WriteBlock(const float* const* inputs, int32_t frames, bool adding, int32_t events,
                                const TProcessSetup& setup, const TAudioTimeInfo& time) {
    const int64_t stride = ChannelStride(frames);
    const int32_t channels = FInputChannels + FOutputChannels;
    // Held while it is written; released before the request, so that the loader may resize the block meanwhile.
    const TShareView block = FBridge->Block();
    if (!CheckBlockRoom(block, frames, channels)) return false;
    const int64_t eventsAt = FBridge->EventsAt();
    const int32_t drained = FEventBuffer.Drain(block.Bytes().subspan(static_cast<size_t>(eventsAt)), events);
    WriteValue<int32_t>(block, BlockEventCountAt, drained);
    std::memcpy(block.data(), &setup, sizeof setup);
    std::memcpy(block.data() + sizeof setup, &time, sizeof time);
    WriteValue<int32_t>(block, BlockAddingAt, adding ? 1 : 0);
    WriteValue<int32_t>(block, BlockFramesAt, frames);
    auto* audio = reinterpret_cast<float*>(block.data() + BlockHeaderSize);
    if (adding) {
        float* area = audio;
        for (size_t bus = 0; bus < FAudioInputBuses.size(); ++bus) {
            const auto count = static_cast<size_t>(stride * FAudioInputBuses[bus].ChannelCount);
            std::memcpy(area, inputs[bus], count * sizeof(float));
            area += count;
        }
    } else {
        for (int32_t i = 0; i < FInputChannels; ++i)
            std::memcpy(audio + stride * i, inputs[i], static_cast<size_t>(frames) * sizeof(float));
    }
    std::fill_n(audio + stride * FInputChannels, static_cast<size_t>(stride * FOutputChannels), 0.0f);
    return true;
}

bool TBridgedPlugin::CheckBlockRoom(std::span<const std::byte> block, int32_t frames, int32_t channels) {
    // Another resize may have come between the layout and this view: the audio must fit what is mapped now.
    return BlockHeaderSize + ChannelStride(frames) * 4 * channels <= int64_t(block.size());
}

bool TBridgedPlugin::ReadBlock(float* const* outputs, int32_t frames, bool adding) {
    const int64_t stride = ChannelStride(frames);
    const int32_t channels = FInputChannels + FOutputChannels;
    std::vector<TEventRecord>& changes = FBlockChanges;
    changes.clear();
    {
        // The loader may have resized the block: it is looked at again, and checked, before anything is read from it,
        // and kept mapped until the outputs and events are copied out.
        const TShareView block = FBridge->Block();
        const std::optional<TBlockView> view = CheckBlock(block, channels);
        if (!view || view->Frames != frames) return false;
        const auto* audio = reinterpret_cast<const float*>(block.data() + BlockHeaderSize) + stride * FInputChannels;
        if (adding) {
            const float* area = audio;
            for (size_t bus = 0; bus < FAudioOutputBuses.size(); ++bus) {
                const auto count = static_cast<size_t>(stride * FAudioOutputBuses[bus].ChannelCount);
                std::memcpy(outputs[bus], area, count * sizeof(float));
                area += count;
            }
        } else {
            for (int32_t k = 0; k < FOutputChannels; ++k)
                std::memcpy(outputs[k], audio + stride * k, static_cast<size_t>(frames) * sizeof(float));
        }
        const auto keep = [&](const TEventRecord& event) {
            if (changes.size() < changes.capacity()) changes.push_back(event);
        };
        ReadOutputEvents(
            block, *view,
            {.SendMidiOut =
                 [&](uint32_t message, bool flag) {
                     keep({.Kind = ekMidi, .Value = static_cast<int32_t>(message), .Word16 = flag ? 1 : 0});
                 },
             .ParamChanged =
                 [&](int32_t index, float value) {
                     keep({.Kind = ekParamChange, .Value = index, .Word16 = std::bit_cast<int32_t>(value)});
                 }});
    }
    // The host hears of the block's events once the block is let go, and of the plug-in's own changes with the values
    // that the mirror now holds.
    for (const TEventRecord& event : changes) {
        if (event.Kind == ekMidi) {
            SendMidiOut(static_cast<uint32_t>(event.Value), event.Word16 != 0);
            continue;
        }
        const float value = std::bit_cast<float>(event.Word16);
        MirrorParamValue(event.Value, value);
        FHost->ParamChangedByPlugin(event.Value, value);
    }
    return true;
}

void TBridgedPlugin::MirrorParamValue(int32_t index, float value) {
    const std::array<TInfoArray, 6> arrays = FBridge->InfoArrays();
    const TShareView info = FBridge->Info();
    const std::span<const std::byte> element = InfoElement(info, arrays[0], index, InfoElementSizes[0]);
    if (element.size() < size_t(ParamValueAt + 4)) return;
    const auto at = static_cast<int64_t>(element.data() - info.data()) + ParamValueAt;
    WriteValue<float>(info, at, value);
}

} // namespace kestrin
