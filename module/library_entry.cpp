// The library's entry routine, called by the system on load, unload and thread start and end.
// Reads: nothing. Writes: nothing; every record is constant-initialised data, so there is nothing
// to set up, and the routine reports success for every reason.
#include "module/gauge_records.h"

extern "C" int __stdcall LibraryEntry(void* /*module*/, uint32_t /*reason*/, void* /*reserved*/) {
    return 1;
}
