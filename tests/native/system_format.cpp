// The system formatter for the native test build, where the Windows one is not available.
// The gauge formats only "%d"-style integers and plain text, which the C library formats alike.
#include <cstdarg>
#include <cstdio>
#include "host/system_format.h"

extern "C" int wsprintfA(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, SystemFormatBufferSize, format, arguments);
    va_end(arguments);
    return length;
}
