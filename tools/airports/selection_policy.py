"""The selection policy, with the reason for each part, as selection_policy.json beside this file
gives it: the rows whose index, name and position are fixed, the records left out or allowed though
closed, the airports opened after 1998, each group's first choices, the names and towns of 1998
and the airports borrowed from a neighbouring group; and the kinds of landing place by name that
no pilot would navigate to.
Reads: selection_policy.json. Writes: nothing."""
import json
import re
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Forced:
    index: int
    ident: str
    name: str
    lat: int | None = None
    lon: int | None = None


POLICY = json.loads((Path(__file__).parent / "selection_policy.json").read_text())
FORCED_ROWS = [Forced(r["index"], r["ident"], r["name"], r.get("lat"), r.get("lon"))
               for r in POLICY["forced_rows"]["rows"]]
FORCED_TOLERANCE_KM = POLICY["forced_rows"]["tolerance_km"]
EXCLUDED_TYPES = set(POLICY["excluded_types"]["types"])
# Landing places that the data types as airports but that no pilot would navigate to.
EXCLUDED_NAMES = re.compile(
    r"ultralight|glider|skydiv|parachute|freefall|balloon|heli(port|pad|stop)|seaplane|"
    r"restricted landing area|\bRLA\b", re.IGNORECASE)
EXCLUDED_RECORDS = POLICY["excluded_records"]["records"]
CLOSED_ALLOWED = POLICY["closed_allowed"]["records"]
OPENED_AFTER_1998 = POLICY["opened_after_1998"]["records"]
FIRST_CHOICES = {(g["region"], g["group"]): g["idents"] for g in POLICY["first_choices"]["groups"]}
NAMES_OF_1998 = POLICY["names_of_1998"]["records"]
CITIES_OF_1998 = POLICY["cities_of_1998"]["records"]
BORROWED = {(g["region"], g["group"]): g["records"] for g in POLICY["borrowed"]["groups"]}
