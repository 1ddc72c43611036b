// What the windowless and the windowed toolkit controls have in common.
#pragma once

#include "controls/core/PaintRoots.h"
#include "graphics/text/QuickFont.h"

namespace kestrin {

/// Quick flags and a quick font, on top of `TControl` or `TWinControl`.
template <class TBase>
class TQuickBase : public TBase, public IQuickFlagged {
public:
    TQuickBase(TComponent* owner, TQuickFlags flags);

    TQuickFlags QuickFlags() const final { return FQuickFlags; }
    void SetQuickFlags(TQuickFlags flags) override;

    bool NoFlicker() const { return FQuickFlags.Has(qfNoFlicker); }
    void SetNoFlicker(bool on) { SetQuickFlag(qfNoFlicker, on); }
    bool Transparent() const { return FQuickFlags.Has(qfTransparent); }
    void SetTransparent(bool on) { SetQuickFlag(qfTransparent, on); }
    bool NoScroll() const { return FQuickFlags.Has(qfNoScroll); }
    void SetNoScroll(bool on) { SetQuickFlag(qfNoScroll, on); }
    bool PreciseHitTest() const { return FQuickFlags.Has(qfPreciseHitTest); }
    void SetPreciseHitTest(bool on) { SetQuickFlag(qfPreciseHitTest, on); }
    bool Solid() const { return FQuickFlags.Has(qfSolid); }

    /// Null until it is needed. Changing it sends CM_FONTCHANGED and switches `ParentFont` off.
    TQuickFont* QuickFont() const { return FQuickFont.get(); }
    /// Creates the font if there is none. It follows `Font` until it is given a name.
    TQuickFont& NeedQuickFont();
    /// Copies a font with its colour.
    virtual void SetQuickFont(const TQuickFont& font);

    const TDispMetrics& Metrics() const { return GetControlMetrics(*this); }
    void SetPaintAlpha(int alpha) { kestrin::SetPaintAlpha(*this, alpha); }

    /// Invalidates as much of a rectangle of the control as shows.
    virtual void InvalidateRect(const TRect& rect) = 0;

    void Invalidate() override { InvalidateRect(this->GetRect_Outside()); }
    void Dispatch(TMessage& message) override;
    void SetParent(TWinControl* parent) override;
    void SetZOrderPosition(int position) override;
    void ChangeScale(int m, int d) override;
    void Loaded() override;

private:
    void QuickFontChanged(TObject*);
    void InheritQuickFont();

    TQuickFlags FQuickFlags;
    TOwned<TQuickFont> FQuickFont;
};

/// A quick canvas and the disabled look, for the toolkit controls that paint.
template <class TBase>
class TQuickPainting : public TBase {
public:
    template <class... TArgs>
    explicit TQuickPainting(TComponent* owner, TArgs... args) : TBase(owner, args...) {
        CreateQuickCanvas(*this);
    }

    TQuickControlCanvasEx& QuickCanvas() const { return static_cast<TQuickControlCanvasEx&>(*this->Canvas()); }

    /// During `Paint`, the bitmap to draw into, in the control's coordinates; it may be null.
    TDIB* DIB() const { return QuickCanvas().DIB; }

    /// Fades the control to a faint look, or back.
    bool ShowDisabled() const { return FShowDisabled; }
    void SetShowDisabled(bool disabled);

    /// Whether nobody could see an animation.
    bool IsNotShowing() const;
    /// How far the disabled look has faded in, from 0 to 1.
    float ShowDisabledLevel() const { return FShowDisabledLevel; }

    void Paint() override {}

protected:
    /// Stops the control's animations, its repeat timer and its hidden drag.
    void BeforeDestruction() override;
    virtual void ShowDisabledAnimTick();

private:
    void SetDisabledLevel(float level);

    bool FShowDisabled = false;
    float FShowDisabledLevel = 0; // How far the look has faded, from 0 to 1.
};

} // namespace kestrin
