// A loader of our own that misbehaves on command, against the host's end of the bridge: the host survives each case,
// every call returns within its deadline, and what the caller gave stays as it was.

#include "base/Stream.h"
#include "bridge/DeferredProxy.h"
#include "hosting/bridge/BridgedPlugin.h"
#include "support/Test.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace kestrin {
namespace {

using namespace bridge;
using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Short deadlines for the host, and bounds many times longer for the checks, so that a slow machine passes too.
constexpr int CallTimeout = 300;
constexpr auto Bound = 8s;

enum class TMisdeed {
    None,
    HangInSave,    ///< Never answers a state save, while it keeps pinging.
    HangInParam,   ///< Never answers a parameter change.
    HangInBlock,   ///< Never answers a block.
    AnswerTwice,   ///< Answers each block, and then again.
    AnswerEarlier, ///< Answers each block first with the sequence of the block before.
    StopPinging,   ///< Answers, but sends no pings.
    DieInSave,     ///< Sends the start of a message in answer to a save, and nothing more: no answer, no pings.
};

/// The loader's end, raw: it answers the requests of a proxy for a plug-in of one parameter named "Scale" and two
/// channels in and out, which halves its input, and misbehaves as told.
class TRogueLoader {
public:
    std::atomic<TMisdeed> Misdeed = TMisdeed::None;
    std::atomic<bool> Release = false;
    static constexpr int32_t StateSize = 100000;

    void Start(TStringView name) {
        FThread = std::jthread([this, name = TString(name)](std::stop_token stop) {
            Bridge = std::make_unique<TWrapperBridge>(name);
            Bridge->Events.OnMessage = [this](TBridge&, int32_t share, TBridgeMessage& message) {
                Handle(share, message);
            };
            Bridge->Connect();
            FReady.Set();
            auto nextPing = TClock::now();
            while (!stop.stop_requested() && !FEnd) {
                Bridge->PumpPosted();
                if (Bridge->Connected() && Misdeed != TMisdeed::StopPinging && TClock::now() >= nextPing) {
                    nextPing = TClock::now() + std::chrono::milliseconds(PingPeriodMs);
                    if (TBridgeMessage* ping = Bridge->AcquireMessage(shPing)) {
                        ping->Header().Id = miPing;
                        ping->Header().Flags = MessageFlags(miPing);
                        Bridge->Send(shPing, *ping, true);
                    }
                }
                std::this_thread::sleep_for(1ms);
            }
            Release = true;
            Bridge.reset();
        });
        FReady.Wait();
    }
    void End() {
        Release = true;
        FEnd = true;
        if (FThread.joinable()) FThread.join();
    }
    ~TRogueLoader() { End(); }

    /// Grows a share by a page at a time from a thread of the loader, until stopped.
    void StartResizing(int32_t share) {
        FResizer = std::jthread([this, share](std::stop_token stop) {
            for (int64_t size = 65536 + 4096; !stop.stop_requested() && size < (int64_t(8) << 20); size += 4096) {
                if (!Bridge->Connected()) break;
                Bridge->ResizeShare(share, size, true);
                ++Resizes;
                std::this_thread::yield();
            }
        });
    }
    void StopResizing() {
        FResizer.request_stop();
        if (FResizer.joinable()) FResizer.join();
    }

    std::unique_ptr<TWrapperBridge> Bridge;
    std::atomic<int> Resizes = 0;

private:
    void Hang() {
        while (!Release) std::this_thread::sleep_for(1ms);
    }

    void Handle(int32_t share, TBridgeMessage& message) {
        TMessageHeader& header = message.Header();
        if (share == shProcess) return Process(message);
        switch (header.Id) {
        case miLoadPlugin:
            WriteInfo();
            header.Arg1 = 1;
            break;
        case miSaveState: {
            if (Misdeed == TMisdeed::HangInSave) Hang();
            if (Misdeed == TMisdeed::DieInSave) {
                // Straight into the ring that the host reads: a piece too short for a header, as a loader leaves
                // that dies while it writes.
                TMultiMessageWriter raw;
                if (raw.Open(PipeName(Bridge->Name(), shMessages, TEnd::Client, false), HeaderSize + WrapperPayloadSize,
                             16)) {
                    const std::array<std::byte, 20> piece{std::byte{0x00}, std::byte{0x02}};
                    raw.Write(piece.data(), int64_t(piece.size()), 0);
                }
                Misdeed = TMisdeed::StopPinging;
                Hang();
            }
            if (!Bridge->EnsureShareSize(shRequest, StateSize, false)) break;
            const TShareView request = Bridge->Request();
            if (request.size() < size_t(StateSize)) break;
            std::memset(request.data(), 0x3C, StateSize);
            header.Arg1 = StateSize;
            break;
        }
        case miParamValue:
            if (Misdeed == TMisdeed::HangInParam) Hang();
            break;
        default: break;
        }
    }

    void WriteInfo() {
        const std::array<uint32_t, 6> counts{1, 0, 1, 1, 0, 0};
        const TShareView info = Bridge->Info();
        std::memcpy(info.data() + InfoCountsAt, counts.data(), sizeof counts);
        WriteTextAt(info, InfoArraysAt + ParamNameAt, InfoShortChars, u"Scale");
        for (int bus = 0; bus < 2; ++bus)
            WriteValue<int32_t>(info, InfoArraysAt + InfoElementSizes[0] + InfoElementSizes[2] * bus + BusChannelsAt,
                                2);
    }

    void Process(TBridgeMessage& message) {
        TMessageHeader& header = message.Header();
        if (Misdeed == TMisdeed::HangInBlock) Hang();
        TInterProcessPipe& reader = message.Share().Reader();
        if (Misdeed == TMisdeed::AnswerEarlier) {
            const TMessageHeader early{.Id = miReply, .WaitId = header.WaitId - 1, .Arg1 = 1};
            reader.Answer(&early, sizeof early);
            std::this_thread::sleep_for(5ms);
        }
        {
            const TShareView block = Bridge->Block();
            const std::optional<TBlockView> view = CheckBlock(block, 4);
            if (!view) return;
            auto* audio = reinterpret_cast<float*>(block.data() + BlockHeaderSize);
            const int64_t stride = ChannelStride(view->Frames);
            for (int c = 0; c < 2; ++c)
                for (int32_t i = 0; i < view->Frames; ++i) audio[stride * (2 + c) + i] = audio[stride * c + i] / 2;
            WriteValue<int32_t>(block, BlockEventCountAt, 0);
        }
        header.Arg1 = 1;
        if (Misdeed == TMisdeed::AnswerTwice) {
            const TMessageHeader answer{.Id = miReply, .WaitId = header.WaitId, .Arg1 = 1};
            reader.Answer(&answer, sizeof answer);
        }
    }

    std::jthread FThread, FResizer;
    TEvent FReady;
    std::atomic<bool> FEnd = false;
};

class TQuietHost final : public TBaseAudioPluginHost {};

/// A proxy connected to a rogue loader, with short deadlines.
struct TRogueBridged {
    TOwned<TQuietHost> Host = Make<TQuietHost>();
    TOwned<TBridgedPlugin> Plugin;
    TRogueLoader Loader;

    /// `timeout` bounds each call and block.
    explicit TRogueBridged(int timeout = CallTimeout) {
        Plugin = MakeDeferredProxy(Host.get());
        Plugin->Bridge().SetCallTimeout(timeout);
        Plugin->SetProcessTimeout(timeout);
        Plugin->LoadPluginWith([this] {
            Loader.Start(Plugin->Bridge().Name());
            return true;
        });
    }
    ~TRogueBridged() {
        Loader.Release = true;
        Plugin = nullptr;
        Loader.End();
    }

    /// Runs one block of 64 frames of ones; outputs start at 9.
    bool Block(std::vector<float>& out) {
        std::vector<float> in(64, 1.0f);
        out.assign(128, 9.0f);
        const float* inputs[] = {in.data(), in.data()};
        float* outputs[] = {out.data(), out.data() + 64};
        return Plugin->TryProcess(inputs, outputs, 64);
    }
};

/// Runs `call` and answers how long it took.
TClock::duration Timed(const std::function<void()>& call) {
    const auto start = TClock::now();
    call();
    return TClock::now() - start;
}

bool Untouched(const std::vector<float>& out) {
    return std::all_of(out.begin(), out.end(), [](float value) { return value == 9.0f; });
}

} // namespace

TEST(RogueLoader, AnsweringLoaderWorksAsAPlugin) {
    TRogueBridged bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    EXPECT_EQ(bridged.Plugin->GetParamName(0), u"Scale");
    std::vector<float> out;
    ASSERT_TRUE(bridged.Block(out));
    EXPECT_EQ(out[0], 0.5f);
    TMemoryStream saved;
    bridged.Plugin->SaveLoadState(saved, true, nullptr);
    EXPECT_EQ(saved.Size(), TRogueLoader::StateSize);
}

TEST(RogueLoader, ASharesGrowingUnderTheHostsReadsNeverReachFreedMemory) {
    // Share 3 while the host reads parameter names, 5 while it runs blocks, 6 while it saves states: every read either
    // sees the whole old mapping or the whole new one.
    for (const int32_t share : {shInfo, shBlock, shRequest}) {
        // A loader that resizes is no hung one: the calls get the usual time.
        TRogueBridged bridged(TWrapperBridge::CallTimeoutMs);
        ASSERT_TRUE(bridged.Plugin->Loaded());
        bridged.Loader.StartResizing(share);
        const auto end = TClock::now() + 1500ms;
        int rounds = 0;
        while ((TClock::now() < end || bridged.Loader.Resizes < 5) && TClock::now() < end + Bound &&
               bridged.Plugin->Bridge().Connected()) {
            ++rounds;
            if (share == shInfo) {
                const TString name = bridged.Plugin->GetParamName(0);
                EXPECT_TRUE(name == u"Scale" || name.empty()) << ToUTF8(name);
            } else if (share == shBlock) {
                std::vector<float> out;
                if (bridged.Block(out))
                    EXPECT_EQ(out[63], 0.5f);
                else
                    EXPECT_TRUE(Untouched(out));
            } else {
                TMemoryStream saved;
                bridged.Plugin->SaveLoadState(saved, true, nullptr);
                EXPECT_TRUE(saved.Size() == 0 || saved.Size() == TRogueLoader::StateSize) << saved.Size();
            }
        }
        // Resizes are part of the protocol: however many come, the connection stands.
        EXPECT_TRUE(bridged.Plugin->Bridge().Connected()) << share;
        bridged.Loader.StopResizing();
        EXPECT_GT(rounds, 0) << share;
        EXPECT_GE(bridged.Loader.Resizes, 5) << share;
    }
}

TEST(RogueLoader, ALoaderThatDoesNotAnswerIsGivenUpWithinTheDeadline) {
    const struct {
        TMisdeed Misdeed;
        const char* What;
    } cases[] = {
        {TMisdeed::HangInSave, "save"}, {TMisdeed::HangInParam, "parameter"}, {TMisdeed::HangInBlock, "block"}};
    for (const auto& c : cases) {
        TRogueBridged bridged;
        ASSERT_TRUE(bridged.Plugin->Loaded());
        bridged.Loader.Misdeed = c.Misdeed;
        std::vector<float> out;
        TMemoryStream saved;
        bool processed = true;
        const auto took = Timed([&] {
            if (c.Misdeed == TMisdeed::HangInSave || c.Misdeed == TMisdeed::DieInSave)
                bridged.Plugin->SaveLoadState(saved, true, nullptr);
            if (c.Misdeed == TMisdeed::HangInParam) bridged.Plugin->SetParamValue(0, 0.5f, false, false);
            if (c.Misdeed == TMisdeed::HangInBlock) processed = bridged.Block(out);
        });
        EXPECT_LT(took, Bound) << c.What;
        // The deadline, not the pings (which went on but for the dying loader), ended the wait, and the loader counts
        // as gone from then on.
        EXPECT_FALSE(bridged.Plugin->Bridge().Connected()) << c.What;
        EXPECT_EQ(saved.Size(), 0) << c.What;
        if (c.Misdeed == TMisdeed::HangInBlock) {
            EXPECT_FALSE(processed);
            EXPECT_TRUE(Untouched(out));
        }
        EXPECT_FALSE(bridged.Block(out)) << c.What;
    }
}

TEST(RogueLoader, AnAnswerToAnotherBlockIsNotTakenForThisOne) {
    // Had the host taken an answer meant for another block, the loader would not yet have written this one's outputs.
    {
        TRogueBridged bridged;
        ASSERT_TRUE(bridged.Plugin->Loaded());
        bridged.Loader.Misdeed = TMisdeed::AnswerEarlier;
        for (int i = 0; i < 20; ++i) {
            std::vector<float> out;
            ASSERT_TRUE(bridged.Block(out)) << i;
            ASSERT_EQ(out[127], 0.5f) << i;
        }
        EXPECT_TRUE(bridged.Plugin->Bridge().Connected());
    }
    // A second answer may land on the next request in the shared memory and spoil it: that block then fails, as the
    // loader's fault, but none passes for processed without its outputs.
    TRogueBridged bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    bridged.Loader.Misdeed = TMisdeed::AnswerTwice;
    for (int i = 0; i < 20 && bridged.Plugin->Bridge().Connected(); ++i) {
        std::vector<float> out;
        if (bridged.Block(out))
            ASSERT_EQ(out[127], 0.5f) << i;
        else
            ASSERT_TRUE(Untouched(out)) << i;
    }
}

TEST(RogueLoader, ALoaderThatStopsPingingIsTakenForGone) {
    TRogueBridged bridged;
    ASSERT_TRUE(bridged.Plugin->Loaded());
    bridged.Plugin->Bridge().SetPingLimit(CallTimeout);
    bridged.Loader.Misdeed = TMisdeed::StopPinging;
    const auto end = TClock::now() + Bound;
    while (bridged.Plugin->Bridge().Connected() && TClock::now() < end) {
        bridged.Plugin->Bridge().PumpPosted();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(bridged.Plugin->Bridge().Connected());
}

TEST(RogueLoader, TornRingsEndTheConnectionAndNoCallWaitsForThem) {
    // Garbage over the positions of either ring of the messages, as a loader that writes past its memory leaves it.
    for (const bool towardsHost : {true, false}) {
        TRogueBridged bridged;
        ASSERT_TRUE(bridged.Plugin->Loaded());
        const TString name = bridged.Plugin->Bridge().Name();
        TSharedMemory ring;
        ASSERT_TRUE(ring.Open(PipeName(name, shMessages, TEnd::Client, !towardsHost) + u"_memory", 16));
        const int32_t garbage[4] = {-7, 123456, 99, -1};
        std::memcpy(ring.Memory(), garbage, sizeof garbage);
        TMemoryStream saved;
        const auto took = Timed([&] {
            bridged.Plugin->SaveLoadState(saved, true, nullptr);
            bridged.Plugin->SetParamValue(0, 0.25f, false, false);
        });
        EXPECT_LT(took, Bound) << towardsHost;
        EXPECT_EQ(saved.Size(), 0);
        const auto end = TClock::now() + Bound;
        while (bridged.Plugin->Bridge().Connected() && TClock::now() < end) {
            bridged.Plugin->Bridge().PumpPosted();
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_FALSE(bridged.Plugin->Bridge().Connected()) << towardsHost;
    }
}

} // namespace kestrin
