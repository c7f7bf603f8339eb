"""The groups of the module's tables, each a state or country label inside one region and the
rows it owns, as the partition tables give them.
Reads: database/partition_tables.h. Writes: nothing."""
import re
import sys
from dataclasses import dataclass
from pathlib import Path

from table_format import WAYPOINT_COUNT

PARTITION_FILE = Path("database/partition_tables.h")
REGION_ROW = re.compile(r'^\s*\{"([^"]{8})",\s*(\d+),\s*(\d+)\},')
GROUP_ROW = re.compile(r'^\s*\{\s*(\d+),\s*(\d+),\s*"([^"]{14})"\},')


@dataclass
class Group:
    region: str     # region label without its padding
    label: str      # state or country label without its padding
    first: int
    last: int

    @property
    def size(self):
        return self.last - self.first + 1

    @property
    def key(self):
        return (self.region, self.label)


def read_partition(path):
    regions, groups = [], []
    for line in path.read_text(encoding="ascii").splitlines():
        if m := REGION_ROW.match(line):
            regions.append((m.group(1).rstrip(), int(m.group(2)), int(m.group(3))))
        elif m := GROUP_ROW.match(line):
            groups.append((int(m.group(1)), int(m.group(2)), m.group(3).rstrip()))
    if len(regions) != 16 or len(groups) != 172:
        sys.exit(f"{path}: expected 16 region rows and 172 group rows, found {len(regions)} and {len(groups)}")
    result = []
    for first, last, label in groups:
        owners = [r for r in regions if r[1] <= first and last <= r[2]]
        if len(owners) != 1:
            sys.exit(f"{path}: group {label} {first}..{last} is not inside one region")
        result.append(Group(owners[0][0], label, first, last))
    expected = 0
    for g in result:
        if g.first != expected:
            sys.exit(f"{path}: group {g.label} starts at {g.first}, expected {expected}")
        expected = g.last + 1
    if expected != WAYPOINT_COUNT:
        sys.exit(f"{path}: groups end at {expected - 1}, expected {WAYPOINT_COUNT - 1}")
    return result
