/*
 * Holds the parameter changes and events of a processing block for exchange with a hosted
 * processor. Changes are grouped in one queue per parameter, each sorted by sample offset. Queues
 * before FCount are in use and those behind it wait to be reused, so Clear only lowers the count
 * and empties them.
 */
#include "hosting/vst3/ProcessObjects.h"

#include <algorithm>
#include <cstring>

namespace kestrin::vst3 {

tresult TVST3ParamValueQueue::getPoint(int32_t index, int32_t* sampleOffset, ParamValue* value) {
    if (index < 0 || index >= getPointCount()) return kResultFalse;
    if (sampleOffset != nullptr) *sampleOffset = FPoints[index].SampleOffset;
    if (value != nullptr) *value = FPoints[index].Value;
    return kResultOk;
}

tresult TVST3ParamValueQueue::addPoint(int32_t sampleOffset, ParamValue value, int32_t* index) {
    // Finds the first point at or after the offset. With points at 0 and 64, one at 32 goes in at
    // index 1 and moves 64 to index 2, so indexes returned earlier can go stale.
    auto place =
        std::find_if(FPoints.begin(), FPoints.end(), [&](const TPoint& p) { return p.SampleOffset >= sampleOffset; });
    if (place != FPoints.end() && place->SampleOffset == sampleOffset)
        place->Value = value;
    else
        place = FPoints.insert(place, {sampleOffset, value});
    if (index != nullptr) *index = static_cast<int32_t>(place - FPoints.begin());
    return kResultOk;
}

IParamValueQueue* TVST3ParameterChanges::getParameterData(int32_t index) {
    return index >= 0 && index < FCount ? FQueues[index].Get() : nullptr;
}

IParamValueQueue* TVST3ParameterChanges::addParameterData(const ParamID* id, int32_t* index) {
    if (id == nullptr) return nullptr;
    for (int32_t i = 0; i < FCount; ++i)
        if (FQueues[i]->FId == *id) {
            if (index != nullptr) *index = i;
            return FQueues[i].Get();
        }
    // Makes a queue only when none is parked. Growing the vector moves references, not queues, so
    // pointers given out before stay good.
    if (FCount == static_cast<int32_t>(FQueues.size()))
        FQueues.push_back(TRef<TVST3ParamValueQueue>::Adopt(new TVST3ParamValueQueue));
    TVST3ParamValueQueue& queue = *FQueues[FCount].Get();
    // A parked queue still bears its former parameter's id.
    queue.FId = *id;
    queue.FPoints.clear();
    if (index != nullptr) *index = FCount;
    ++FCount;
    return &queue;
}

void TVST3ParameterChanges::Clear() {
    while (FCount > 0) FQueues[--FCount]->FPoints.clear();
}

tresult TVST3EventList::getEvent(int32_t index, Event* e) {
    if (e == nullptr) return kInvalidArgument;
    if (index < 0 || index >= getEventCount()) {
        std::memset(static_cast<void*>(e), 0, sizeof *e);
        return kResultFalse;
    }
    *e = FEvents[index];
    return kResultOk;
}

tresult TVST3EventList::addEvent(Event* e) {
    if (e == nullptr) return kInvalidArgument;
    // Copies the structure alone. Memory that an event points to, such as the bytes of a data
    // event, stays with the sender.
    FEvents.push_back(*e);
    return kResultOk;
}

} // namespace kestrin::vst3
