/*
 * Tests the objects that the host side hands to a VST3 module, then the loading of whole modules.
 * The stream, attribute list, parameter changes and event list are called directly through their
 * interface methods, with output arguments preset to values that a missing write would leave
 * behind. The module tests load real bundles and read the outcome from the plug-in and from the
 * recording host's log, because a failed load still returns an object.
 */
#include "hosting/vst3/HostObjects.h"
#include "hosting/HostingFixture.h"
#include "hosting/model/ShellPlugins.h"
#include "hosting/vst3/ProcessObjects.h"
#include "support/Test.h"

namespace kestrin {
namespace {

using namespace vst3;

TEST(HostStream, RefusesPlacesBeforeItsStart) {
    TRef<TVST3BStream> stream = TVST3BStream::Make();
    char bytes[10] = {};
    stream->write(bytes, 10, nullptr);
    int64_t position = 0;
    // Ten bytes were written, so four before the end is position 6.
    EXPECT_EQ(stream->seek(-4, kIBSeekEnd, &position), kResultOk);
    EXPECT_EQ(position, 6);
    // 6 - 12 would be -6: the call is refused and the position stays at 6. An unknown seek mode is
    // refused as well.
    EXPECT_EQ(stream->seek(-12, kIBSeekCur, &position), kInvalidArgument);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(stream->seek(0, 7, &position), kInvalidArgument);
    int32_t read = -1;
    // Ten bytes are asked for but only 10 - 6 = 4 remain; a short read is still a success, and the
    // count tells the difference.
    EXPECT_EQ(stream->read(bytes, 10, &read), kResultOk);
    EXPECT_EQ(read, 4);
    // Starts as a non-null pointer to show that a refused query clears it.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(stream->queryInterface(IMessage_iid.Bytes, &other), kNoInterface);
    EXPECT_EQ(other, nullptr);
}

TEST(AttributeList, KeepsOneEntryOfOneKindForEachId) {
    TRef<TVST3AttributeList> list = TVST3AttributeList::Make();
    list->setInt("key", 5);
    // Replaces the integer under the same id, so the count stays 1 and getInt no longer finds it.
    list->setFloat("key", 2.5);
    EXPECT_EQ(list->Count(), 1);
    int64_t integer = 0;
    EXPECT_EQ(list->getInt("key", &integer), kResultFalse);
    double real = 0;
    EXPECT_EQ(list->getFloat("key", &real), kResultOk);
    EXPECT_EQ(real, 2.5);

    list->setString("text", u"Hello");
    char16 small[2] = {u'x', u'x'};
    // The size is in bytes: 4 bytes hold two char16, which leaves room for the H and the
    // terminator.
    EXPECT_EQ(list->getString("text", small, 4), kResultOk);
    EXPECT_EQ(small[0], u'H');
    EXPECT_EQ(small[1], u'\0');

    const uint8_t data[] = {1, 2, 3};
    list->setBinary("blob", data, 3);
    const void* kept = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(list->getBinary("blob", &kept, &size), kResultOk);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(static_cast<const uint8_t*>(kept)[2], 3);
    EXPECT_EQ(list->getBinary("KEY", &kept, &size), kResultFalse);
}

TEST(ParameterChanges, ReuseParkedQueuesEmpty) {
    TRef<TVST3ParameterChanges> changes = TVST3ParameterChanges::Make();
    const ParamID first = 5, second = 9;
    int32_t index = -1;
    IParamValueQueue* queue = changes->addParameterData(&first, &index);
    queue->addPoint(10, 0.5, &index);
    // Points are kept in order of their offset, so this later call lands in front, at index 0.
    queue->addPoint(0, 0.25, &index);
    EXPECT_EQ(index, 0);
    // An offset that is already there takes the new value instead of a second point: 0.5 becomes
    // 0.75 and the count stays 2.
    queue->addPoint(10, 0.75, &index);
    ASSERT_EQ(queue->getPointCount(), 2);
    int32_t offset = 0;
    double value = 0;
    queue->getPoint(1, &offset, &value);
    EXPECT_EQ(offset, 10);
    EXPECT_EQ(value, 0.75);
    EXPECT_EQ(queue->getPoint(2, &offset, &value), kResultFalse);
    EXPECT_EQ(changes->addParameterData(&first, &index), queue);

    // The queue object outlives the clearing and serves the next parameter, whichever it is. A
    // queue pointer kept from before may therefore stand for another id afterwards.
    changes->Clear();
    EXPECT_EQ(changes->getParameterCount(), 0);
    EXPECT_EQ(changes->getParameterData(0), nullptr);
    IParamValueQueue* reused = changes->addParameterData(&second, &index);
    EXPECT_EQ(reused, queue);
    EXPECT_EQ(reused->getParameterId(), second);
    EXPECT_EQ(reused->getPointCount(), 0);
}

TEST(EventList, ZeroesAnEventOutsideIt) {
    TRef<TVST3EventList> list = TVST3EventList::Make();
    Event e{};
    e.sampleOffset = 3;
    list->addEvent(&e);
    Event out;
    // A leftover value, which the failed getEvent must overwrite with zero.
    out.sampleOffset = 77;
    EXPECT_EQ(list->getEvent(1, &out), kResultFalse);
    EXPECT_EQ(out.sampleOffset, 0);
    EXPECT_EQ(list->getEvent(0, &out), kResultOk);
    EXPECT_EQ(out.sampleOffset, 3);
}

TEST(VST3Modules, LoadAShellAsItsList) {
    auto host = Make<TRecordingHost>();
    auto shell = LoadModule(u"TestShell", host.get());
    // A shell counts as loaded although it finishes early: it offers a list to choose from, but no
    // editor and no parameters of its own.
    ASSERT_TRUE(shell->Loaded());
    EXPECT_TRUE(shell->IsShell());
    ASSERT_EQ(shell->ShellPlugins().Count(), 3);
    EXPECT_EQ(shell->ShellPlugins().Get(0)->Name, u"Alpha");
    EXPECT_EQ(shell->ShellPlugins().Get(2)->Name, u"Gamma");
    // An effect that may also be played as an instrument stays an effect.
    EXPECT_EQ(shell->ShellPlugins().Get(0)->Kind, pkVST3);
    EXPECT_EQ(shell->EditorCount(), 0);
    EXPECT_EQ(shell->ParamCount(), 0);
    EXPECT_EQ(shell->Capabilities(), 0x473B1Eu);
    EXPECT_TRUE(host->Logged(u"Finished early 1"));
}

TEST(VST3Modules, RefuseAPluginWithoutAController) {
    auto host = Make<TRecordingHost>();
    auto plugin = LoadModule(u"TestNoController", host.get());
    // The object exists but is not loaded, and it reports no capabilities.
    EXPECT_FALSE(plugin->Loaded());
    EXPECT_TRUE(host->Logged(u"Finished early 3"));
    EXPECT_EQ(plugin->Capabilities(), 0u);
}

TEST(VST3Modules, LiveAndDieWithTheirOwnHost) {
    // Its last trace line goes to its own stand-in host, which must still be there (the sanitizers watch).
    auto plugin = LoadModule(u"TestSynth", nullptr);
    ASSERT_TRUE(plugin->Loaded());
    // Given no host, the plug-in makes a TDummyHost for itself.
    EXPECT_NE(dynamic_cast<TDummyHost*>(&plugin->Host()), nullptr);
    plugin.reset();
}

TEST(VST3Modules, FailWithTheReasonWhenTheFileIsMissing) {
    auto host = Make<TRecordingHost>();
    auto plugin = LoadModule(u"Nowhere", host.get());
    EXPECT_FALSE(plugin->Loaded());
    EXPECT_TRUE(host->Logged(u"could not be opened"));
}

} // namespace
} // namespace kestrin
