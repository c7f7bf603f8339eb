// USER32's wsprintfA formatter, written from its documented rules, for programs that stand in for
// Windows: the Linux test programs and, later, a program with no OS under it.
// Reads: the format text and the arguments its directives name. Writes: at most
// UserFormatBufferSize bytes into the buffer, always terminated; on a refusal, *refusal.
#pragma once

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

// wsprintfA's buffer holds at most 1,024 bytes: 1,023 characters and the terminator.
enum { UserFormatBufferSize = 1024 };

// What the formatter refused: a static text saying why, and where the directive lies in the format.
struct UserFormatRefusal {
    const char* reason;
    int directiveStart;   // offset of its '%' in the format
    int directiveLength;  // up to and including the character that decided the refusal
};

// Formats as USER32's wsprintfA into buffer (at most UserFormatBufferSize bytes, terminator
// included) and returns the number of characters stored, not counting the terminator. On a
// directive it does not implement it stores what came before it, terminated, fills *refusal and
// returns -1. The caller keeps ownership of arguments (it is copied, not ended).
int FormatAsUser32(char* buffer, const char* format, va_list arguments, struct UserFormatRefusal* refusal);

#ifdef __cplusplus
}
#endif
