#pragma once

/// Declares an entry of one of our shared libraries. Clients never link against it on Windows: they take its type from
/// the declaration and look it up by name.
#if !defined(KESTRIN_BUILDING_LIBRARY)
#define KESTRIN_EXPORT extern "C"
#elif defined(_WIN32)
#define KESTRIN_EXPORT extern "C" __declspec(dllexport)
#else
#define KESTRIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
