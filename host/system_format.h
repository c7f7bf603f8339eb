// The system's printf-style formatter, which formats integer texts as the host's own gauges do.
// Reads: its arguments. Writes: at most 1024 bytes into the buffer it is given.
#pragma once

#ifdef _WIN32
#define QUORIN_SYSTEM_IMPORT __declspec(dllimport)
#else
#define QUORIN_SYSTEM_IMPORT
#endif

inline constexpr int SystemFormatBufferSize = 1025;  // wsprintfA stores at most 1023 characters and a terminator

extern "C" QUORIN_SYSTEM_IMPORT int __cdecl wsprintfA(char* buffer, const char* format, ...);
