// The other process of the pipes' tests and benchmarks (see Peer.h).

#include "bridge/windows/Peer.h"
#include "hosting/bridge/Bridge.h"
#include "hosting/bridge/Pipes.h"
#include "hosting/bridge/WrapperBridge.h"

#include <cstring>

#include <array>
#include <cwchar>
#include <thread>
#include <vector>

using namespace kestrin;

namespace {

// Opens both pipes by name and answers until a message of another size arrives. The exit code
// tells the test what went wrong: 2 for a pipe that did not open, 3 for a failed read, 4 for a
// failed write.
int Echo(const TString& name) {
    TMultiMessageReader in;
    TMultiMessageWriter out;
    if (!in.Open(name + u"_in", sizeof(TPeerMessage), 16) || !out.Open(name + u"_out", sizeof(TPeerMessage), 16))
        return 2;
    TPeerMessage message;
    for (;;) {
        const int64_t size = in.Read(&message, sizeof message, 10000);
        // One byte is the agreed end and gives 0. Any other size, including the result of a read
        // that got nothing within 10 seconds, gives 3.
        if (size != sizeof message) return size == 1 ? 0 : 3;
        if (out.Write(&message, sizeof message, 10000) != sizeof message) return 4;
    }
}

// Answers each ping with one pong. The events reset themselves, so one Set releases one wait.
int Events(const TString& name) {
    TSyncEvent ping, pong, stop;
    if (!ping.Open(name + u"_ping", TEventReset::Auto) || !pong.Open(name + u"_pong", TEventReset::Auto) ||
        !stop.Open(name + u"_stop", TEventReset::Auto))
        return 2;
    TSyncEvent* const waits[] = {&ping, &stop};
    for (;;) {
        const int woken = WaitForAny(waits, 10000);
        // The result is an index into waits: 0 is ping, 1 is stop, and anything else ends the peer
        // with 3. The order of the array therefore matters here.
        if (woken != 0) return woken == 1 ? 0 : 3;
        pong.Set();
    }
}

int Write(const TString& name, int writers, int count) {
    TMultiMessageWriter out;
    if (!out.Open(name, sizeof(TPeerMessage), 64)) return 2;
    std::atomic<int> failed = 0;
    {
        // The inner scope joins all threads at its end, before failed is read for the exit code.
        // All of them write through the one writer, which is what the test is about.
        std::vector<std::jthread> threads;
        for (int w = 0; w < writers; ++w)
            threads.emplace_back([&, w] {
                for (int i = 0; i < count; ++i) {
                    const TPeerMessage message{w, i};
                    if (out.Write(&message, sizeof message, 10000) != sizeof message) ++failed;
                }
            });
    }
    return failed == 0 ? 0 : 3;
}

/// A loader that crashes in the middle of a call: it ends without a word to the host.
int Client(const TString& name) {
    // The handler is set before Connect, so the first request cannot arrive without it.
    // TerminateProcess runs no destructors, so the bridge gets no chance to say goodbye.
    TBridge bridge(name, bridge::WrapperPayloadSize);
    bridge.Events.OnMessage = [](TBridge&, int32_t, TBridgeMessage&) { TerminateProcess(GetCurrentProcess(), 3); };
    bridge.Connect();
    for (int i = 0; i < 20000; ++i) {
        bridge.PumpPosted();
        Sleep(1);
    }
    // Reached only when no request came during the 20000 rounds, so a 4 tells this apart from the
    // intended death with 3.
    return 4;
}

/// A loader whose plug-in passes its two input channels through, until the host goes.
int Wrapper(const TString& name) {
    TWrapperBridge loader(name);
    loader.Events.OnMessage = [&loader](TBridge&, int32_t share, TBridgeMessage& message) {
        if (share != bridge::shProcess) return;
        const TShareView block = loader.Block();
        const auto view = bridge::CheckBlock(block, 4);
        if (!view) return;
        // The stride counts floats, and this turns it into bytes. With a stride of 512 a channel
        // takes 2048 bytes, so the two inputs fill the first 4096 bytes after the header and the
        // outputs start right behind them.
        const size_t channel = static_cast<size_t>(bridge::ChannelStride(view->Frames)) * sizeof(float);
        std::memcpy(block.data() + bridge::BlockHeaderSize + 2 * channel, block.data() + bridge::BlockHeaderSize,
                    2 * channel);
        message.Header().Arg1 = 1; // Processed.
    };
    loader.Connect();
    // Messages are pumped until the host disconnects. The limit of 60000 rounds, roughly a minute
    // or more, keeps a forgotten peer from staying forever, and then the result is 4.
    for (int i = 0; i < 60000 && !loader.Disconnected(); ++i) {
        loader.PumpPosted();
        Sleep(1);
    }
    return loader.Disconnected() ? 0 : 4;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 1;
    const std::wstring mode = argv[1];
    const TString name = FromWide(argv[2]);
    if (mode == L"echo") return Echo(name);
    if (mode == L"events") return Events(name);
    if (mode == L"client") return Client(name);
    if (mode == L"wrapper") return Wrapper(name);
    // Five arguments are the program, the mode, the name and the two numbers. Text that is not a
    // number becomes 0, which means no threads or no messages. A wrong count of arguments falls
    // through to 1.
    if (mode == L"write" && argc == 5)
        return Write(name, std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10));
    return 1;
}
