"""The pilot's airport list, made from the plain database (database/AIRPORTS.CSV): AIRPORTS.TXT,
which says how the list is laid out and which of its files holds each region, and a file a
region in the folder AIRPORTS, every airport a line in the order the gauge steps through them,
under a heading for each state or country that says which buttons reach it. Each file stays
within the size the Notepad of Windows 95 opens (check_dist.py holds it to NOTEPAD_LIMIT).
Plain ASCII with Unix line ends, lines under 78 characters; make_dist.py gives them Windows ones.
Reads: nothing but the texts it is given. Writes: nothing."""
import csv
import io
import json
import textwrap

FOLDER = "AIRPORTS"
INDEX = "AIRPORTS.TXT"
NAME_WIDTH = 14     # the face's airport-name width
IDENT_WIDTH = 8     # the longest source identifier ("US-12769")


def read_rows(csv_text):
    """The database's rows as dictionaries, WP as a number, in table order."""
    rows = list(csv.DictReader(io.StringIO(csv_text)))
    for row in rows:
        row["WP"] = int(row["WP"])
    return rows


def attribution(package_json):
    """The source's attribution line, from the package the generator's data is pinned by."""
    (package, version), = json.loads(package_json)["dependencies"].items()
    return f"Contains information from {package} {version}, which is made available under the ODbL v1.0."


def region_file(region):
    """The file of a region: its label without spaces, an 8.3 name ("NORAM NW": NORAMNW.TXT)."""
    return f"{FOLDER}/{region.replace(' ', '')}.TXT"


def groups(rows):
    """(region, state or country, rows) in table order, one a state or country of a region."""
    out = []
    for row in rows:
        key = (row["REGION"], row["STATE_OR_COUNTRY"])
        if not out or out[-1][:2] != key:
            out.append((*key, []))
        out[-1][2].append(row)
    return out


def heading(region, label, members, press, count):
    """The heading of a region's press-th state or country (of count): its waypoints, and the S>
    and <S presses that reach it from the region's first."""
    span = f"WP {members[0]['WP']}" if len(members) == 1 else f"WP {members[0]['WP']} to {members[-1]['WP']}"
    back = count - press   # <S wraps from the first to the last
    steps = "no S>" if press == 0 else f"S> {press} or <S {back} time{'s' if back > 1 else ''}"
    return f"{region} / {label}: {span}; {steps} after R>"


def airport_line(row, offset):
    return (f"WP {row['WP']:4d}  {row['NAME']:{NAME_WIDTH}s}  {row['IDENT']:{IDENT_WIDTH}s} "
            f"{'+' + str(offset):>4s}  {row['CITY']}").rstrip()


EXAMPLE = "KJFK"     # the airport the index shows a line of
COLUMNS = f"{'WP':7s}  {'NAME':{NAME_WIDTH}s}  {'IDENT':{IDENT_WIDTH}s} {'+N':>4s}  CITY"

INDEX_HEAD = """\
quorin: the airports in the gauge
=================================

The {count} airports built into quorin.gau are listed in the folder
AIRPORTS, one file a region, in the order the gauge steps through them:
region by region, state or country by state or country, waypoint by
waypoint. Each file opens in Notepad.

  FILE                   REGION    WAYPOINTS
{files}

In each file every state or country has a heading that says how to reach
it, then its airports, one a line, as here:

{example}

  WP      the waypoint number, as the gauge shows it
  NAME    the airport's name, as the gauge shows it (at most 14
          characters, cut short where the full name is longer)
  IDENT   the airport's identifier in the source data (its ICAO code
          where it has one)
  +N      its place in its state or country: press > N times from the
          first airport of the state or country to reach it
  CITY    the town the airport serves, as the source data names it
          (blank where it names none)

FINDING AN AIRPORT

Switch the gauge on with PWR. Press R> (the right-hand bracket of the <R>
button; <R goes back) until the region shows: every press of a region
button lands on the region's first state or country. Then press S> (the
right-hand bracket of <S>) or <S as many times as the heading of the
airport's state or country says. Last, press > as many times as the
airport's +N says (>> steps ten at a time). Or step from the waypoint the
gauge shows to the one you want with >, >>, < and <<.

THE DATA

{attribution}
Its records come from OurAirports (https://ourairports.com/).
NOTICE.TXT gives the terms, which cover this list too. AIRPORTS.CSV holds
the same airports with their positions, for spreadsheets and other
programs.
"""

REGION_HEAD = """\
{title}
{rule}

The airports of this region in quorin.gau, waypoint {first} to {last}.
AIRPORTS.TXT says how to read this list.

{attribution}
NOTICE.TXT gives the terms.
"""


def wrapped(text):
    return textwrap.fill(text, 77, break_long_words=False, break_on_hyphens=False)


def render(csv_text, package_json):
    """[(name in the package, text)]: the index, then a file a region in the gauge's order."""
    rows = read_rows(csv_text)
    source = wrapped(attribution(package_json))
    regions = []
    for region, label, members in groups(rows):
        if not regions or regions[-1][0] != region:
            regions.append((region, []))
        regions[-1][1].append((label, members))

    files = []
    listed = []
    for number, (region, states) in enumerate(regions, 1):
        first, last = states[0][1][0]["WP"], states[-1][1][-1]["WP"]
        listed.append(f"  {region_file(region).replace('/', chr(92)):21s}  {region:8s}  {first} to {last}")
        title = f"{region}: region {number} of {len(regions)}, WP {first} to {last}"
        out = [REGION_HEAD.format(title=title, rule="=" * len(title), first=first, last=last, attribution=source)]
        for press, (label, members) in enumerate(states):
            lines = [heading(region, label, members, press, len(states)), "", COLUMNS]
            lines += [airport_line(row, offset) for offset, row in enumerate(members)]
            out += lines + [""]
            if any(row["IDENT"] == EXAMPLE for row in members):   # the index shows how it reads
                at = next(n for n, row in enumerate(members) if row["IDENT"] == EXAMPLE)
                example = "\n".join(lines[:3] + ["..."] + lines[3 + at:4 + at] + ["..."])
        files.append((region_file(region), "\n".join(out)))

    index = INDEX_HEAD.format(count=len(rows), files="\n".join(listed), example=example, attribution=source)
    return [(INDEX, index)] + files
