#pragma once

// Channels for fixed-size messages between two processes of one machine, made of named shared memory and named events.
// A multi-message pipe is a ring of slots, so a writer can queue several messages before the reader takes them. A
// single-message pipe has one buffer and a hand-shake: its writer waits until the reader has taken the message, or
// has finished with it. A message is a run of at most the pipe's message size bytes; nothing here knows what it says.
//
// For a pipe named N:
//
//     object    multi-message pipe                             single-message pipe
//     memory    N_memory                                       N_memory
//     events    N_evt_available (space), N_evt_signal (data)   N_evt_reader (the reader's), N_evt_writer (the writer's)
//
// Timeouts are in milliseconds, -1 waiting without limit. Every failure (time-out, abort, wake, a broken ring) reads or
// writes 0 bytes.

#include "hosting/bridge/SharedObjects.h"
#include "hosting/bridge/SharedRing.h"

#include <memory>

namespace kestrin {

class TInterProcessPipe {
public:
    virtual ~TInterProcessPipe() = default;

    /// Opens the pipe of that name, or of a new GUID when `name` is empty. A multi-message pipe holds `count` - 1
    /// messages; a single-message pipe ignores `count`.
    virtual bool Open(TStringView name, int64_t messageSize, int32_t count) = 0;
    virtual void Close() = 0;
    /// Ends the waits of this end.
    virtual void Abort() = 0;
    /// Ends one wait of each side of a multi-message pipe.
    virtual void Wake() {}
    virtual bool IsValid() { return true; }
    /// Whether the other process broke the pipe with positions or sizes that it cannot hold: nothing more is read or
    /// written through it.
    virtual bool Broken() const { return false; }
    /// The reader's: the bytes of the next message copied to `buffer`, at most `count`; the rest of it is lost.
    virtual int64_t Read(void* buffer, int64_t count, int timeout);
    /// A single reader that does not acknowledge by itself tells the writer that it has finished with the message.
    virtual void Acknowledge() {}
    /// The same with an answer, which takes the message's place in the pipe's memory for the writer to read.
    virtual void Answer(const void*, int64_t) { Acknowledge(); }
    /// A single writer after a write: what stands in the pipe's memory now, at most `count` bytes.
    virtual int64_t ReadAnswer(void*, int64_t) { return 0; }
    /// A single writer whose answer was not the one it waited for: waits for the reader's next acknowledgement.
    virtual bool AwaitAnswer(int) { return false; }
    /// The writer's: sends at most the message size of `count` bytes, and answers how many went.
    virtual int64_t Write(const void* buffer, int64_t count, int timeout);

    bool IsReader() const { return FIsReader; }
    const TString& Name() const { return FName; }
    /// A multi-message pipe's slot size, a single-message pipe's message size.
    int64_t MessageSize() const { return FMessageSize; }

protected:
    explicit TInterProcessPipe(bool isReader) : FIsReader(isReader) {}

    const bool FIsReader;
    TString FName;
    int64_t FMessageSize = 0;
};

class TMultiMessagePipe : public TInterProcessPipe {
public:
    ~TMultiMessagePipe() override { Close(); }

    bool Open(TStringView name, int64_t messageSize, int32_t count) override;
    void Close() override;
    void Abort() override;
    void Wake() override;
    bool Broken() const override { return FRing && FRing->Broken(); }

protected:
    using TInterProcessPipe::TInterProcessPipe;

    TSharedMemory FMemory;
    std::unique_ptr<TLFSharedRingBuffer> FRing;
    bool FAborted = false;
};

class TMultiMessageReader : public TMultiMessagePipe {
public:
    TMultiMessageReader() : TMultiMessagePipe(true) {}
    int64_t Read(void* buffer, int64_t count, int timeout) override;
};

class TMultiMessageWriter : public TMultiMessagePipe {
public:
    TMultiMessageWriter() : TMultiMessagePipe(false) {}
    int64_t Write(const void* buffer, int64_t count, int timeout) override;
};

class TSingleMessagePipe : public TInterProcessPipe {
public:
    /// Leaves the peer's event unsignalled, so that no stale signal outlives this end.
    ~TSingleMessagePipe() override;

    bool Open(TStringView name, int64_t messageSize, int32_t count) override;
    void Close() override;
    /// Ends one wait.
    void Abort() override;

protected:
    using TInterProcessPipe::TInterProcessPipe;

    /// The index of the event that ended the wait: 0 our own, 1 the abort; -1 on a time-out or a failure.
    int WaitForOwn(int timeout);

    TSharedMemory FMemory;
    TSyncEvent FOwn, FPeer, FAbort;
};

class TSingleMessageReader : public TSingleMessagePipe {
public:
    /// With `autoAcknowledge` the writer goes on as soon as the message is copied out.
    explicit TSingleMessageReader(bool autoAcknowledge) : TSingleMessagePipe(true), FAutoAcknowledge(autoAcknowledge) {}
    int64_t Read(void* buffer, int64_t count, int timeout) override;
    void Acknowledge() override;
    void Answer(const void* answer, int64_t count) override;

private:
    const bool FAutoAcknowledge;
};

class TSingleMessageWriter : public TSingleMessagePipe {
public:
    TSingleMessageWriter() : TSingleMessagePipe(false) {}
    int64_t Write(const void* buffer, int64_t count, int timeout) override;
    int64_t ReadAnswer(void* buffer, int64_t count) override;
    bool AwaitAnswer(int timeout) override;

private:
    bool FAnswerPending = false; // The last write ended before the reader answered it.
};

} // namespace kestrin
