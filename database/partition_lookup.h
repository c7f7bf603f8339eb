// Which row of a partition table holds a waypoint index.
// Reads: the table it is given. Writes: nothing.
#pragma once

// The row of a partition table whose inclusive range holds v, or nullptr. The rows ascend without
// overlap, so the last row that starts at or before v is the only one that can hold it: the same
// row a test of every row in turn would find, also for a v between two rows or outside them all.
template <typename Row, int Count>
const Row* RowHolding(const Row (&rows)[Count], double v) {
    int startingAtOrBefore = 0;  // rows[0 .. startingAtOrBefore) start at or before v
    int above = Count;
    while (startingAtOrBefore < above) {
        const int middle = (startingAtOrBefore + above) / 2;
        if (rows[middle].first <= v) {
            startingAtOrBefore = middle + 1;
        } else {
            above = middle;
        }
    }
    if (startingAtOrBefore == 0) return nullptr;
    const Row& row = rows[startingAtOrBefore - 1];
    return v <= row.last ? &row : nullptr;
}
