#pragma once

#include "base/Text.h"

namespace kestrin {

// The shell's folders by their CSIDL numbers, each with a trailing backslash.

/// Empty when there is none.
TString GetSpecialFolder(int folderId);
TString GetMyDocumentsFolder();
TString GetAppDataFolder();
TString GetCommonAppDataFolder();

/// The temporary folder when there is none.
TString GetShellFolder(int folderId);

/// The folder as a program of that width sees it: Program Files differs. Empty when there is none.
TString GetFolderPathForBitness(int folderId, bool is64);

/// Without a question or an error box. False when it failed.
bool SendToRecycleBin(TStringView path);

} // namespace kestrin
