// A small host for tests that load quorin.gau: a services table that records every call and, like
// the simulator, gives the text elements their buffers and the background its image record at
// install, remembers the registered mouse map, and answers variable fetches from hostVariables.
// Reads: the module's records through the addresses it is called with. Writes: those records'
// host words (buffers, image record) and the variable values it is asked for.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "face/element_records.h"
#include "module/gauge_records.h"

struct HostCall {
    int slot;
    uintptr_t first, second, third;
};

extern std::vector<HostCall> hostCalls;
extern HostImageRecord backgroundImage;
extern std::array<std::array<char, 32>, 5> textBuffers;
extern double hostVariables[0x57];        // by variable id
extern MouseRect* registeredMouseList;    // from the last register until the unregister

// Writes the host's table into the module's ImportTable and forgets earlier calls.
void InstallLoadedHost(ImportTableRecord* importTable);

// The slots of the recorded calls, in order.
std::vector<int> HostCallSlots();
