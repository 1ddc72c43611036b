// How a file dialog's filter decides the extension of a name. Portable.
#pragma once

#include "base/Text.h"

namespace kestrin {

/// The extension, with its dot, of a type in "description|mask|description|mask". `index` counts from 1. Empty for a
/// type that has several masks or takes any file.
TString FilterExtension(TStringView filter, int index);

enum TExtensionRule {
    erOpen,       ///< Only a name without an extension gets one.
    erSave,       ///< Any type's extension is kept, and chooses that type.
    erChangeType, ///< Another type's extension is replaced.
};

/// Gives `name` the extension of the type `filterIndex`, or `defaultExt` when that has none.
TString FixExtension(TStringView name, TExtensionRule rule, TStringView filter, int& filterIndex,
                     TStringView defaultExt);

/// The name that a dialog answered, less an extension that it added to the name the user typed: the typed extension
/// decides the type. A typed name without an extension keeps the one added.
TString WithTypedExtension(TStringView answered, TStringView typed);

} // namespace kestrin
