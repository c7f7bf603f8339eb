// The selection state's three integer variables (WaypointIndex lives in the airport-name
// element) and the region lookup shared by the step buttons.
// Reads: WaypointIndex, RegionTable. Writes: RegionCursor.
#include "controls/selection.h"
#include "database/partition_lookup.h"
#include "database/partition_tables.h"
#include "database/waypoint_database.h"

constinit int16_t RegionCursor = 0;
constinit int16_t GroupCursor = 0;
constinit uint16_t PowerSwitch = 0;

// The rows are disjoint and cover every selection, so exactly one of them holds it; an index no
// row holds leaves RegionCursor as it was.
void SyncRegionCursor() {
    if (const RegionRow* row = RegionRowHolding(WaypointIndex)) {
        RegionCursor = static_cast<int16_t>(row - RegionTable);
    }
}
