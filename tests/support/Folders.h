#pragma once

#include "base/Text.h"

namespace kestrin {

// Each of these ends in a backslash.

/// The root of the checkout.
TString SourceFolder();

/// This build's own folder, where CMake leaves generated fixtures.
TString BuildFolder();

/// The staged libraries, fonts and data.
TString StageFolder();

/// Where tests leave pictures for people to look at: build/PRESET/pictures/.
TString PictureFolder();

/// An empty folder for the running test alone.
TString FreshFolder();

} // namespace kestrin
