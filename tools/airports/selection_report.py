"""The report of the selection: how split states and countries are divided, the areas named
differently in 1998, the closed airports used and why, the groups filled from a neighbour or with
no airport to spare, and each group's geographic spread with the rows that stand out of it.
Reads: nothing (the selection comes as an argument). Writes: the report, on standard output."""
from earth_geometry import centroid, distance_nm
from group_areas import AREAS
from selection_policy import BORROWED, CLOSED_ALLOWED, EXCLUDED_TYPES


def spread_report(selections):
    """Each group's spread: the largest distance of a row from the centroid of its
    group.  A row is flagged when it lies farther from that centroid than 1.25 times
    the extent of the group's whole area in the data (the 99th percentile of the
    distances of the area's own eligible airports from their centroid) plus 25 nm:
    such a row would be an outlier even of its own territory."""
    lines, flagged, widest = [], [], []
    for s in selections:
        g = s.group
        c = centroid([(a.lat, a.lon) for a in s.rows])
        dist = {a.ident: distance_nm(c[0], c[1], a.lat, a.lon) for a in s.rows}
        far = max(s.rows, key=lambda a: (dist[a.ident], a.ident))
        own = [a for a in s.pool if a not in s.borrowed]
        ac = centroid([(a.lat, a.lon) for a in own])
        area_dists = sorted(distance_nm(ac[0], ac[1], a.lat, a.lon) for a in own)
        extent = area_dists[min(len(area_dists) - 1, int(0.99 * len(area_dists)))]
        limit = 1.25 * extent + 25
        bad = [a for a in s.rows if dist[a.ident] > limit]
        mark = " FLAG" if bad else ""
        lines.append(f"  {g.first:4d}-{g.last:4d} {g.region:8s} {g.label:14s} rows={g.size:3d} "
                     f"candidates={len(s.pool):5d} spread={dist[far.ident]:5.0f} nm "
                     f"(area {extent:5.0f} nm) farthest {far.name!r}{mark}")
        widest.append((dist[far.ident], g, far))
        flagged += [(g, a, dist[a.ident], limit) for a in bad]
    widest.sort(key=lambda w: (-w[0], w[1].first))
    return lines, flagged, widest[:10]


def report(selections):
    print("Waypoint selection")
    print("Split states and countries:")
    by_label = {}
    for s in selections:
        by_label.setdefault(s.group.label, []).append(s)
    for label, ss in sorted(by_label.items()):
        if len(ss) > 1:
            parts = "; ".join(f"{s.group.region} ({s.group.size}): {AREAS[s.group.key].text or 'all'}"
                              for s in ss)
            print(f"  {label}: {parts}")
    print("Areas named differently in 1998:")
    for s in selections:
        ar = AREAS[s.group.key]
        if ar.text and len(by_label[s.group.label]) == 1:
            print(f"  {s.group.region} / {s.group.label}: {ar.text} ({', '.join(ar.codes)})")
    index = {a.ident: s.group.first + i for s in selections for i, a in enumerate(s.rows)}
    used_closed = [a for s in selections for a in s.rows if a.type == "closed"]
    print(f"Closed airports used: {len(used_closed)}")
    for a in used_closed:
        print(f"  {index[a.ident]:4d} {a.name!r}: {CLOSED_ALLOWED[a.ident]}")
    for a in (a for s in selections for a in s.rows if a.type in EXCLUDED_TYPES):
        print(f"  {index[a.ident]:4d} {a.name!r}: the data lists the site only as a {a.type} "
              f"({a.full_name}); the closed airport stands at the fixed position")
    print("Groups that the data cannot fill with their own airports:")
    for s in selections:
        for a in s.borrowed:
            print(f"  {s.group.region} / {s.group.label}: {a.name!r} ({a.ident}, {a.country}) - "
                  f"{BORROWED[s.group.key][a.ident]}")
    thin = [s for s in selections if len(s.pool) == s.group.size]
    print("Groups with exactly as many candidates as rows: " +
          ", ".join(f"{s.group.label.strip()} ({s.group.size})" for s in thin))
    lines, flagged, worst = spread_report(selections)
    print("Spread of each group (largest distance from the group's centroid):")
    for line in lines:
        print(line)
    print("Widest groups:")
    for spread, g, far in worst:
        print(f"  {g.region} / {g.label}: {spread:.0f} nm ({far.name!r}, {far.city})")
    print(f"Flagged rows: {len(flagged)}")
    for g, a, d, limit in flagged:
        why = ("a fixed row" if a.forced else
               "borrowed, see above" if a in [b for s in selections for b in s.borrowed] else
               "UNEXPLAINED")
        print(f"  {g.region} / {g.label}: {a.name!r} ({a.ident}, {a.city}) {d:.0f} nm "
              f"from the group's centroid, limit {limit:.0f} nm: {why}")
