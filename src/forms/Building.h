// Forms, frames and data modules are built in code:
//
//     void TRenameForm::Build() {
//         TVectorForm::Build();
//         SetClientSize(320, 120); // A parent's size comes before its children, whose anchors measure from it.
//         NameEdit = Add<TQuickEdit>(this, u"NameEdit", {8, 34, 304, 22});
//         NameEdit->SetAnchors({akLeft, akTop, akRight});
//         OkBtn = Add<TSysBtn>(this, u"OkBtn", {232, 88, 80, 24});
//         OkBtn->OnClick = Method<&TRenameForm::Accept>(this);
//         Menu = Add<TQuickPopupMenu>(u"Menu");
//     }
#pragma once

#include <concepts>

#include "base/Component.h"
#include "forms/controls/WinControl.h"

namespace kestrin {

/// A control's place, in the order that `SetBounds` takes.
struct TPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

/// Marks `root` as loading, runs `build`, and calls `Loaded` on everything `root` owns, in creation order, and
/// last on `root` itself, which aligns. A root whose owner is loading leaves those calls to the owner.
void LoadComponent(TComponent& root, const TDelegate<void()>& build);

/// Makes a class of component the owner and builder of others. A frame is `TBuilt<SomeWinControl>`.
template <std::derived_from<TComponent> TBase>
class TBuilt : public TBase {
public:
    using TBase::TBase;

protected:
    /// Sets the values of the object and adds its components, the base class's first. It runs once, after all
    /// constructors, while everything is marked as loading: nothing aligns, shows or fires `OnResize`.
    virtual void Build() {}

    /// Makes a component that this one owns.
    template <std::derived_from<TComponent> T>
    T* Add(const TString& name) {
        T* component = Own<T>(this);
        component->SetName(name);
        return component;
    }

    /// Makes a control that this component owns, inside `parent`, with the size its class gives it.
    template <std::derived_from<TControl> T>
    T* Add(TWinControl* parent, const TString& name) {
        T* control = Add<T>(name);
        control->SetParent(parent);
        return control;
    }

    template <std::derived_from<TControl> T>
    T* Add(TWinControl* parent, const TString& name, TPlacement place) {
        T* control = Add<T>(parent, name);
        control->SetBounds(place.Left, place.Top, place.Width, place.Height);
        return control;
    }

    void AfterConstruction() override {
        TBase::AfterConstruction();
        LoadComponent(*this, [this] { Build(); });
    }
};

} // namespace kestrin
