#pragma once

#include "controls/core/QuickWinControl.h"

namespace kestrin {

/// A windowed toolkit control that paints, either in its own window or as part of a paint root.
class TQuickCustomControl : public TQuickPainting<TQuickWinControl> {
public:
    explicit TQuickCustomControl(TComponent* owner) : TQuickPainting(owner) {}

    void PaintWindow(HDC dc) override;
    void Dispatch(TMessage& message) override;
};

using TOnDropFilesEvent = TDelegate<void(const std::vector<TString>& files, TPoint dropPoint)>;

/// Adds dropped files and a translucent background.
class TExtraQuickCustomControl : public TQuickCustomControl {
public:
    using TQuickCustomControl::TQuickCustomControl;

    /// The opacity with which subclasses fill their background.
    int FillAlpha = FullOpacity;

    /// The window accepts files while there is a handler.
    TOnDropFilesEvent OnDropFiles() const { return FOnDropFiles; }
    void SetOnDropFiles(TOnDropFilesEvent handler);

    /// Makes the control transparent, and says whether it still takes clicks.
    void SetSolidTransparent(bool solid);

    void Dispatch(TMessage& message) override;

protected:
    void CreateWindowHandle(const TCreateParams& params) override;

private:
    void TakeDroppedFiles(const TMessage& message);

    TOnDropFilesEvent FOnDropFiles;
};

} // namespace kestrin
