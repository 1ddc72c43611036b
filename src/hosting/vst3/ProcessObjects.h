#pragma once

// What carries events and parameter changes into a hosted VST3 processor and back. Once they have grown, none of them
// allocates: queues are parked and reused, and the arrays keep their capacity.

#include "hosting/vst3/RefCounted.h"

#include <vector>

namespace kestrin::vst3 {

class TVST3ParameterChanges;

/// The changes of one parameter within a block, in the order of their sample offsets.
class TVST3ParamValueQueue final : public TRefCounted<IParamValueQueue, IParamValueQueue_iid> {
public:
    ParamID getParameterId() override { return FId; }
    int32_t getPointCount() override { return static_cast<int32_t>(FPoints.size()); }
    tresult getPoint(int32_t index, int32_t* sampleOffset, ParamValue* value) override;
    /// A point at the same offset takes the new value.
    tresult addPoint(int32_t sampleOffset, ParamValue value, int32_t* index) override;

private:
    friend class TVST3ParameterChanges;
    struct TPoint {
        int32_t SampleOffset;
        ParamValue Value;
    };
    TVST3ParamValueQueue() { FPoints.reserve(16); }

    ParamID FId = kNoParamId;
    std::vector<TPoint> FPoints;
};

class TVST3ParameterChanges final : public TRefCounted<IParameterChanges, IParameterChanges_iid> {
public:
    static TRef<TVST3ParameterChanges> Make() { return TRef<TVST3ParameterChanges>::Adopt(new TVST3ParameterChanges); }

    int32_t getParameterCount() override { return FCount; }
    /// Borrowed; null outside the queues in use.
    IParamValueQueue* getParameterData(int32_t index) override;
    /// The queue of that parameter, taking a parked one or making one when it has none yet.
    IParamValueQueue* addParameterData(const ParamID* id, int32_t* index) override;

    /// Parks every queue in use, emptied.
    void Clear();
    TVST3ParamValueQueue& Queue(int32_t index) { return *FQueues[index].Get(); }

private:
    TVST3ParameterChanges() { FQueues.reserve(16); }

    std::vector<TRef<TVST3ParamValueQueue>> FQueues; ///< The first FCount are in use.
    int32_t FCount = 0;
};

class TVST3EventList final : public TRefCounted<IEventList, IEventList_iid> {
public:
    static TRef<TVST3EventList> Make() { return TRef<TVST3EventList>::Adopt(new TVST3EventList); }

    int32_t getEventCount() override { return static_cast<int32_t>(FEvents.size()); }
    /// Outside the list the event is zeroed.
    tresult getEvent(int32_t index, Event* e) override;
    tresult addEvent(Event* e) override;

    void Clear() { FEvents.clear(); }
    const std::vector<Event>& Events() const { return FEvents; }

private:
    TVST3EventList() { FEvents.reserve(1024); }
    std::vector<Event> FEvents;
};

} // namespace kestrin::vst3
