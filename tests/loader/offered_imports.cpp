// The imports of tests/loader/offered_imports.h.
#include "offered_imports.h"

#include "host/system_format.h"

namespace {

// Compares ASCII letters without regard to case, so "user32.DLL" matches "USER32.dll"; the final
// check makes a mere prefix fail.
bool SameDllName(const char* a, const char* b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    while (*a != '\0' && lower(*a) == lower(*b)) ++a, ++b;
    return lower(*a) == lower(*b);
}

bool SameFunctionName(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace

// Only this one pair is offered; any other DLL or function gives null, which BindImports turns
// into a refusal.
void* OfferedImport(const char* dll, const char* function) {
    if (SameDllName(dll, "USER32.dll") && SameFunctionName(function, "wsprintfA"))
        return reinterpret_cast<void*>(&wsprintfA);
    return nullptr;
}
