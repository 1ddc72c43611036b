#pragma once

#include "base/Geometry.h"
#include "base/Text.h"

#include <functional>
#include <optional>

namespace kestrin {

class TEditorCore;

/// The envelope tools that the menus open.
enum TEnvelopeToolKind { etScaleLevels, etDecimate, etSmoothUp, etCreateSequence, etFilter };

/// The kinds of file that the commands ask the user for.
enum TFileAsk { faOpenState, faSaveState, faAnalyzeAudio };

/// A file dialog as the commands want it. The favourite folders are kept under the editor's registry key followed by
/// `FavoritesSubKey`.
struct TFileQuestion {
    TFileAsk Kind = faOpenState;
    TStringView Filter;
    TStringView DefaultExtension;
    int FilterIndex = 1; ///< Counted from 1.
    TString Folder;
    /// The name that the dialog suggests; empty suggests none.
    TString FileName;
    TStringView FavoritesSubKey = u"\\Favorite dirs";
    /// Hears of every file that the user selects while an open dialog shows.
    std::function<void(const TString& fileName)> OnSelect;
    /// When set, receives the filter that the list showed when the user accepted, counted from 1, whatever type the
    /// name's extension belongs to.
    int* ChosenFilterIndex = nullptr;
};

/// What the commands ask of the user, the clipboard and the tools, which live above the editor. The window side fills
/// it in. Main thread only; each prompt is modal. The editor may be freed while a prompt shows: the prompt then answers
/// none, and the command touches nothing more of the editor's.
class IEditorPrompts {
public:
    /// A number typed in, starting from `value`; none when the user cancels.
    virtual std::optional<double> EditFloatValue(double value) = 0;
    virtual void CopyNumber(double value) = 0;
    /// The clipboard's number as a value of 0..1, or none.
    virtual std::optional<double> PasteUnitValue() = 0;
    /// "title|text"
    virtual void ShowError(const TString& titleAndText) = 0;
    /// The file that the user chose, or none when the dialog was cancelled.
    virtual std::optional<TString> AskFileName(const TFileQuestion& question) = 0;
    /// Opens the tool on the editor's envelope, modally, and lets it apply its work as one undo step.
    virtual void RunTool(TEnvelopeToolKind tool, TEditorCore& editor) = 0;
    /// A name typed in at the pointer, starting from `name`; none when the user cancels.
    virtual std::optional<TString> EditName(const TString& /*title*/, const TString& /*name*/) { return std::nullopt; }
    /// The same at a point of the editor's display, in its pixels, such as where a region begins.
    virtual std::optional<TString> EditNameAt(TPoint /*displayPoint*/, const TString& title, const TString& name) {
        return EditName(title, name);
    }

protected:
    ~IEditorPrompts() = default;
};

} // namespace kestrin
