#pragma once

namespace kestrin {

inline constexpr const char16_t* ArchitectureFolder = u"x86_64-win";
inline constexpr bool IsWindowsBuild = true;

} // namespace kestrin
