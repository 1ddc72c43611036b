#pragma once

#include "controls/core/QuickBase.h"

namespace kestrin {

/// The base of the toolkit's windowless controls. It starts opaque, solid and a touch target.
///
///     void TLamp::Paint() {
///         if (TDIB* bitmap = DIB()) bitmap->FillRoundRect(GetLocalRect(*this), Metrics().Scale(3), ToARGB(Color()),
///         256);
///     }
class TQuickGraphicControl : public TQuickPainting<TQuickBase<TControl>> {
public:
    explicit TQuickGraphicControl(TComponent* owner);

    /// Off, clicks pass through and no mouse events fire.
    void SetSolid(bool solid);
    bool HotMargins() const { return QuickFlags().Has(qfHotMargins); }
    void SetHotMargins(bool hot);

    /// Works out the client rectangle: the bounds, with the margins when they are hot.
    virtual void UpdatePaintBounds();

    TRect GetClientRect() const override { return FPaintBounds; }
    void InvalidateRect(const TRect& rect) override;
    void InvalidateControl(bool isVisible, bool isOpaque) override;
    void SetBounds(int left, int top, int width, int height) override;
    void RequestAlign() override;
    void ChangeScale(int m, int d) override;
    void Dispatch(TMessage& message) override;

protected:
    /// Brackets a change to what `GetRect_Outside` answers, so that both the old and the new area are repainted.
    void ChangeOutside(auto change) {
        if (Visible()) InvalidateOutside(*this);
        change();
        InvalidateParentPaintList(*this);
        if (Visible()) InvalidateOutside(*this);
    }

    TRect FPaintBounds;
};

/// The windowless control that got the last right click, and so the only one whose context menu opens.
TControl* LastRightClicked();

} // namespace kestrin
