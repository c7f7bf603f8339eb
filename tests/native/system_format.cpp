// The system formatter for the Linux test programs, where USER32 is not available: wsprintfA on
// top of FormatAsUser32, which follows USER32's documented rules rather than the C library's.
// Reads: the format and its arguments. Writes: at most UserFormatBufferSize bytes into the buffer;
// on a directive the formatter refuses, one line to stderr, then it aborts the program.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "host/system_format.h"
#include "tests/user32/format.h"

static_assert(SystemFormatBufferSize >= UserFormatBufferSize, "the module's buffers hold what wsprintfA writes");

// Code loaded from a Windows DLL may call this with the stack aligned to 4 bytes only.
extern "C"
#if defined(__i386__)
__attribute__((force_align_arg_pointer))
#endif
int wsprintfA(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    UserFormatRefusal refusal{};
    const int length = FormatAsUser32(buffer, format, arguments, &refusal);
    va_end(arguments);
    if (length < 0) {
        const char* const directive = format != nullptr ? format + refusal.directiveStart : "";
        std::fprintf(stderr, "wsprintfA: refused \"%.*s\" in format \"%s\": %s\n", refusal.directiveLength,
                     directive, format != nullptr ? format : "(null)", refusal.reason);
        std::abort();
    }
    return length;
}
