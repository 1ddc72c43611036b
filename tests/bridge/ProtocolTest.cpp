/*
 * Checks the rules that both ends of the bridge share: names, texts, arguments, message flags and
 * the layout of the shared blocks. The blocks are plain byte vectors, so no second process or real
 * mapping is involved. Where a count, offset or size would come from the other end, the cases set
 * values that fit against ones that do not, and expect an empty result or a refusal instead of a
 * clipped value.
 */
#include "hosting/bridge/BridgeProtocol.h"
#include "support/Test.h"

#include <cstring>
#include <vector>

namespace kestrin::bridge {
namespace {

std::vector<std::byte> InfoBlock(std::array<uint32_t, 6> counts, size_t size = 65536) {
    std::vector<std::byte> share(size);
    std::memcpy(share.data() + InfoCountsAt, counts.data(), sizeof counts);
    return share;
}

// Copies bytes, so `at` needs no alignment; the caller must keep it and the value's size within
// the vector.
template <class T>
void Put(std::vector<std::byte>& bytes, int64_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

} // namespace

TEST(Protocol, BridgesAreNamedByAGUIDAndTheirNumberInTheProcess) {
    const TString first = NewBridgeName(), second = NewBridgeName();
    ASSERT_EQ(first[0], u'{');
    const size_t guid = first.find(u'}') + 1;
    // The number follows the brace: "{...}7" comes before "{...}8". Text that is no number would
    // give 0 twice and fail here.
    EXPECT_EQ(StrToIntDef(TStringView(second).substr(guid), 0), StrToIntDef(TStringView(first).substr(guid), 0) + 1);
    EXPECT_NE(first.substr(0, guid), second.substr(0, guid));
    // Each end reads what the other writes.
    EXPECT_EQ(PipeName(u"B", 0, TEnd::Host, true), u"B_0_reader");
    // Names follow the host's view: the pipe that the host reads is "reader", and the client opens
    // that same one to write.
    EXPECT_EQ(PipeName(u"B", 0, TEnd::Client, false), u"B_0_reader");
    EXPECT_EQ(PipeName(u"B", 4, TEnd::Host, false), u"B_4_writer");
    EXPECT_EQ(DataShareName(u"B", 6), u"B_6_data");
}

TEST(Protocol, TextsAreCutToThePayloadAndTheReadersLimit) {
    std::vector<std::byte> payload(WrapperPayloadSize);
    SetText(payload, TString(1200, u'x'));
    EXPECT_EQ(GetText(payload), TString(996, u'x'));
    std::memset(payload.data(), 'y', payload.size()); // No zero at all.
    // Ten bytes are five characters without a closing zero, so the reader has to stop at the end
    // of the span.
    EXPECT_EQ(GetText(std::span(payload).first(10)).size(), 5u);
    std::vector<std::byte> small(8);
    SetText(small, u"abcdef");
    EXPECT_EQ(GetText(small), u"abc");
}

TEST(Protocol, ArgumentsTravelInTheirLowBits) {
    EXPECT_EQ(Int32Arg(-5), -5);
    EXPECT_EQ(Int32Arg(0x1234'0000'0007), 7);
    EXPECT_EQ(ArgToSingle(SingleToArg(-0.25f)), -0.25f);
    // The bits of -0.25f are 0xBE800000; the top one is set, so as a signed argument they are
    // negative.
    EXPECT_LT(SingleToArg(-0.25f), 0);
}

TEST(Protocol, EveryMessageHasItsFlags) {
    EXPECT_EQ(MessageFlags(miConnectRequest), mfMainThread);
    EXPECT_EQ(MessageFlags(miConnected), mfSynchronous | mfMainThread);
    EXPECT_EQ(MessageFlags(miSetActive), mfSynchronous);
    EXPECT_EQ(MessageFlags(miProcess), 0);
    // An unknown number gives -1, since 0 is a valid answer for a message without flags.
    EXPECT_EQ(MessageFlags(0x1207), -1);
    for (int32_t id = miHostHook9; id <= miHostHook30; ++id) {
        EXPECT_GE(MessageFlags(id), 0) << id;
        EXPECT_TRUE(IsMessageFrom(TEnd::Client, id)) << id;
        EXPECT_EQ(IsMessageFrom(TEnd::Host, id), id == miProcessFailed) << id;
    }
    EXPECT_FALSE(IsMessageFrom(TEnd::Client, miLoadPlugin));
    EXPECT_FALSE(IsMessageFrom(TEnd::Host, miProcess)); // It travels on its own share.
}

TEST(Protocol, ABadResizeRequestIsAnsweredWithAFailure) {
    struct TCase {
        int64_t Share, Size;
        bool Done;
    };
    // Only share 6 with 100000 bytes is granted. The last case has 6 in its low 32 bits, so a
    // check made after narrowing would let it through.
    for (const TCase& c :
         {TCase{6, 100000, true}, TCase{8, 100000, false}, TCase{-1, 100000, false}, TCase{0, 100000, false},
          TCase{4, 100000, false}, TCase{1, 100000, false}, TCase{6, 0, false}, TCase{6, MaxShareSize + 1, false},
          TCase{int64_t(1) << 32 | 6, 4096, false}}) {
        TMessageHeader request{.Id = miResizeShare, .WaitId = 9, .Flags = 1, .Arg1 = c.Share, .Arg2 = c.Size};
        bool resized = false;
        const TMessageHeader reply = AnswerResizeRequest(request, WrapperShares, [&](const TResizeRequest& r) {
            EXPECT_EQ(r.Share, 6);
            return resized = true;
        });
        EXPECT_EQ(reply.Id, miReply);
        EXPECT_EQ(reply.WaitId, 9);
        EXPECT_EQ(reply.Flags, 0);
        const int64_t answer = reply.Arg1; // The packed field cannot bind to a reference.
        EXPECT_EQ(answer, c.Done ? ResizeDone : ResizeRefused) << c.Share << " " << c.Size;
        EXPECT_EQ(resized, c.Done);
    }
}

TEST(Protocol, TheInformationArraysFollowEachOtherWithinTheShare) {
    const auto arrays = LocateInfoArrays(InfoBlock({2, 0, 1, 1, 0, 3}));
    ASSERT_TRUE(arrays);
    // Two elements of 196 bytes take 392, then come elements of 69 bytes each. An array without
    // elements has offset 0 and takes no room.
    EXPECT_EQ((*arrays)[0].Offset, 9968);
    EXPECT_EQ((*arrays)[1].Offset, 0);
    EXPECT_EQ((*arrays)[2].Offset, 9968 + 392);
    EXPECT_EQ((*arrays)[3].Offset, 9968 + 392 + 69);
    EXPECT_EQ((*arrays)[5].Offset, 9968 + 392 + 138);
    EXPECT_EQ((*arrays)[5].Count, 3u);
    // Counts that lead past the share, alone or together, and a share too short for its counts.
    EXPECT_FALSE(LocateInfoArrays(InfoBlock({300, 0, 0, 0, 0, 0})));
    // Reckoned in 32 bits, this size would wrap to minus one element and the end would land just
    // below 9968, seeming to fit.
    EXPECT_FALSE(LocateInfoArrays(InfoBlock({0, 0, 0, 0, 0, 0xFFFFFFFF})));
    // The first 250 end at 9968 + 250 * 196 = 58968, still inside 65536; it is the 150 behind them
    // that go past it.
    EXPECT_FALSE(LocateInfoArrays(InfoBlock({250, 150, 0, 0, 0, 0})));
    EXPECT_FALSE(LocateInfoArrays(std::vector<std::byte>(9000)));
    EXPECT_TRUE(LocateInfoArrays(InfoBlock({0, 0, 0, 0, 0, 1}, 9968 + 69)));
}

TEST(Protocol, AProcessingBlockIsLaidOutAndCheckedAgainstItsShare) {
    const auto layout = BlockLayout(512, 4, 3);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->EventsAt, 10421);
    EXPECT_EQ(layout->Size, 10560);
    EXPECT_EQ(ChannelStride(100), 104);
    EXPECT_FALSE(BlockLayout(-1, 2, 0));
    EXPECT_FALSE(BlockLayout(1 << 24, 1000, 0));

    std::vector<std::byte> share(static_cast<size_t>(layout->Size));
    Put<int32_t>(share, BlockFramesAt, 512);
    Put<int32_t>(share, BlockEventsOffsetAt, 10421);
    Put<int32_t>(share, BlockEventCountAt, 3);
    const auto block = CheckBlock(share, 4);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Frames, 512);
    EXPECT_EQ(block->EventCount, 3);
    // Lies about the frames, the channels, the events and their place.
    EXPECT_FALSE(CheckBlock(share, 6));
    // The share is exactly 10560 bytes: a fourth event no longer fits, offset 10600 is past the
    // end, and 12 lies before the audio.
    for (const auto& [at, value] : std::initializer_list<std::pair<int64_t, int32_t>>{{BlockFramesAt, 4000},
                                                                                      {BlockFramesAt, -1},
                                                                                      {BlockEventCountAt, 4},
                                                                                      {BlockEventCountAt, -2},
                                                                                      {BlockEventsOffsetAt, 10600},
                                                                                      {BlockEventsOffsetAt, 12}}) {
        // Each lie gets a fresh copy, so that no earlier one causes the refusal.
        std::vector<std::byte> lying = share;
        Put(lying, at, value);
        EXPECT_FALSE(CheckBlock(lying, 4)) << at << " " << value;
    }
}

TEST(Protocol, ShellEntriesMustFitTheirShare) {
    std::vector<std::byte> share(LoadRequestMinimumSize);
    // The smallest share has room for one entry, so 0 and 1 fit and 2 does not.
    for (const auto& [count, fits] : {std::pair{0, true}, {1, true}, {2, false}, {-1, false}}) {
        Put<int32_t>(share, offsetof(TLoadRequest, ShellCount), count);
        EXPECT_EQ(CheckShellCount(share).has_value(), fits) << count;
    }
    TLoadRequest request;
    // Of 80 characters the field keeps 63, which leaves a place for the closing zero.
    SetFieldText(request.Vendor, TString(80, u'v'));
    EXPECT_EQ(FieldText(request.Vendor), TString(63, u'v'));
}

} // namespace kestrin::bridge
