// The host's HostServices table, whose address the session writes into the gauge's ImportTable.
// Reads: nothing. Writes: nothing; the table's routines act on Host() (host_state.h).
#pragma once
#include <cstdint>

#include "host/host_services.h"

// Slots 24 to 29, 31 to 34, 36 and 40 are served; calling any other slot, or reading one far
// outside the table, faults at an address that names it.
HostServiceSlot* ServiceTable();

// The slot a faulting address names, if it lies in the table's trap zones.
bool SlotOfTrapAddress(uintptr_t address, long* slot);
