// The host's HostServices table, whose address the session writes into the gauge's ImportTable.
// Reads: nothing. Writes: nothing; the table's routines act on Host() (host_state.h).
#pragma once
#include "host/host_services.h"

// Slots 24 to 29, 31 to 34, 36 and 40 are served; every other slot reports the call by its
// number and ends the program.
HostServiceSlot* ServiceTable();
