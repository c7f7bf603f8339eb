"""The choice of the airports: each group's rows from the eligible airports of its area, the best
first by the selection policy, the fixed rows at their indices, no airport or position twice, in
the order of their towns; then the properties every row of the tables must have, checked before
anything is written.
Reads: nothing (the groups and the airports come as arguments, the policy from selection_policy.py).
Writes: nothing; exits with a message where the policy cannot be met."""
import re
import sys
from dataclasses import dataclass, field

from earth_geometry import distance_nm
from group_areas import AREAS, in_area
from partitions import Group
from selection_policy import (BORROWED, CLOSED_ALLOWED, EXCLUDED_NAMES, EXCLUDED_RECORDS, EXCLUDED_TYPES,
                              FIRST_CHOICES, FORCED_ROWS, FORCED_TOLERANCE_KM, OPENED_AFTER_1998)
from table_format import WAYPOINT_COUNT, lat_degrees, lon_degrees, name_is_valid, within_extremes

NEAR_DUPLICATE_NM = 0.5   # two records this close are one airfield


def public_use(a):
    """A public-use field: a three-character FAA identifier in the US, an ICAO-style
    four-letter identifier elsewhere."""
    if a.country == "US":
        return (a.local is not None and len(a.local) == 3) or \
            re.fullmatch(r"K[A-Z0-9]{3}", a.ident) is not None
    return re.fullmatch(r"[A-Z]{4}", a.ident) is not None


def score(a, first_choices):
    """Sort key, best first: first choices, then airline service (large airports and
    medium ones with an IATA code), public use, runway length, size, identifier."""
    rank = first_choices.index(a.ident) if a.ident in first_choices else len(first_choices)
    airline = 2 if a.type == "large_airport" else 1 if (a.type == "medium_airport" and a.iata) else 0
    size = {"large_airport": 2, "medium_airport": 1}.get(a.type, 0)
    return (rank, -airline, -int(public_use(a)), -a.runway_ft, -size, a.ident)


def eligible(a):
    if a.type in EXCLUDED_TYPES:
        return False
    if a.type == "closed" and a.ident not in CLOSED_ALLOWED:
        return False
    if a.ident in OPENED_AFTER_1998 or a.ident in EXCLUDED_RECORDS:
        return False
    if EXCLUDED_NAMES.search(a.full_name):
        return False
    if not within_extremes(a.lat_v, a.lon_v):
        return False
    return name_is_valid(a.name)


@dataclass
class Selection:
    group: Group
    rows: list            # the chosen airports in table order
    pool: list            # every eligible airport of the group's area, fixed rows included
    borrowed: list = field(default_factory=list)


def select_group(group, pool, forced_rows, taken_idents, taken_positions):
    """Chooses group.size airports: the forced ones at their offsets and, between
    them, the best of the pool whose order puts them in the right places."""
    choices = FIRST_CHOICES.get(group.key, [])
    forced_rows = sorted(forced_rows, key=lambda a: a.forced.index)
    for earlier, later in zip(forced_rows, forced_rows[1:]):
        if not earlier.sort_key < later.sort_key:
            sys.exit(f"{group.label}: fixed rows {earlier.forced.index} and {later.forced.index} "
                     f"are out of order ({earlier.sort_key} >= {later.sort_key})")
    # Segments between fixed rows: (lower bound, upper bound, rows wanted).
    bounds = [None] + [a.sort_key for a in forced_rows] + [None]
    offsets = [-1] + [a.forced.index - group.first for a in forced_rows] + [group.size]
    ranked = sorted(pool, key=lambda a: score(a, choices))
    chosen = list(forced_rows)
    for i in range(len(bounds) - 1):
        low, high, wanted = bounds[i], bounds[i + 1], offsets[i + 1] - offsets[i] - 1
        got = 0
        for a in ranked:
            if got == wanted:
                break
            if (low is not None and a.sort_key <= low) or (high is not None and a.sort_key >= high):
                continue
            if a.ident in taken_idents or (a.lat_v, a.lon_v) in taken_positions or any(
                    distance_nm(a.lat, a.lon, b.lat, b.lon) < NEAR_DUPLICATE_NM for b in chosen):
                continue
            chosen.append(a)
            taken_idents.add(a.ident)
            taken_positions.add((a.lat_v, a.lon_v))
            got += 1
        if got != wanted:
            sys.exit(f"{group.region}/{group.label}: only {got} of {wanted} airports between "
                     f"{low} and {high}")
    chosen.sort(key=lambda a: a.sort_key)
    for a in forced_rows:
        if chosen.index(a) != a.forced.index - group.first:
            sys.exit(f"{group.label}: fixed row {a.forced.index} landed at "
                     f"{group.first + chosen.index(a)}")
    return chosen


def select_all(groups, airports):
    for f in FORCED_ROWS:
        a = airports[f.ident]
        stored_lat = f.lat if f.lat is not None else a.lat_v
        stored_lon = f.lon if f.lon is not None else a.lon_v
        off = distance_nm(a.lat, a.lon, lat_degrees(stored_lat), lon_degrees(stored_lon)) * 1.852
        if off > FORCED_TOLERANCE_KM:
            sys.exit(f"row {f.index}: {f.ident} lies {off:.1f} km from the stored position")
        a.forced, a.name, a.lat_v, a.lon_v = f, f.name, stored_lat, stored_lon

    borrowed_idents = {ident for table in BORROWED.values() for ident in table}
    by_code = {}
    for a in airports.values():
        if a.forced is None and a.ident not in borrowed_idents and eligible(a):
            by_code.setdefault(a.country, []).append(a)
            by_code.setdefault(a.subdivision, []).append(a)
    pools = {}
    owner = {}
    for g in groups:
        ar = AREAS[g.key]
        near = {a.ident: a for code in ar.codes for a in by_code.get(code, [])}
        pool = [a for a in near.values() if in_area(a, ar)]
        pool += [airports[i] for i in BORROWED.get(g.key, {})]
        for a in pool:
            if a.ident in owner:
                sys.exit(f"{a.ident} falls into both {owner[a.ident]} and {g.key}")
            owner[a.ident] = g.key
        pools[g.key] = pool

    taken_idents = {f.ident for f in FORCED_ROWS}
    taken_positions = {(airports[f.ident].lat_v, airports[f.ident].lon_v) for f in FORCED_ROWS}
    selections = []
    for g in groups:
        forced_here = [airports[f.ident] for f in FORCED_ROWS if g.first <= f.index <= g.last]
        for a in forced_here:
            if not in_area(a, AREAS[g.key]):
                sys.exit(f"row {a.forced.index}: {a.ident} is not in the area of {g.key}")
        rows = select_group(g, pools[g.key], forced_here, taken_idents, taken_positions)
        s = Selection(g, rows, pools[g.key] + forced_here)
        s.borrowed = [a for a in rows if a.ident in BORROWED.get(g.key, {})]
        selections.append(s)
    return selections


def check_rows(selections):
    """The properties every table row must have, checked before anything is written."""
    rows = [a for s in selections for a in s.rows]
    if len(rows) != WAYPOINT_COUNT:
        sys.exit(f"{len(rows)} rows chosen, expected {WAYPOINT_COUNT}")
    positions = {(0, 0): WAYPOINT_COUNT}
    for i, a in enumerate(rows):
        if not name_is_valid(a.name):
            sys.exit(f"row {i}: name {a.name!r} of {a.ident} is not a valid stored name")
        if not within_extremes(a.lat_v, a.lon_v):
            sys.exit(f"row {i}: {a.ident} lies beyond the extremes")
        other = positions.setdefault((a.lat_v, a.lon_v), i)
        if other != i:
            sys.exit(f"rows {other} and {i} share a position")
    for f in FORCED_ROWS:
        if rows[f.index].ident != f.ident:
            sys.exit(f"row {f.index} holds {rows[f.index].ident}, expected {f.ident}")
