/*
 * Fixes the module folder and platform for the native Linux tests.
 */
#pragma once

namespace kestrin {

inline constexpr const char16_t* ArchitectureFolder = u"x86_64-linux";
inline constexpr bool IsWindowsBuild = false;

} // namespace kestrin
