#pragma once

#include "base/Component.h"

#include <vector>

struct IFileDialog;

namespace kestrin {

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoDereferenceLinks,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden,
};
using TOpenOptions = TFlags<TOpenOption>;

struct TFileType {
    TString DisplayName;
    TString FileMask;
};

/// The pairs of "description|mask|description|mask", up to the first one without a description.
std::vector<TFileType> SplitFilter(TStringView filter);

/// Asks for files to open, with the shell's item dialog. The process's current folder is never changed.
class TOpenDialog : public TComponent {
public:
    TString Title;
    TString Filter;      ///< See `SplitFilter`.
    int FilterIndex = 1; ///< Counts from 1, and follows the user's choice.
    TString InitialDir;  ///< Where the dialog starts unless the folder of `FileName` exists.
    TString DefaultExt;  ///< With or without its dot.
    TString FileName;    ///< The name to start with; then the selected one, and at last the chosen one.
    std::vector<TString> Files;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};

    TNotifyEvent OnShow;
    TNotifyEvent OnClose;
    TNotifyEvent OnFolderChange;
    TNotifyEvent OnSelectionChange;
    TNotifyEvent OnTypeChange;

    using TComponent::TComponent;

    /// Shows the dialog with the thread's windows disabled. True when it was accepted.
    virtual bool Execute();

protected:
    /// The shell's dialog, from `DoShow` to `DoClose`: for adding controls and event sinks of one's own.
    IFileDialog* ItemDialog() const { return FItemDialog; }
    /// The folder that the dialog shows; empty when that has no path.
    TString CurrentFolder() const;

    virtual bool IsSaveDialog() const { return false; }

    /// Each fires its event. `DoShow` runs once the dialog is set up, just before it appears.
    virtual void DoShow() { OnShow(this); }
    /// When the user accepts, while the file name box still holds what was typed: before the dialog gives that the
    /// default extension.
    virtual void DoFileOk() {}
    virtual void DoClose() { OnClose(this); }
    virtual void DoFolderChange() { OnFolderChange(this); }
    virtual void DoSelectionChange() { OnSelectionChange(this); }
    virtual void DoTypeChange() { OnTypeChange(this); }

private:
    class TEvents;

    void SetUpItemDialog();
    void ReadFilterIndex();
    void ReadSelection();
    void ReadResults();

    IFileDialog* FItemDialog = nullptr;
};

/// Asks for a file name to save under.
class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool IsSaveDialog() const override { return true; }
};

} // namespace kestrin
