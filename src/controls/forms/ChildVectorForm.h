#pragma once

#include "controls/forms/VectorForm.h"

namespace kestrin {

/// A vector form that may lie inside another control, where the focus does for it what activation does for a window.
class TChildVectorForm : public TVectorForm {
public:
    explicit TChildVectorForm(TComponent* owner);

    void WndProc(TMessage& message) override;
    void Dispatch(TMessage& message) override;

private:
    void BecomeActiveChild();
};

/// A borderless vector form that is translucent as a whole where the desktop composes windows.
class TBaseGlassForm : public TChildVectorForm {
public:
    /// Its glass, where there is any, covers the whole form.
    explicit TBaseGlassForm(TComponent* owner);

    /// 0 to 255.
    int GlassAlpha() const { return FGlassAlpha; }
    void SetGlassAlpha(int alpha);
    float GlassOpacity() const { return static_cast<float>(FGlassAlpha) * (1.0f / 255); }

    void Paint() override;

protected:
    bool SupportsGlass() const override { return true; }

private:
    int FGlassAlpha = 255;
};

} // namespace kestrin
