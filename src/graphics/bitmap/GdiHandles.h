#pragma once

// What HDC and HPALETTE point to, so that portable headers can pass them on.
struct HDC__;
struct HPALETTE__;
