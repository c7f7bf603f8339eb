// Which row of each partition table holds a selection, the same row a test of every row in turn
// would find: for a whole waypoint 0 to 3774 its region and its state or country, and for any
// other value the row whose inclusive range holds it, if one does.
// Reads: the partition tables. Writes: nothing.
#pragma once
#include "database/waypoint_database.h"

const RegionRow* RegionRowHolding(double v);
const StateCountryRow* StateCountryRowHolding(double v);
