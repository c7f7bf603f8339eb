"""The digest of what this generator made of the pinned data, for the check without it: the
module's tables and the plain database, a line each as sha256sum writes them.
Reads: with check_digest, the committed database/waypoint_tables.cpp, database/AIRPORTS.CSV and
tools/airports/generated.sha256. Writes: nothing; generate.py writes the digest to
tools/airports/generated.sha256."""
import hashlib
import sys
from pathlib import Path

from airport_data import PINNED_DATA
from plain_database import LIST_FILE
from waypoint_tables_file import OUTPUT_FILE

DIGEST_FILE = Path("tools/airports/generated.sha256")
DIGESTED = (OUTPUT_FILE, LIST_FILE)


def render_digest(texts):
    lines = "".join(f"{hashlib.sha256(text.encode('ascii')).hexdigest()}  {path.as_posix()}\n"
                    for path, text in zip(DIGESTED, texts))
    return (f"# SHA-256 of the files below as tools/airports/generate.py makes them from\n"
            f"# {PINNED_DATA}. Written with them; never edit.\n{lines}")


def check_digest(root):
    """Exits with a message unless the committed tables and database have the digest written with
    them, from the data version this generator pins."""
    recorded = (root / DIGEST_FILE).read_text(encoding="ascii").splitlines()
    actual = render_digest([(root / path).read_text(encoding="ascii")
                            for path in DIGESTED]).splitlines()
    names = " and ".join(path.as_posix() for path in DIGESTED)
    if recorded == actual:
        print(f"{names} are what tools/airports/generate.py made of {PINNED_DATA} "
              f"(their SHA-256, {DIGEST_FILE.as_posix()})")
        return
    differences = "".join(f"\n  {DIGEST_FILE.name} says: {was}\n  the files give: {now}"
                          for was, now in zip(recorded, actual) if was != now)
    sys.exit(f"{names} are not what tools/airports/generate.py made of {PINNED_DATA}:"
             f"{differences}\nThey are made, not edited: run `npm ci` in "
             "tools/airports, then python3 tools/airports/generate.py, which writes them all.")
