// What the Linux stand-in for the Windows loader offers beyond <windows.h>: where it places an
// image, loading an image held in memory (the tests alter copies of quorin.gau), and the reason
// for the last refusal. The imports it binds are tests/loader/offered_imports.h's.
// Reads: the environment (QUORIN_LOAD_AT_PREFERRED_BASE). Writes: nothing beyond the loaded images.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

// AwayFromPreferredBase, the default, makes every load apply the relocations; PreferredBase
// (QUORIN_LOAD_AT_PREFERRED_BASE=1) loads where the image asks to be, elsewhere only when that
// range is taken, as Windows does.
enum class Placement { AwayFromPreferredBase, PreferredBase };
Placement SetPlacement(Placement placement);  // returns the one it replaces

// Loads an image from memory as LoadLibraryA loads a file, under the given name. Null when it is
// refused, with the reason in LastRefusal().
HMODULE LoadLibraryFromMemory(const std::vector<uint8_t>& file, const std::string& name);
const std::string& LastRefusal();
