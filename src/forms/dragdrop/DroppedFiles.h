// What file drags are made of.
#pragma once

#include "base/Flags.h"
#include "forms/Com.h"

#include <shellapi.h>
#include <span>
#include <vector>

namespace kestrin {

/// What a drop does with the files. Each is the bit number of its DROPEFFECT_ flag.
enum TDragType { dtCopy, dtMove, dtLink };
using TDragTypes = TFlags<TDragType>;

/// The names in a drop handle, whatever their length.
std::vector<TString> ReadDroppedFiles(HDROP drop);
/// The names that a data object offers; none when it holds something else.
std::vector<TString> ReadDroppedFiles(IDataObject& data);

/// A data object that offers these names. The files need not exist before they are dropped.
TComPtr<IDataObject> MakeFileDataObject(std::span<const TString> files);

} // namespace kestrin
