#pragma once

#include "base/Text.h"

#include <vector>

namespace kestrin {

inline constexpr int HighestKey = 131;
inline constexpr int HighestVelocity = 127;
inline constexpr int DefaultVelocity = 100;

struct TNote {
    int Key = 0;
    int Velocity = DefaultVelocity;
};

/// The command line. Empty file names are the ones not given.
struct TOptions {
    bool Help = false;
    bool Headless = false;
    bool Example = false;
    TString Library;
    TString State;
    TString SaveAs;
    TString Picture;
    int EditorHeight = 0;
    std::vector<TNote> Notes;
};

extern const TStringView Usage;

/// Throws EError with a message for the user.
TOptions ParseOptions(std::span<const TString> arguments);

} // namespace kestrin
