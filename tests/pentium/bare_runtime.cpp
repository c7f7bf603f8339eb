// What the compiler and the driver expect of a C library, for the bare program that has none:
// the four memory routines GCC may call for copies and clears, wsprintfA on the tests' USER32
// formatter, and the report of a processor fault.
// Reads: the fault's vector, error code and address. Writes: what the routines are asked to.
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "host/system_format.h"
#include "tests/pentium/gauge_driver.h"
#include "tests/pentium/port_output.h"
#include "tests/user32/format.h"

extern "C" {

void* memcpy(void* to, const void* from, size_t count) {
    void* start = to;
    asm volatile("rep movsb" : "+D"(to), "+S"(from), "+c"(count) : : "memory");
    return start;
}

void* memmove(void* to, const void* from, size_t count) {
    if (to <= from) return memcpy(to, from, count);
    auto* t = static_cast<unsigned char*>(to);
    auto* f = static_cast<const unsigned char*>(from);
    while (count-- > 0) t[count] = f[count];
    return to;
}

void* memset(void* to, int value, size_t count) {
    void* start = to;
    asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return start;
}

int memcmp(const void* a, const void* b, size_t count) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < count; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

int __cdecl wsprintfA(char* buffer, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    UserFormatRefusal refusal{};
    const int length = FormatAsUser32(buffer, format, arguments, &refusal);
    va_end(arguments);
    if (length < 0) {
        PortPrint("wsprintfA refused a directive: ");
        PortPrint(refusal.reason);
        PortPrint("\n");
        EndRun();
    }
    return length;
}

// The processor's exceptions by vector, as far as a 486 or Pentium raises them.
const char* const FaultNames[32] = {
    "divide error", "debug", "NMI", "breakpoint", "overflow", "bound range", "invalid opcode",
    "device not available", "double fault", "coprocessor segment overrun", "invalid TSS",
    "segment not present", "stack fault", "general protection", "page fault", "reserved",
    "x87 floating-point error", "alignment check", "machine check"};

void ReportFault(uint32_t vector, uint32_t error, uint32_t address) {
    char line[200];
    const char* name = vector < 32 && FaultNames[vector] != nullptr ? FaultNames[vector] : "reserved";
    wsprintfA(line, "fault: vector %u (%s), error 0x%x, at 0x%08x", vector, name, error, address);
    PortPrint(line);
    if (address - LoadedImageBase < LoadedImageSize) {
        wsprintfA(line, ", quorin.gau + 0x%x", address - LoadedImageBase);
        PortPrint(line);
    }
    PortPrint("\n");
    EndRun();
}

}  // extern "C"
