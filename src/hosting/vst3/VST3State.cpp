/*
 * Moves the plug-in's state between its component and controller and three places: the host's
 * stream, a pair of snapshots in memory and preset files. Restoring runs in a fixed order, the
 * component first, then the component's state to a separate controller, then the controller's own
 * state. The programs form one index range, with the plug-in's program lists first and the preset
 * files from FListProgramCount on; ReadPrograms builds it, and GetProgramName and SetProgram split
 * it at the same point.
 */
#include "hosting/vst3/VST3Plugin.h"

#include "base/FileNames.h"
#include "base/Files.h"
#include "hosting/CrashGuard.h"
#include "hosting/vst3/Chunks.h"
#include "hosting/vst3/PresetFile.h"
#include "hosting/vst3/Texts.h"

#include <cstring>
#include <functional>
#include <optional>

namespace kestrin {

using namespace vst3;

namespace {

// These ids stand in saved states, so a changed value would make LoadState skip or mix up the
// parts of older ones.
enum TStateChunk : int32_t { scOptions = 1, scController = 2, scComponent = 3 };
constexpr int32_t StateVersion = 1;
constexpr size_t OptionsSize = 64;
constexpr int32_t WarningBox = 48;

// Indexed by TPresetFile::Folder, in the same order as `baseOf` in ScanPresetFiles. SetProgram
// cuts the label off again to find the file.
constexpr TStringView PresetFolderLabels[] = {u"VST - User\\", u"VST - User factory\\", u"VST - Shared\\"};

TString Formatted(TStringView pattern, TStringView name) {
    return ReplaceAll(pattern, u"%s", name);
}

constexpr TStringView GetStateError =
    u"Error|There was an error getting the state of the VST3 plugin \"%s\".\r\nThe state wasn't saved.";
constexpr TStringView SetComponentStateError =
    u"Error|There was an error setting the state of the VST3 plugin \"%s\".\r\nThe component state wasn't restored.";
constexpr TStringView SetControllerStateError =
    u"Error|There was an error setting the state of the VST3 plugin \"%s\".\r\nThe controller state wasn't restored.";

// Replaces what Windows doesn't allow in a file name, so "A/B: C" becomes "A_B_ C". A backslash
// left in place would add a folder level to the preset path.
TString SafeFolderName(TStringView name) {
    TString safe(name);
    for (char16_t& c : safe)
        if (TStringView(u"\"*/:<>?\\|").find(c) != TStringView::npos) c = u'_';
    return safe;
}

/// Rewinds and calls a plug-in's state operation on a memory stream; a crash throws.
tresult StateCall(const char* what, TVST3BStream& stream, const std::function<tresult(IBStream*)>& call) {
    // One stream serves setState and then setComponentState, and the first call leaves the
    // position behind what it read.
    stream.Memory().SetPosition(0);
    return PluginCall(what, [&] { return call(&stream); });
}

} // namespace

// ---- The host's state stream ----

void TVST3Plugin::CheckStateAnswer(const char* what, tresult answer) {
    // A state that the plug-in turned down leaves it as it was: the user hears of it in the log, not by surprise.
    if (answer != kResultOk)
        Log(u"The plug-in refused its state (" + FromUTF8(what) + u" answered " + IntToStr(answer) + u")", lcProblem, 0,
            false);
}

void TVST3Plugin::SaveLoadState(TStream& stream, bool save, void*) {
    if (FIsShell) return;
    if (save)
        SaveState(stream);
    else
        LoadState(stream);
}

// `memory` changes on success alone. A refusal returns false quietly, while a crash also shows a
// message; whatever was written by then goes with the local stream.
bool TVST3Plugin::TakeState(TMemoryStream& memory, bool component) {
    TRef<TVST3BStream> state = TVST3BStream::Make();
    try {
        const tresult answer =
            component ? PluginCall("IComponent::getState", [&] { return FComponent->getState(state.Get()); })
                      : PluginCall("IEditController::getState", [&] { return FController->getState(state.Get()); });
        if (answer != kResultOk) return false;
    } catch (const std::exception& error) {
        FHost->MessageBox(Formatted(GetStateError, FName), WarningBox);
        Log(u"  Exception message: " + FromUTF8(error.what()), lcProblem, 0, true);
        return false;
    }
    memory = std::move(state->Memory());
    return true;
}

// Writes the version, then the options, component and controller chunks. A part that can't be
// taken is left out, and LoadState then leaves that part of the plug-in as it is.
void TVST3Plugin::SaveState(TStream& stream) {
    stream.WriteValue<int32_t>(StateVersion);
    uint8_t options[OptionsSize] = {};
    options[0] = FOptions[poStateOption] ? 1 : 0;
    WriteChunk(stream, scOptions, sizeof options, options);
    TMemoryStream part;
    if (FComponent && TakeState(part, true))
        WriteChunk(stream, scComponent, std::ssize(part.Bytes()), part.Bytes().data());
    if (FController && TakeState(part, false))
        WriteChunk(stream, scController, std::ssize(part.Bytes()), part.Bytes().data());
}

void TVST3Plugin::LoadState(TStream& stream) {
    int32_t version = 0;
    // A stream too short for the version, or one with a newer version, is left unread and the
    // plug-in unchanged.
    if (stream.Read(&version, sizeof version) != sizeof version || version > StateVersion) return;

    // The whole state is read and checked before any of it reaches the plug-in.
    std::optional<TBytes> options, component, controller;
    const int64_t size = stream.Size();
    while (stream.Position() < size) {
        TChunk chunk;
        if (!ReadChunkHeader(stream, chunk)) {
            Log(u"The VST3 state is damaged and was not restored", lcProblem, 0, false);
            return;
        }
        // An unknown id is skipped without giving up the rest. If an id comes twice, the later
        // chunk replaces the earlier.
        std::optional<TBytes>* target = chunk.Id == scOptions      ? &options
                                        : chunk.Id == scController ? &controller
                                        : chunk.Id == scComponent  ? &component
                                                                   : nullptr;
        if (target == nullptr) {
            SkipChunk(stream, chunk);
            continue;
        }
        // A shorter options chunk still gets a buffer of 64 bytes, so reading the first byte below
        // stays within it even when the chunk is empty.
        TBytes bytes(
            static_cast<size_t>(chunk.Id == scOptions ? std::max<int64_t>(chunk.Size, OptionsSize) : chunk.Size));
        ReadChunkData(stream, std::ssize(bytes), bytes.data(), chunk, true);
        SkipChunk(stream, chunk);
        *target = std::move(bytes);
    }

    if (options) SetOption(poStateOption, ((*options)[0] & 1) != 0);
    bool shown = false;
    const auto failed = [&](TStringView pattern, const std::exception& error) {
        const TString text = Formatted(pattern, FName);
        // One message box at most, even when both the component and the controller crash; the log
        // gets both.
        if (!std::exchange(shown, true)) FHost->MessageBox(text, WarningBox);
        Log(text, lcProblem, 0, true);
        Log(u"  Exception message: " + FromUTF8(error.what()), lcProblem, 0, true);
    };
    if (component && FComponent) {
        TRef<TVST3BStream> state = TVST3BStream::Make();
        state->Memory().Bytes() = std::move(*component);
        try {
            CheckStateAnswer("IComponent::setState", StateCall("IComponent::setState", *state.Get(),
                                                               [&](IBStream* s) { return FComponent->setState(s); }));
            // A separate controller needs the component's state to show the processor's values; a
            // single component has it already. A refusal by setState doesn't stop this step, but a
            // crash there skips it.
            if (FController && !FSingleComponent)
                CheckStateAnswer("IEditController::setComponentState",
                                 StateCall("IEditController::setComponentState", *state.Get(),
                                           [&](IBStream* s) { return FController->setComponentState(s); }));
        } catch (const std::exception& error) {
            failed(SetComponentStateError, error);
        }
    }
    // Comes after setComponentState, which could otherwise overwrite what the controller restores
    // here. It runs even when the component's part failed.
    if (controller && FController) {
        TRef<TVST3BStream> state = TVST3BStream::Make();
        state->Memory().Bytes() = std::move(*controller);
        try {
            CheckStateAnswer("IEditController::setState",
                             StateCall("IEditController::setState", *state.Get(),
                                       [&](IBStream* s) { return FController->setState(s); }));
        } catch (const std::exception& error) {
            failed(SetControllerStateError, error);
        }
    }
}

void TVST3Plugin::ShowStateError(TStringView text) {
    FHost->MessageBox(Formatted(text, FName), WarningBox);
}

// ---- Snapshots ----

void TVST3Plugin::StoreSnapshot() {
    if (!FComponent) return;
    const auto take = [&](TRef<TVST3BStream>& snapshot, bool component) {
        if (!snapshot) snapshot = TVST3BStream::Make();
        // The stream is used again for each snapshot, so a shorter state must not keep the tail of
        // a longer one.
        snapshot->Memory().Clear();
        try {
            const tresult answer = component ? StateCall("IComponent::getState", *snapshot.Get(),
                                                         [&](IBStream* s) { return FComponent->getState(s); })
                                             : StateCall("IEditController::getState", *snapshot.Get(),
                                                         [&](IBStream* s) { return FController->getState(s); });
            if (answer == kResultOk) return true;
        } catch (const std::exception&) {
            ShowStateError(GetStateError);
        }
        // Reached after a refusal or a crash: dropping the stream keeps RestoreSnapshot from
        // handing over a half-written state.
        snapshot.Reset();
        return false;
    };
    const bool component = take(FComponentSnapshot, true);
    const bool controller = component && FController && take(FControllerSnapshot, false);
    // When the component fails, the controller isn't asked and its older snapshot would remain;
    // dropping it keeps the two parts from different moments from being mixed.
    if (!controller) FControllerSnapshot.Reset();
    FOptions[poSnapshotHeld] = component && controller;
}

// Follows the order of LoadState. The snapshots stay in place, so they can be restored again.
void TVST3Plugin::RestoreSnapshot() {
    if (!FComponent) return;
    if (FComponentSnapshot) {
        try {
            CheckStateAnswer("IComponent::setState", StateCall("IComponent::setState", *FComponentSnapshot.Get(),
                                                               [&](IBStream* s) { return FComponent->setState(s); }));
            // A component may answer kResultOk and write nothing; such an empty state goes back to
            // the component but not to the controller.
            if (FController && !FSingleComponent && !FComponentSnapshot->Memory().Bytes().empty())
                CheckStateAnswer("IEditController::setComponentState",
                                 StateCall("IEditController::setComponentState", *FComponentSnapshot.Get(),
                                           [&](IBStream* s) { return FController->setComponentState(s); }));
        } catch (const std::exception&) {
            ShowStateError(SetComponentStateError);
        }
    }
    if (FControllerSnapshot && FController && !FControllerSnapshot->Memory().Bytes().empty()) {
        try {
            CheckStateAnswer("IEditController::setState",
                             StateCall("IEditController::setState", *FControllerSnapshot.Get(),
                                       [&](IBStream* s) { return FController->setState(s); }));
        } catch (const std::exception&) {
            ShowStateError(SetControllerStateError);
        }
    }
}

// ---- Presets ----

void TVST3Plugin::LoadPresetFile(TStream& stream) {
    if (!FComponent) return;
    try {
        // For a single component the controller is passed as null, so the preset's state goes to
        // the component alone.
        if (!LoadVSTPreset(stream, FInfo.ClassId, *FComponent.Get(), FSingleComponent ? nullptr : FController.Get()))
            Log(u"The preset file was refused", lcProblem, 0, false);
    } catch (const std::exception& error) {
        Log(u"EXCEPTION! \"" + FromUTF8(error.what()) + u"\"", lcProblem, 0, false);
    }
}

// ---- Programs ----

void TVST3Plugin::ReadPrograms() {
    // Cleared first, because a crash inside a PluginCall throws out of this method; the counts
    // then don't promise programs that were not read.
    FPresetInfos.clear();
    FProgramCount = 0;
    FListProgramCount = 0;
    if (FUnitInfo) {
        IUnitInfo& units = *FUnitInfo.Get();
        const int32_t lists = PluginCall("IUnitInfo::getProgramListCount", [&] { return units.getProgramListCount(); });
        const int32_t unitCount = PluginCall("IUnitInfo::getUnitCount", [&] { return units.getUnitCount(); });
        for (int32_t i = 0; i < lists; ++i) {
            ProgramListInfo list{};
            if (PluginCall("IUnitInfo::getProgramListInfo", [&] { return units.getProgramListInfo(i, &list); }) !=
                kResultOk)
                continue;
            // The list's unit is the one that names it, wherever that unit stands.
            UnitID unitId = kRootUnitId;
            for (int32_t u = 0; u < unitCount; ++u) {
                vst3::UnitInfo unit{};
                if (PluginCall("IUnitInfo::getUnitInfo", [&] { return units.getUnitInfo(u, &unit); }) == kResultOk &&
                    unit.programListId == list.id) {
                    unitId = unit.id;
                    break;
                }
            }
            // The lists are laid end to end: with lists of 3 and 2 programs, index 3 is program 0
            // of the second. A negative count adds nothing here and 0 below, so FListProgramCount
            // matches the size of FPresetInfos.
            for (int32_t j = 0; j < list.programCount; ++j) FPresetInfos.push_back({unitId, list.id, j});
            FListProgramCount += std::max(list.programCount, 0);
        }
    }
    ScanPresetFiles();
    FProgramCount = static_cast<int32_t>(FPresetFiles.size()) + FListProgramCount;
    // With 7 programs left, a current program of 9 becomes 6; with none it becomes 0.
    if (FCurrentProgram >= FProgramCount) FCurrentProgram = std::max(FProgramCount - 1, 0);
}

void TVST3Plugin::ScanPresetFiles() {
    FPresetFiles.clear();
    const TString relative = u"VST3 Presets\\" + SafeFolderName(FVendor) + u"\\" + SafeFolderName(FName) + u"\\";
    const TPresetBaseFolders& bases = PresetBaseFolders();
    const TString* baseOf[] = {&bases.User, &bases.UserFactory, &bases.Shared};
    for (int k = 0; k < 3; ++k) {
        // The base ends in a separator, so the parts are simply joined. The slot is set even for
        // an empty base, which keeps the folder numbers in step with the labels.
        FPresetFolders[static_cast<size_t>(k)] = baseOf[k]->empty() ? TString() : *baseOf[k] + relative;
        const TString& folder = FPresetFolders[static_cast<size_t>(k)];
        if (folder.empty() || !FolderExists(folder)) continue;
        std::vector<TString> files;
        const TStringView extensions[] = {u".VSTPRESET"};
        ListFilesByExtension(folder, extensions, files, {lfRelativeNames, lfNoExtensions, lfSubFolders, lfHiddenFiles});
        // A file Bass\\Deep.vstpreset in the first folder is listed as "VST - User\\Bass\\Deep"
        // with folder 0.
        for (TString& file : files) FPresetFiles.push_back({TString(PresetFolderLabels[k]) + file, k});
    }
}

TString TVST3Plugin::GetProgramName(int32_t index) {
    if (index >= 0 && index < FListProgramCount) {
        if (!FUnitInfo) return {};
        const TVST3PresetInfo& entry = FPresetInfos[static_cast<size_t>(index)];
        String128 name{};
        tresult answer = kResultFalse;
        CallGuarded([&] { answer = FUnitInfo->getProgramName(entry.ProgramListId, entry.ProgramIndex, name); });
        return answer == kResultOk ? FieldText(name) : TString();
    }
    // The files follow the lists: with 5 list programs, index 6 is file 1.
    if (index >= FListProgramCount && index < FProgramCount)
        return FPresetFiles[static_cast<size_t>(index - FListProgramCount)].Name;
    return {};
}

void TVST3Plugin::EditProgramName(int32_t index, TString& name, bool) {
    // Nothing is renamed; the caller's text is replaced by the name the program has.
    name = GetProgramName(index);
}

void TVST3Plugin::SetProgram(int32_t index) {
    if (index >= 0 && index < FListProgramCount) {
        if (!FUnitInfo) return;
        const TVST3PresetInfo& entry = FPresetInfos[static_cast<size_t>(index)];
        ParamID id = 0;
        int32_t paramIndex = -1;
        // First choice, as the change then travels like any other parameter change, to the
        // processor and the controller. The program's index is a plain value and must be
        // normalized before it is queued.
        if (FindProgramChangeParam(entry.UnitId, id, paramIndex) == 0) {
            // The parameter chooses a program of its own list, which is where this one stands.
            double value = 0;
            CallGuarded([&] { value = FController->plainParamToNormalized(id, entry.ProgramIndex); });
            QueueParamChange(static_cast<int32_t>(id), paramIndex, 0, value, true);
            return;
        }
        // Without such a parameter the program's data is fetched from the list into a stream and
        // given to the unit info. Each refusal on the way ends the attempt and leaves
        // FCurrentProgram as it was.
        if (!FProgramListData) return;
        tresult supported = kResultFalse;
        CallGuarded([&] { supported = FProgramListData->programDataSupported(entry.ProgramListId); });
        if (supported != kResultOk) return;
        TRef<TVST3BStream> data = TVST3BStream::Make();
        tresult answer = kResultFalse;
        CallGuarded(
            [&] { answer = FProgramListData->getProgramData(entry.ProgramListId, entry.ProgramIndex, data.Get()); });
        if (answer != kResultOk) return;
        // getProgramData leaves the position behind what it wrote, so the reader would find
        // nothing without this.
        data->Memory().SetPosition(0);
        CallGuarded([&] { FUnitInfo->setUnitProgramData(entry.ProgramListId, entry.ProgramIndex, data.Get()); });
        FCurrentProgram = index;
        return;
    }
    if (index >= FListProgramCount && index < FProgramCount) {
        const TPresetFile& preset = FPresetFiles[static_cast<size_t>(index - FListProgramCount)];
        // Undoes what ScanPresetFiles put together: "VST - User\\Bass\\Deep" becomes
        // Bass\\Deep.vstpreset below the first folder.
        TString name = preset.Name + u".vstpreset";
        const TStringView label = PresetFolderLabels[preset.Folder];
        if (name.starts_with(label)) name.erase(0, label.size());
        const TString path = FPresetFolders[static_cast<size_t>(preset.Folder)] + name;
        // The list dates from the last scan, so the file may be gone by now; the plug-in then
        // keeps its state.
        if (!FileExistsQuiet(path)) return;
        if (std::optional<TBytes> bytes = ReadFileBytes(path)) {
            TMemoryStream stream(std::move(*bytes));
            LoadPresetFile(stream);
        }
    }
}

} // namespace kestrin
