// The host's one state record, shared by the service routines the gauge calls back into.
#include "panelhost/host_state.h"

HostState& Host() {
    static HostState state;
    return state;
}
