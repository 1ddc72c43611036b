#pragma once

#include "base/Text.h"

namespace kestrin {

// File names as text; nothing here touches a disk. Folders are joined with a backslash on every platform, and either
// slash is understood.

/// The folder, with its trailing backslash.
TString ExtractFilePath(TStringView path);

/// The folder, without its trailing backslash unless it is a root.
TString ExtractFileDir(TStringView path);

TString ExtractFileName(TStringView path);
TString ExtractFileNameNoExt(TStringView path);
TString ExtractFileNameLower(TStringView path);

/// The extension with its dot, or nothing.
TString ExtractFileExt(TStringView path);
TString ChangeFileExt(TStringView path, TStringView extension);

/// Leaves an empty text empty.
void AddTrailingBackslash(TString& folder);
TString WithTrailingBackslash(TStringView folder);
TString WithoutTrailingBackslash(TStringView folder);

/// False for "." and "..".
bool IsRealFolderName(TStringView name);

} // namespace kestrin
