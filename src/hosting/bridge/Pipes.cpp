#include "hosting/bridge/Pipes.h"

#include "base/Files.h"

#include <algorithm>
#include <cstring>

namespace kestrin {
namespace {

TString PipeName(TStringView name) {
    return name.empty() ? NewGUIDString() : TString(name);
}

} // namespace

int64_t TInterProcessPipe::Read(void*, int64_t, int) {
    return 0;
}

int64_t TInterProcessPipe::Write(const void*, int64_t, int) {
    return 0;
}

bool TMultiMessagePipe::Open(TStringView name, int64_t messageSize, int32_t count) {
    Close();
    FName = PipeName(name);
    FMessageSize = messageSize + TLFSharedRingBuffer::SlotHeaderSize;
    const int64_t size = TLFSharedRingBuffer::MemorySize(FMessageSize, count);
    if (size == 0 || !FMemory.Open(FName + u"_memory", size)) {
        FName.clear();
        return false;
    }
    // The end that made the memory lays the ring out; one that comes later keeps what is already queued.
    FRing = std::make_unique<TLFSharedRingBuffer>(FMemory.Memory(), FMessageSize, count, FName + u"_evt_signal",
                                                  FName + u"_evt_available", FMemory.Created());
    if (FAborted) FRing->Abort();
    return FRing->IsValid();
}

void TMultiMessagePipe::Close() {
    FRing.reset();
    FMemory.Close();
}

void TMultiMessagePipe::Abort() {
    FAborted = true;
    if (FRing) FRing->Abort();
}

void TMultiMessagePipe::Wake() {
    if (FRing) FRing->Wake();
}

int64_t TMultiMessageReader::Read(void* buffer, int64_t count, int timeout) {
    if (!buffer || !FRing) return 0;
    std::byte* slot = FRing->AcquireRead(timeout);
    if (!slot) return 0;
    // A size that does not fit its slot is not ours to believe: the ring is broken, and nothing in it is read.
    const int64_t size = FRing->DataSize(slot);
    if (size < 0) {
        FRing->MarkBroken();
        return 0;
    }
    const int64_t copied = std::min(std::max<int64_t>(count, 0), size);
    if (copied > 0) std::memcpy(buffer, FRing->Data(slot), static_cast<size_t>(copied));
    FRing->ReleaseRead(slot);
    return copied;
}

int64_t TMultiMessageWriter::Write(const void* buffer, int64_t count, int timeout) {
    if (!buffer || count <= 0 || !FRing) return 0;
    std::byte* slot = FRing->AcquireWrite(timeout);
    if (!slot) return 0;
    const int64_t copied = std::min(count, FRing->DataCapacity());
    std::memcpy(FRing->Data(slot), buffer, static_cast<size_t>(copied));
    FRing->SetDataSize(slot, copied);
    FRing->ReleaseWrite(slot);
    return copied;
}

TSingleMessagePipe::~TSingleMessagePipe() {
    if (FPeer.IsOpen()) FPeer.Reset();
    Close();
}

bool TSingleMessagePipe::Open(TStringView name, int64_t messageSize, int32_t) {
    Close();
    FName = PipeName(name);
    FMessageSize = messageSize;
    if (!FMemory.Open(FName + u"_memory", messageSize)) {
        FName.clear();
        return false;
    }
    const TString reader = FName + u"_evt_reader", writer = FName + u"_evt_writer";
    return FOwn.Open(FIsReader ? reader : writer, TEventReset::Auto) &&
           FPeer.Open(FIsReader ? writer : reader, TEventReset::Auto) && FAbort.Open({}, TEventReset::Auto);
}

void TSingleMessagePipe::Close() {
    FMemory.Close();
    FOwn.Close();
    FPeer.Close();
    FAbort.Close();
}

void TSingleMessagePipe::Abort() {
    if (FAbort.IsOpen()) FAbort.Set();
}

int TSingleMessagePipe::WaitForOwn(int timeout) {
    if (!FOwn.IsOpen() || !FAbort.IsOpen()) return -1;
    TSyncEvent* const waits[] = {&FOwn, &FAbort};
    return WaitForAny(waits, timeout);
}

int64_t TSingleMessageReader::Read(void* buffer, int64_t count, int timeout) {
    if (!buffer || WaitForOwn(timeout) != 0) return 0;
    const int64_t copied = std::clamp<int64_t>(count, 0, FMemory.Size());
    if (copied > 0) std::memcpy(buffer, FMemory.Memory(), static_cast<size_t>(copied));
    if (FAutoAcknowledge) FPeer.Set();
    return copied;
}

void TSingleMessageReader::Acknowledge() {
    if (!FAutoAcknowledge && FPeer.IsOpen()) FPeer.Set();
}

void TSingleMessageReader::Answer(const void* answer, int64_t count) {
    const int64_t copied = std::clamp<int64_t>(count, 0, FMemory.Size());
    if (answer && copied > 0) std::memcpy(FMemory.Memory(), answer, static_cast<size_t>(copied));
    Acknowledge();
}

int64_t TSingleMessageWriter::ReadAnswer(void* buffer, int64_t count) {
    const int64_t copied = std::clamp<int64_t>(count, 0, FMemory.Size());
    if (!buffer || copied <= 0) return 0;
    std::memcpy(buffer, FMemory.Memory(), static_cast<size_t>(copied));
    return copied;
}

bool TSingleMessageWriter::AwaitAnswer(int timeout) {
    FAnswerPending = WaitForOwn(timeout) != 0;
    return !FAnswerPending;
}

int64_t TSingleMessageWriter::Write(const void* buffer, int64_t count, int timeout) {
    if (!buffer || count <= 0 || !FMemory.Memory()) return 0;
    // An answer to a write that we gave up on would otherwise pass for the answer to this one.
    if (FAnswerPending) FOwn.Reset();
    const int64_t copied = std::min(count, FMemory.Size());
    std::memcpy(FMemory.Memory(), buffer, static_cast<size_t>(copied));
    FPeer.Set();
    FAnswerPending = WaitForOwn(timeout) != 0;
    return FAnswerPending ? 0 : copied;
}

} // namespace kestrin
