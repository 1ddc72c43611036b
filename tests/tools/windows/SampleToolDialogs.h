// What the tests of the audio tools' dialogs share: an editor in sample mode over a stereo sample, undo files and
// settings of their own, the preview that the editor plays, and the sample's exact contents.
#pragma once

#include "ToolDialogs.h"
#include "controls/panels/VectorPanel.h"
#include "editor/windows/MEnvEditor.h"
#include "support/Folders.h"
#include "support/Samples.h"
#include "tools/windows/MEBaseModalForm.h"

namespace kestrin {

/// The format, length and data of a sample, to compare byte for byte.
struct TSampleBytes {
    int Channels = 0;
    TSampleFormat Format{};
    std::vector<uint8_t> Data;
    bool operator==(const TSampleBytes&) const = default;
};

inline TSampleBytes BytesOf(const TWAVSample& sample) {
    TSampleBytes bytes{sample.Channels(), sample.Format(), {}};
    if (sample.Length() > 0) {
        const uint8_t* data = sample.GetFramePtr(0);
        bytes.Data.assign(data, data + size_t(sample.Length()) * sample.BytesPerFrame());
    }
    return bytes;
}

/// Every visible control lies inside its parent's client area, and no two action buttons of the form overlap.
inline void ExpectInside(TWinControl& parent, const std::string& where) {
    std::vector<TRect> buttons;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* child = parent.Controls(i);
        if (!child->Visible()) continue;
        EXPECT_TRUE(parent.ClientRect().Encloses(child->BoundsRect())) << where << ": " << ToUTF8(child->Name());
        if (child->Tag >= TMEBaseModalForm::FirstButtonTag && child->Tag <= TMEBaseModalForm::LastButtonTag &&
            child->Parent() == &parent)
            buttons.push_back(child->BoundsRect());
        auto* box = dynamic_cast<TVectorPanel*>(child);
        // A folded box hides what it holds, and an editor lays out its own parts.
        if ((box && box->Collapsed()) || dynamic_cast<TMEnvEditor*>(child)) continue;
        if (auto* inner = dynamic_cast<TWinControl*>(child)) ExpectInside(*inner, where);
    }
    for (const TRect& button : buttons)
        for (const TRect& other : buttons) EXPECT_TRUE(&other == &button || !button.Intersects(other)) << where;
}

class SampleToolDialog : public ToolDialog {
public:
    SampleToolDialog() {
        ForceFolder(UndoFolder);
        Core.Undo.SetTempPath(UndoFolder);
        Editor.OnDispatcher = [this](TObject*, TEditorRequest id, int, intptr_t value) {
            if (id != erPlayPreview) {
                Requests.push_back({id, value});
                return 0;
            }
            Played.reset(reinterpret_cast<TWAVSample*>(value));
            ++Plays;
            return 1;
        };
        Core.AttachSample(&Sample);
    }
    ~SampleToolDialog() override { Core.AttachSample(nullptr); }

    /// Opens the tool and runs the steps once it shows, as `RunTool` does for the envelope tools.
    template <class TToolForm>
    void RunSampleTool(TSampleToolKind tool, std::initializer_list<std::function<void(TToolForm&)>> steps) {
        TScript script;
        script.Until([] { return OpenTool<TToolForm>() != nullptr; }).Then([this] { Clock.Settle(); });
        for (const std::function<void(TToolForm&)>& step : steps)
            script.Then([step] {
                if (TToolForm* form = OpenTool<TToolForm>()) step(*form);
            });
        kestrin::RunSampleTool(tool, Core);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(OpenTool<TToolForm>(), nullptr);
    }
    void SelectFrames(int start, int end) { Core.SampleEditor()->SelectFrames(start, end); }

    TString UndoFolder = FreshFolder();
    /// Eight seconds of a stereo chord at 44.1 kHz, in 16 bits so that any rewrite shows.
    TTestSample Sample{Interleave(Sine(44100 * 8, 440, 44100, 0.3), Sine(44100 * 8, 660, 44100, 0.2)), 2,
                       TSampleFormat::Int16};
    std::unique_ptr<TWAVSample> Played;
    int Plays = 0;
    /// What else the tools asked of the editor's owner, with the value.
    std::vector<std::pair<TEditorRequest, intptr_t>> Requests;

private:
    static TSignal Interleave(const TSignal& left, const TSignal& right) {
        TSignal both(left.size() * 2);
        for (size_t i = 0; i < left.size(); ++i) {
            both[2 * i] = left[i];
            both[2 * i + 1] = right[i];
        }
        return both;
    }
};

} // namespace kestrin
