/*
 * Puts a form inside a host window and pumps messages, so that a derived test starts with the form
 * in place. Tests create controls with Add, find their screen position with Middle and have
 * handlers call Note; Log then hands back the noted events as one comma-separated string and
 * empties it.
 */
#pragma once

#include "forms/application/Application.h"
#include "forms/application/Form.h"
#include "forms/controls/GraphicControl.h"
#include "support/Test.h"
#include "support/windows/Desktop.h"

namespace kestrin {

/// A borderless form inside a foreign window, as the plug-in's editor is.
class THostedTest : public testing::Test {
protected:
    THostedTest() {
        Application().SetHandle(Host.Handle());
        Application().OnException = [this](const TString& text) { Note("exception " + ToUTF8(text)); };
        Form->SetBorderStyle(TFormBorderStyle::bsNone);
        Form->SetBounds(10, 10, 400, 300);
        Form->ReparentToWindow(Host.Handle());
        PumpMessages();
    }

    // The handler captures this, so it must be cleared before the members die, and Application
    // must drop the host's handle while that window still exists.
    ~THostedTest() override {
        Application().SetHandle(nullptr);
        Application().OnException = nullptr;
    }

    template <class T>
    T* Add(TWinControl* parent, const TString& name, const TRect& bounds) {
        T* control = Own<T>(Form.get());
        control->SetName(name);
        control->SetParent(parent);
        control->SetBoundsRect(bounds);
        return control;
    }

    static TPoint Middle(const TControl* control) { return control->ClientToScreen(control->ClientRect().Center()); }

    void Note(const std::string& event) { FLog += (FLog.empty() ? "" : ", ") + event; }
    void Note(TObject* sender, const std::string& event) {
        Note(ToUTF8(static_cast<TComponent*>(sender)->Name()) + " " + event);
    }
    /// What was noted since the last call.
    std::string Log() { return std::exchange(FLog, {}); }

    // Members are destroyed in reverse order: the form goes before the window it sits in, and the
    // log outlives both.
    std::string FLog;
    THostWindow Host;
    TOwned<TForm> Form = Make<TForm>(nullptr);
};

} // namespace kestrin
