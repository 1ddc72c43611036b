// Our own places in the screen's cursor table.
#pragma once

#include "forms/Input.h"

namespace kestrin {

inline constexpr TCursor crDragCopy = 50;
inline constexpr TCursor crDragMove = 51;
inline constexpr TCursor crDragLink = 52;
inline constexpr TCursor crDragRefused = 53;

inline constexpr TCursor crLeftEdge = 200;
inline constexpr TCursor crRightEdge = 201;
inline constexpr TCursor crTopEdge = 202;
inline constexpr TCursor crBottomEdge = 203;
inline constexpr TCursor crZoom = 205;
inline constexpr TCursor crPicker = 206;
inline constexpr TCursor crCollapse = 207;
inline constexpr TCursor crDown = 208;
inline constexpr TCursor crQuestion = 209;
inline constexpr TCursor crUp = 210;
inline constexpr TCursor crText = 211;
inline constexpr TCursor crTouch = 212;
inline constexpr TCursor crWait = 213;

} // namespace kestrin
