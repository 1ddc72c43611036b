#pragma once

#include "base/Geometry.h"
#include "base/Object.h"

#include <cstdint>

namespace kestrin {

class TBaseAudioPlugin;
class TWinControl;

/// The window of a hosted plug-in's editor, which a host opens, places and closes any number of times. The plug-in
/// owns it. Window thread.
class TBaseAudioPluginEditor : public TObject {
public:
    explicit TBaseAudioPluginEditor(TBaseAudioPlugin& plugin) : FPlugin(&plugin) {}

    /// Closes an open editor first. A subclass opens it for real.
    virtual void Open(TWinControl* parentControl, void* parentWindow, int32_t left, int32_t top);
    virtual void Close();
    virtual void SetVisible(bool visible) { FVisible = visible; }
    virtual void SetPosition(int32_t left, int32_t top);
    /// A subclass corrects the size to what the plug-in accepts.
    virtual void SetBounds(int32_t left, int32_t top, int32_t& width, int32_t& height);
    /// Takes the size from the plug-in's view.
    virtual void UpdateSize() {}
    virtual void* GetWindowHandle() { return nullptr; }
    virtual void GetSizeConstraints(TRect& limits, int32_t (&extra)[2]);
    /// The plug-in's parameter values changed: the editor should redraw.
    virtual void UpdateDisplay() {}

    TBaseAudioPlugin& Plugin() const { return *FPlugin; }
    bool Created() const { return FCreated; }
    bool IsOpen() const { return FOpen; }
    bool OwnRefresh() const { return FOwnRefresh; }
    bool Visible() const { return FVisible; }
    bool Resizable() const { return FResizable; }
    int32_t Left() const { return FLeft; }
    int32_t Top() const { return FTop; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    void* ParentWindow() const { return FParentWindow; }

protected:
    TBaseAudioPlugin* FPlugin;
    bool FCreated = false;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FOpen = false;
    void* FParentWindow = nullptr;
    bool FOwnRefresh = false;
    bool FVisible = true;
    bool FResizable = false;
};

} // namespace kestrin
