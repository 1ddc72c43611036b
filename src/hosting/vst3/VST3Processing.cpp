/*
 * Runs the processor one block at a time and carries notes, parameter values and restart requests
 * between the host, the processor and the controller. Notes and values gather between blocks;
 * Process then takes FProcessLock, swaps the parameter lists and hands everything over in one
 * ProcessData. Values for the controller wait in FParamCache until FlushParamChanges delivers
 * them. Calls into the plug-in go through CallGuarded, so a crash leaves the answer that was set
 * beforehand.
 */
#include "hosting/vst3/VST3Plugin.h"

#include "base/Numbers.h"
#include "base/Processor.h"
#include "hosting/CrashGuard.h"
#include "hosting/vst3/Texts.h"

#include <cmath>

namespace kestrin {

using namespace vst3;

namespace {

constexpr uint32_t ContextValid = kSystemTimeValid | kProjectTimeMusicValid | kTempoValid | kBarPositionValid |
                                  kCycleValid | kTimeSigValid | kClockValid;

// Byte 0 is the status, bytes 1 and 2 are the data: 0x643C90 gives 60 for byte 1 and 100 for byte
// 2.
int16_t MidiData(uint32_t msg, int byte) {
    return static_cast<int16_t>((msg >> (8 * byte)) & 0x7F);
}

} // namespace

uint32_t TVST3Plugin::Milliseconds() const {
    return MillisecondTicks() - FStartTime;
}

// The channels of all buses lie in one flat array: buses of 2 and 1 channels begin at 0 and 2, and
// an inactive bus still takes up its place. `buses` must be at least as long as `buffers`; a bus
// with no entry in `states` counts as inactive.
void TVST3Plugin::FillBusBuffers(std::vector<AudioBusBuffers>& buffers, const std::vector<TAudioBusInfo>& buses,
                                 const std::vector<TAudioBusState>& states, float* const* channels) {
    size_t first = 0;
    for (size_t i = 0; i < buffers.size(); ++i) {
        AudioBusBuffers& bus = buffers[i];
        bus.numChannels = buses[i].ChannelCount;
        const bool active = i < states.size() && states[i].Active;
        // One bit for each channel, so an inactive stereo bus gets (1 << 2) - 1 = 3. Shifting a
        // 64-bit value by 64 is undefined, hence the separate case.
        bus.silenceFlags = active ? 0 : bus.numChannels >= 64 ? ~uint64_t{0} : (uint64_t{1} << bus.numChannels) - 1;
        bus.channelBuffers32 = channels != nullptr ? const_cast<float**>(channels + first) : nullptr;
        first += static_cast<size_t>(bus.numChannels);
    }
}

void TVST3Plugin::BuildContext() {
    TAudioTimeInfo time{};
    FHost->GetTimeInfo(15, time);
    ProcessContext& context = FContext;
    context = {};
    context.sampleRate = FSampleRate;
    context.projectTimeSamples = FSongPosition;
    context.systemTime = int64_t{Milliseconds()} * 1000000;
    context.projectTimeMusic = time.SongPositionQuarters;
    const double barLength =
        FTimeBase.StepsPerBeat != 0 ? static_cast<double>(FTimeBase.StepsPerBar) / FTimeBase.StepsPerBeat : 4;
    if (barLength > 0) {
        // Start of the current bar: at quarter 9.5 with bars of 4, 2.375 is cut to 2, which gives
        // 8.
        const double bars = std::trunc(static_cast<float>(context.projectTimeMusic / barLength));
        context.barPositionMusic = bars * barLength;
    }
    context.cycleStartMusic = time.LoopStartQuarters;
    context.cycleEndMusic = time.LoopEndQuarters;
    context.tempo = FTempo;
    // A broken bar length counts up: 14 steps at 4 per beat give 3.5, so the numerator is 4. The
    // clamp keeps the cast within int32_t.
    const double whole = std::trunc(static_cast<float>(std::clamp(barLength, 0.0, 1e6)));
    context.timeSigNumerator = static_cast<int32_t>(whole) + (whole != barLength ? 1 : 0);
    context.timeSigDenominator = FTimeBase.StepsPerBeat;
    // At position 2500 with 1000 samples per clock, 500 samples remain. Exactly on a clock the
    // result is a whole clock, except at position 0, where it stays 0.
    if (FSongPosition != 0 && time.SamplesPerClock > 0)
        context.samplesToNextClock = time.SamplesPerClock - FSongPosition % time.SamplesPerClock;
    // No continuous time is kept, so it is not claimed; the cycle is on when the host has one, playing or not.
    context.state = ContextValid;
    if (FPlaying) context.state |= kPlaying;
    if (time.LoopEndQuarters > time.LoopStartQuarters) context.state |= kCycleActive;
}

void TVST3Plugin::Process(const float* const* inputs, float* const* outputs, int32_t frames) {
    if (FIsShell || !FProcessor) return;
    // Held until a pending restart is applied, so that a restart from another thread can't change
    // the buses under the processor.
    const std::scoped_lock lock(FProcessLock);
    FillBusBuffers(FInputBuffers, FAudioInputBuses, FAudioInputBusStates, const_cast<float* const*>(inputs));
    FillBusBuffers(FOutputBuffers, FAudioOutputBuses, FAudioOutputBusStates, outputs);
    BuildContext();
    // Must come before Current is read: it turns the values queued since the last block into this
    // block's input and sends later ones to the other list.
    SwapParamChanges();
    TParamChangeSet& in = FParamChangeSets[0];
    TParamChangeSet& out = FParamChangeSets[1];
    out.Changes[out.Current]->Clear();
    FOutputEvents->Clear();

    ProcessData data{};
    data.processMode = Offline() ? kOffline : kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = frames;
    data.numInputs = static_cast<int32_t>(FInputBuffers.size());
    data.numOutputs = static_cast<int32_t>(FOutputBuffers.size());
    data.inputs = FInputBuffers.data();
    data.outputs = FOutputBuffers.data();
    data.inputParameterChanges = in.Changes[in.Current].Get();
    data.outputParameterChanges = out.Changes[out.Current].Get();
    data.inputEvents = FInputEvents.Get();
    data.outputEvents = FOutputEvents.Get();
    data.processContext = &FContext;

    FInProcess.store(true, std::memory_order_relaxed);
    IAudioProcessor* processor = FProcessor.Get();
    FBlockFailed = !CallGuarded([&] { processor->process(&data); });
    if (FBlockFailed) {
        // A crash may leave the output half written, so it is silenced. Without `outputs` the
        // buses have no channel arrays to walk.
        for (int32_t c = 0; outputs != nullptr && c < data.numOutputs; ++c) {
            const AudioBusBuffers& bus = FOutputBuffers[static_cast<size_t>(c)];
            for (int32_t k = 0; k < bus.numChannels; ++k)
                if (bus.channelBuffers32[k] != nullptr) std::fill_n(bus.channelBuffers32[k], frames, 0.0f);
        }
    }
    FInProcess.store(false, std::memory_order_relaxed);
    // The next swap hands this list to the writers; left full, its points would be played again
    // two blocks later.
    in.Changes[in.Current]->Clear();
    FInputEvents->Clear();
    ForwardOutputChanges();
    // A restart that came during the block changes the buses now, between blocks.
    if (const int32_t pending = FPendingRestart.exchange(0)) ApplyRestart(pending);
}

// Process reads Current without the spin lock, since QueueParamChange writes to Other alone; the
// lock here keeps the swap out of the middle of a write.
void TVST3Plugin::SwapParamChanges() {
    for (TParamChangeSet& set : FParamChangeSets) {
        const std::scoped_lock<TSpinLock> lock(set.Lock);
        set.Other = set.Current;
        set.Current = 1 - set.Current;
    }
}

// Passes on the last point of each queue, the value the parameter ended on. After this block's
// swap, Other is the list that the processor filled in the block before, so the controller hears
// of it one block later.
void TVST3Plugin::ForwardOutputChanges() {
    if (!FController) return;
    TParamChangeSet& set = FParamChangeSets[1];
    const std::scoped_lock<TSpinLock> lock(set.Lock);
    TVST3ParameterChanges& changes = *set.Changes[set.Other].Get();
    for (int32_t i = 0; i < changes.getParameterCount(); ++i) {
        TVST3ParamValueQueue& queue = changes.Queue(i);
        const int32_t last = queue.getPointCount() - 1;
        int32_t offset = 0;
        ParamValue value = 0;
        if (last >= 0 && queue.getPoint(last, &offset, &value) == kResultOk)
            QueueParamChange(static_cast<int32_t>(queue.getParameterId()), -1, offset, value, false);
    }
}

void TVST3Plugin::ResolveParam(int32_t& paramId, int32_t& paramIndex) {
    if (paramIndex < 0) paramIndex = FindParamIndex(static_cast<ParamID>(paramId));
    if (paramId < 0 && paramIndex >= 0 && static_cast<size_t>(paramIndex) < FParamInfos.size())
        paramId = static_cast<int32_t>(FParamInfos[static_cast<size_t>(paramIndex)].id);
}

// The processor gets the point with its offset, the controller just the latest value through the
// cache. A parameter with an id but no known index still reaches the processor; without an id, a
// change meant for the processor is dropped altogether.
void TVST3Plugin::QueueParamChange(int32_t paramId, int32_t paramIndex, int32_t sampleOffset, double value,
                                   bool toProcessor) {
    ResolveParam(paramId, paramIndex);
    if (toProcessor && FProcessor) {
        if (paramId < 0) return;
        TParamChangeSet& set = FParamChangeSets[0];
        const std::scoped_lock<TSpinLock> lock(set.Lock);
        const ParamID id = static_cast<ParamID>(paramId);
        if (IParamValueQueue* queue = set.Changes[set.Other]->addParameterData(&id, nullptr))
            queue->addPoint(sampleOffset, value, nullptr);
    }
    if (FController && paramIndex >= 0 && static_cast<size_t>(paramIndex) < FParamCacheSize) {
        TParamCacheEntry& entry = FParamCache[static_cast<size_t>(paramIndex)];
        // The value goes in before the mark, and FlushParamChanges takes the mark before it reads
        // the value. A value stored in between is thus read at once or marked for the next flush.
        entry.Value.store(value, std::memory_order_relaxed);
        entry.Dirty.exchange(1);
    }
}

// Values of 0.2 and then 0.7 since the last flush make a single call with 0.7. The cache and
// FParamInfos share their index, so they must be rebuilt together.
void TVST3Plugin::FlushParamChanges() {
    if (!FController) return;
    for (size_t i = 0; i < FParamCacheSize; ++i)
        if (FParamCache[i].Dirty.exchange(0) == 1) {
            const ParamID id = FParamInfos[i].id;
            const double value = FParamCache[i].Value.load(std::memory_order_relaxed);
            CallGuarded([&] { FController->setParamNormalized(id, value); });
        }
}

void TVST3Plugin::FlushEditorResize() {
    // The mark is cleared before the call, so a resize asked for during it waits for the next
    // flush.
    if (!std::exchange(FEditorResizePending, false)) return;
    NotifyEditorResized(false);
}

void TVST3Plugin::SetParamValue(int32_t index, float value, bool flag, bool notify) {
    QueueParamChange(-1, index, 0, value, true);
    UpdateEditors(false);
    TBaseAudioPlugin::SetParamValue(index, value, flag, notify);
}

TString TVST3Plugin::GetParamName(int32_t index) {
    return index >= 0 && index < FParamCount ? FieldText(FParamInfos[static_cast<size_t>(index)].title) : TString();
}

TString TVST3Plugin::GetParamUnits(int32_t index) {
    return index >= 0 && index < FParamCount ? FieldText(FParamInfos[static_cast<size_t>(index)].units) : TString();
}

// Asks the controller and not the cache, so a value still waiting for FlushParamChanges doesn't
// show yet. A crash gives 0.
float TVST3Plugin::GetParamValue(int32_t index) {
    if (!FController || index < 0 || index >= FParamCount) return 0;
    const ParamID id = FParamInfos[static_cast<size_t>(index)].id;
    double value = 0;
    CallGuarded([&] { value = FController->getParamNormalized(id); });
    return static_cast<float>(value);
}

TString TVST3Plugin::GetParamDisplay(int32_t index) {
    if (!FController || index < 0 || index >= FParamCount) return {};
    const ParamID id = FParamInfos[static_cast<size_t>(index)].id;
    const double value = GetParamValue(index);
    String128 text{};
    tresult answer = kInternalError;
    CallGuarded([&] { answer = FController->getParamStringByValue(id, value, text); });
    return answer == kResultOk ? FieldText(text) : TString();
}

// ---- Notes ----

/// The parts that a note-on and a note-off share.
Event TVST3Plugin::NoteEvent(uint16_t type, int32_t bus, int32_t sampleOffset, uint8_t flags) {
    Event e{};
    e.busIndex = bus;
    e.sampleOffset = sampleOffset;
    e.ppqPosition = FHost->ConvertPosition(0, FSongPosition + sampleOffset) / 960.0;
    e.flags = flags & 1 ? kIsLive : 0;
    e.type = type;
    return e;
}

void TVST3Plugin::AddInputEvent(Event& e) {
    const std::scoped_lock lock(FProcessLock);
    FInputEvents->addEvent(&e);
}

void TVST3Plugin::NoteOn(int32_t bus, int32_t noteId, int32_t, float pitch, uint8_t velocity, uint8_t channel,
                         int32_t length, uint8_t flags, int32_t sampleOffset) {
    if (!FAcceptsNotes) return;
    Event e = NoteEvent(kNoteOnEvent, bus, sampleOffset, flags);
    // 60.3 gives note 60 and 30 cents. 130.25 gives note 127 and 25 cents, because the tuning is
    // measured from the unclamped 130.
    const int rounded = Round(std::clamp(static_cast<double>(pitch), -1e6, 1e6));
    e.noteOn.channel = channel;
    e.noteOn.pitch = static_cast<int16_t>(std::clamp(rounded, 0, 127));
    e.noteOn.tuning = (pitch - static_cast<float>(rounded)) * 100;
    e.noteOn.velocity = velocity / 128.0f;
    e.noteOn.length = std::max(length, 0);
    e.noteOn.noteId = noteId;
    AddInputEvent(e);
}

void TVST3Plugin::NoteOff(int32_t bus, int32_t noteId, float pitch, uint8_t velocity, uint8_t channel, uint8_t flags,
                          int32_t sampleOffset) {
    if (!FAcceptsNotes) return;
    Event e = NoteEvent(kNoteOffEvent, bus, sampleOffset, flags);
    e.noteOff.channel = channel;
    e.noteOff.pitch = static_cast<int16_t>(NoteOfPitch(pitch));
    e.noteOff.velocity = velocity / 128.0f;
    e.noteOff.noteId = noteId;
    AddInputEvent(e);
}

void TVST3Plugin::SendMidiEvent(int32_t bus, uint32_t msg, int32_t sampleOffset) {
    const uint8_t channel = msg & 0x0F;
    const int16_t data1 = MidiData(msg, 1), data2 = MidiData(msg, 2);
    // False without a mapping, on a refusal and on a crash; the controller message is then
    // dropped.
    const auto assigned = [&](int16_t controller, ParamID& id) {
        if (!FMidiMapping) return false;
        tresult answer = kResultFalse;
        CallGuarded([&] { answer = FMidiMapping->getMidiControllerAssignment(bus, channel, controller, &id); });
        return answer == kResultOk;
    };
    ParamID id = 0;
    switch (msg & 0xF0) {
    case 0x90: NoteOn(bus, 0, 0, data1, static_cast<uint8_t>(data2), channel, 0, 0, 0); break;
    case 0x80: NoteOff(bus, 0, data1, static_cast<uint8_t>(data2), channel, 0, 0); break;
    case 0xB0:
        if (assigned(data1, id)) QueueParamChange(static_cast<int32_t>(id), -1, sampleOffset, data2 / 127.0, true);
        break;
    case 0xE0:
        // data1 holds the low seven bits and data2 the high seven: the centre, 0 and 64, gives
        // 8192 / 16384 = 0.5.
        if (assigned(kPitchBend, id))
            QueueParamChange(static_cast<int32_t>(id), -1, sampleOffset, (data1 + data2 * 128) / 16384.0, true);
        break;
    default: break;
    }
}

void TVST3Plugin::SendPitchBend(int32_t bus, int32_t channel, int32_t cents, int32_t sampleOffset) {
    if (!FMidiMapping) return;
    // With a range of 2 semitones, 0 cents give 200 / 400 = 0.5 and 100 cents give 0.75.
    // SetPitchBendRange turns zero or less into 2, which keeps the divisor above zero.
    const float value = static_cast<float>((FPitchBendRange * 100.0 + cents) / (FPitchBendRange * 200.0));
    ParamID id = 0;
    tresult answer = kResultFalse;
    CallGuarded([&] {
        answer = FMidiMapping->getMidiControllerAssignment(bus, static_cast<int16_t>(channel), kPitchBend, &id);
    });
    if (answer == kResultOk) QueueParamChange(static_cast<int32_t>(id), -1, sampleOffset, value, true);
}

// ---- The component handler's calls ----

void TVST3Plugin::PerformEdit(ParamID id, ParamValue value) {
    const int32_t index = FindParamIndex(id);
    if (index >= 0 && AskParamChange(index, static_cast<float>(value)))
        ParamChanged(index, static_cast<float>(value), false);
    // Done whatever AskParamChange answered, because the processor learns of the edit through this
    // queue.
    QueueParamChange(static_cast<int32_t>(id), index, 0, value, true);
}

void TVST3Plugin::RestartComponent(int32_t flags) {
    // The processor's own thread restarts after the block, which it alone can take the lock inside; any other
    // thread waits for the block's end.
    if (FInProcess.load(std::memory_order_relaxed) && FProcessLock.try_lock()) {
        // try_lock succeeds on the thread that already holds the recursive mutex; this gives back
        // the extra level.
        FProcessLock.unlock();
        // Several requests in one block merge, and Process takes them all with one exchange.
        FPendingRestart.fetch_or(flags);
        return;
    }
    const std::scoped_lock lock(FProcessLock);
    ApplyRestart(flags);
}

// RestartComponent and Process hold FProcessLock when they call this. ReloadInfo comes before the
// notifications, so that whoever they reach finds the new information. kLatencyChanged alone skips
// the reload.
void TVST3Plugin::ApplyRestart(int32_t flags) {
    if (flags & kReloadComponent) flags |= kIoChanged | kParamValuesChanged | kLatencyChanged | kParamTitlesChanged;
    if (flags & (kReloadComponent | kIoChanged | kParamValuesChanged | kParamTitlesChanged)) ReloadInfo();
    if (flags & kIoChanged) NotifyIOChanged();
    if (flags & kLatencyChanged) {
        if (FProcessor) CallGuarded([&] { FLatency = static_cast<int32_t>(FProcessor->getLatencySamples()); });
        NotifyLatencyChanged();
    }
    if (flags & (kParamTitlesChanged | kParamValuesChanged)) NotifyDisplayChanged(dcParameters, true);
}

} // namespace kestrin
