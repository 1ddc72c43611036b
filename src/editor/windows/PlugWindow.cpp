/*
 * Hosts the synth editor form behind the `IPlugEditor` interface, lending its panel to a parent
 * window. Calls on the interface go straight to the form or its panel, while learned keys and
 * loaded state are posted as window messages to a handle taken at construction. Pictures are
 * painted from the same panel, after the waiting zones are brought up to date.
 */
#include "editor/windows/PlugWindow.h"

#include "controls/core/PaintEngine.h"
#include "controls/menus/QuickPopupMenu.h"
#include "editor/windows/SynthForm.h"
#include "graphics/bitmap/ScratchPool.h"

#include <bit>

namespace kestrin {

namespace {

class TPlugWindow final : public IPlugEditor {
public:
    TPlugWindow(IZoneOwner& owner, const TEditorPlaces& places)
        : FForm(Make<TSynthEditorForm>(nullptr, owner, places)), FPanel(*FForm->SynthPanel), FMailbox(FForm->Handle()) {
    }

    intptr_t PlaceInWindow(intptr_t parentWindow) override {
        if (parentWindow) {
            FPanel.ReparentToWindow(reinterpret_cast<HWND>(parentWindow));
        } else {
            FPanel.EmbedInWindow(nullptr, FForm.get());
            // What waited for a paint would otherwise wait for the next show.
            FForm->ShowWaitingZones();
        }
        return reinterpret_cast<intptr_t>(FPanel.Handle());
    }

    TEditorLimits Limits() const override { return FForm->Limits(); }
    TPoint PanelSize() const override { return {FPanel.Width(), FPanel.Height()}; }

    void RenderPicture(std::span<uint8_t> pixels, TPoint size) override {
        FForm->ShowWaitingZones();
        // The panel is painted into a scratch bitmap first, then copied into a 24-bit view of the
        // caller's bytes.
        const TScratchDIB scratch(size.X, size.Y, false);
        PaintWindowToDIB(FPanel, *scratch, 0, 0);
        const int rowBytes = 3 * size.X;
        // Row 0 starts at the last `rowBytes` of the span and the negative stride walks backwards.
        // At 101 by 50, a row takes 303 bytes without padding, and row 1 starts 303 bytes before
        // row 0.
        const auto picture = TDIB::CreateOnBits(pixels.last(rowBytes).data(), size.X, size.Y, -rowBytes, 24);
        scratch->CopyRectTo(*picture, 0, 0, picture->GetBoundsRect());
    }

    bool ForwardKeyToMenu(int command, int amount) override { return ForwardKeyToQuickMenu(command, amount) != 0; }

    bool OwnsControl(const TControl& control) const override { return FPanel.ContainsControl(&control); }

    void UpdateZoneNames() override { FForm->UpdateZoneNames(); }
    void SelectMap(TMapChoice map) override { FForm->SelectMap(map); }
    void ShowNewZones() override { FForm->ShowNewZones(); }
    void RepaintZones() override { FForm->PartSelect->Invalidate(); }
    void SetPlayPosition(double position) override { FForm->MEnvEditor->SetPlayPosition(position); }

    void PostLearnedKey(float position) override {
        // The float travels as its bit pattern, so 0.5 arrives as 0x3F000000 and must be cast
        // back, not converted.
        PostMessageW(FMailbox, TSynthEditorForm::ManualMapMessage, WPARAM(std::bit_cast<int32_t>(position)), 0);
    }

    bool IsReadyForState() const override { return FForm->IsReadyForState(); }
    void PostLoadedState() override { PostMessageW(FMailbox, TSynthEditorForm::StateLoadedMessage, 0, 0); }

private:
    // Must stay the first member, because `FPanel` and `FMailbox` are initialized from it.
    const TOwned<TSynthEditorForm> FForm;
    TWPControlForm& FPanel;
    /// The form's window, made now because the voice thread must not make it.
    const HWND FMailbox;
};

} // namespace

std::unique_ptr<IPlugEditor> CreatePlugWindow(IZoneOwner& owner, const TEditorPlaces& places) {
    return std::make_unique<TPlugWindow>(owner, places);
}

} // namespace kestrin
