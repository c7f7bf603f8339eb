"""The plain database: every row with what the face shows of it (region, state or country and
name), its source identifier and town, and its position as the tables hold it, in table order.
Plain ASCII; the release package gives it Windows line ends and makes the pilot's lists from it.
Reads: nothing (the selection comes as an argument). Writes: nothing; generate.py writes the text
to database/AIRPORTS.CSV."""
import csv
import io
from pathlib import Path

from table_format import lat_degrees, lon_degrees

LIST_FILE = Path("database/AIRPORTS.CSV")
CSV_COLUMNS = ["WP", "IDENT", "NAME", "CITY", "REGION", "STATE_OR_COUNTRY",
               "LATITUDE", "LONGITUDE", "LATITUDE_UNITS", "LONGITUDE_UNITS"]


def render_plain_database(selections):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(CSV_COLUMNS)
    for s in selections:
        for offset, a in enumerate(s.rows):
            writer.writerow([s.group.first + offset + 1, a.ident, a.name, a.town, s.group.region, s.group.label,
                             f"{lat_degrees(a.lat_v):.6f}", f"{lon_degrees(a.lon_v):.6f}", a.lat_v, a.lon_v])
    return out.getvalue()
