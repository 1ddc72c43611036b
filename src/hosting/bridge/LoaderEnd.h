#pragma once

// The loader's end of the bridge: the client of a host's wrapper bridge, which loads one plug-in and answers every
// request of the host for it, and stands in for the host towards the plug-in. What the host writes is outside bytes
// here as well: each request and record is checked against the real size of its share before it is used, and the
// addresses that a dispatcher call carries are never followed.
//
// Threads: the thread that makes it is its main thread, which must deliver what is posted to the bridge. Blocks
// arrive on the processing share's thread.

#include "hosting/bridge/WrapperBridge.h"
#include "hosting/model/AudioPlugin.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrin {

class TLoaderHost;

class TLoaderEnd {
public:
    using TFactory = std::function<TOwned<TBaseAudioPlugin>(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                                            const TAudioPluginSetup& setup)>;

    /// Engines of kind 0 through their plain entries, every other kind through the format that claims it.
    static TOwned<TBaseAudioPlugin> CreatePlugin(TAudioPluginHostIf* host, const TAudioPluginInfo& info,
                                                 const TAudioPluginSetup& setup);

    /// The client of the bridge of that name; `hostProcess` is watched, and its end ends the loader.
    explicit TLoaderEnd(TStringView bridgeName, TFactory factory = CreatePlugin, void* hostProcess = nullptr);
    ~TLoaderEnd();
    TLoaderEnd(const TLoaderEnd&) = delete;
    TLoaderEnd& operator=(const TLoaderEnd&) = delete;

    /// Opens the shares, asks the host to connect and starts the pings.
    void Connect();
    /// The host closed the plug-in, or the bridge went down: the loader may end.
    bool Finished() const { return FFinished; }

    TWrapperBridge& Bridge() { return *FBridge; }
    TBaseAudioPlugin* Plugin() const { return FPlugin.get(); }

private:
    friend class TLoaderHost;

    void HandleMessage(TBridge& sender, int32_t share, TBridgeMessage& message);
    void HandleDisconnected(TBridge& sender, int32_t reason);

    bool LoadPlugin();
    void ClosePlugin();
    void OpenEditor(int64_t parentWindow, int64_t mode);
    void CloseEditor();
    void ShowEditor();
    int64_t SaveState(int32_t kind);
    void LoadState(int32_t kind, int64_t size);
    /// Whether the plug-in processed the block.
    bool ProcessBlock();
    void FeedEvents(std::span<const std::byte> block, int64_t at, int32_t count);
    void WriteOutputEvents(std::span<std::byte> block, int64_t at);
    void SetActive(bool active, std::span<const std::byte> payload);
    void SetParameter(int32_t index, float value, int32_t flags);
    int64_t Dispatch(int32_t opcode, int32_t index, int64_t value);
    /// Writes what the host mirrors of the plug-in into the information block, growing it when it must.
    void WriteInfo();
    /// Writes the parameters' values as the plug-in reports them now into the arrays in place.
    void WriteParamValues();
    void WriteEditorSize();
    /// A line of the plug-in's log, for the host's log.
    void LogToHost(TStringView text, uint8_t category, int32_t nestingChange, bool detail);
    void SendToHost(int32_t id, int64_t arg1 = 0, int64_t arg2 = 0, TStringView text = {});
    int64_t AskHost(int32_t id, int64_t arg1 = 0, int64_t arg2 = 0, TStringView text = {});
    void PingLoop(std::stop_token stop);

    std::unique_ptr<TWrapperBridge> FBridge;
    TFactory FFactory;
    TOwned<TLoaderHost> FHost;
    TOwned<TBaseAudioPlugin> FPlugin;
    std::mutex FPluginLock; // Held by a block, so that the plug-in does not go while it processes.
    std::atomic<bool> FFinished = false;
    std::recursive_mutex FInfoLock; // The plug-in may report changes from any of its threads.
    void* FEditorWindow = nullptr;
    bool FEditorDetached = false;
    // Processing: the time of the current block, and the events that the plug-in sends during it.
    std::atomic<std::thread::id> FProcessThread;
    TAudioTimeInfo FTimeInfo{};
    std::vector<bridge::TEventRecord> FOutputEvents;
    bool FActivated = false;
    std::atomic<bool> FValuesPending = false;
    std::vector<float> FValues;
    std::jthread FPings;
};

} // namespace kestrin
