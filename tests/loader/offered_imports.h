// The imports the test programs offer a loaded module: the one quorin.gau has, USER32!wsprintfA,
// bound to the tests' formatter. Used by the Linux loader and by the bare program alike, and so
// written without the C library.
// Reads: the names asked for. Writes: nothing.
#pragma once

// The address the loader binds dll!function to, or null. DLL names are matched without regard to
// case, as Windows matches them; function names exactly.
void* OfferedImport(const char* dll, const char* function);
