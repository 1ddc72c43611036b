#pragma once

// A host that records what hosted plug-ins tell it, and the modules that the tests load.

#include "base/Geometry.h"
#include "hosting/model/MenuItemList.h"
#include "hosting/plugin/Probe.h"
#include "hosting/vst3/VST3Plugin.h"

#include <cstring>
#include <string>
#include <vector>

namespace kestrin {

class TRecordingHost : public TBaseAudioPluginHost {
public:
    std::vector<TString> Lines;
    std::vector<TString> Boxes;
    std::vector<TString> Texts;
    /// Entries offered for every parameter's menu.
    std::vector<std::pair<std::string, int32_t>> MenuEntries;
    struct TExecuted {
        int32_t Tag, ItemId;
    };
    std::vector<TExecuted> Executed;
    TMenuItemList* Popped = nullptr;
    TPoint PoppedAt;
    int Resized = 0;
    int DisplayChanges = 0;
    int LatencyChanges = 0;
    std::vector<std::pair<int32_t, float>> Changed;
    int32_t Nesting = 0;
    TAudioTimeInfo Time{};

    void Log(TStringView text, uint8_t, int32_t nestingChange, bool) override {
        Lines.emplace_back(text);
        Nesting += nestingChange;
    }
    int32_t MessageBox(TStringView text, int32_t) override {
        Boxes.emplace_back(text);
        return 0;
    }
    void HostText(TStringView text, bool) override { Texts.emplace_back(text); }
    bool GetHostMenuItem(int32_t, int32_t index, TMenuItemRec& item) override {
        if (index < 0 || index >= static_cast<int32_t>(MenuEntries.size())) return false;
        std::strcpy(item.Caption, MenuEntries[static_cast<size_t>(index)].first.c_str());
        item.Flags = MenuEntries[static_cast<size_t>(index)].second;
        return true;
    }
    void ExecuteHostMenuItem(int32_t tag, int32_t itemId, intptr_t) override { Executed.push_back({tag, itemId}); }
    void PopupMenu(TMenuItemList& items, int32_t x, int32_t y) override {
        Popped = &items;
        PoppedAt = {x, y};
    }
    void EditorResized(bool) override { ++Resized; }
    void DisplayChanged(uint8_t, bool) override { ++DisplayChanges; }
    void GetTimeInfo(int32_t, TAudioTimeInfo& info) override { info = Time; }
    void LatencyChanged() override { ++LatencyChanges; }
    /// The test plug-in's probe, when the test wants to know whether a report came from inside its block.
    TTestProbe* Watched = nullptr;
    int IOChanges = 0, IOChangesInsideBlocks = 0;
    void IOChanged() override {
        ++IOChanges;
        IOChangesInsideBlocks += Watched != nullptr && Watched->InProcess;
    }
    void ParamChangedByPlugin(int32_t index, float value) override { Changed.emplace_back(index, value); }

    bool Logged(TStringView part) const {
        for (const TString& line : Lines)
            if (line.find(part) != TString::npos) return true;
        return false;
    }
};

/// The bundle folder of a module that the build made.
TString ModuleBundle(TStringView name);

/// Loads a module's bundle with no class chosen.
TOwned<TVST3Plugin> LoadModule(TStringView name, TAudioPluginHostIf* host, const TAudioPluginSetup& setup = {});

/// What our own test plug-in saw; it must be loaded.
TTestProbe& ProbeOf(TStringView name);

} // namespace kestrin
