"""What the panel session (session.txt) must show, step by step, in every host that runs it: the
panel host under Wine (check_session.py) and the emulated era machines' driver (check_runs.py).
Each checked step is named in session.txt by the @name beside its command.
Reads and writes: nothing; the tables below, and the readout line of the emulated machines' driver
read into the same form."""
import re

# The refreshes: texts by name (exactly), the needle's bearing in degrees, and every element's
# hidden flag ("1" all hidden, "0" all shown).
READOUTS = {
    "switched-off": {"texts": {"name": "Campbell River", "number": "WP    1"}, "hidden": "1"},
    "waypoint-0": {"texts": {"name": "Campbell River", "region": "NORAM NW", "number": "WP    1",
                             "state": "CANADA        "}, "hidden": "0"},
    "waypoint-1": {"texts": {"name": "Comox", "region": "NORAM NW", "number": "WP    2", "state": "CANADA        "},
                   "hidden": "0"},
    "seattle-tacoma": {"texts": {"name": "Seattle-Tacoma", "distance": "  0.0 NM", "number": "WP  215",
                                 "region": "NORAM NW"}, "hidden": "0"},
    "due-north": {"texts": {"name": "Seattle-Tacoma", "distance": "   60 NM"}, "bearing": "0"},
    "heading-270": {"bearing": "90"},
    "heading-180": {"bearing": "180"},
    "heading-90": {"bearing": "270"},
    "next-region-and-group": {"texts": {"region": "NORAM NC", "number": "WP  252"}, "hidden": "0"},
    "switched-off-again": {"hidden": "1"},
}

# The clicks: how many times the hot spot's routine ran (0: the click found no hot spot).
CLICKS = {"not-hot": 0, "power-on": 1, "by-pixel": 3}

# The clicks at a face pixel: the button whose hot spot holds the pixel (None: no hot spot does).
PIXEL_CLICKS = {"not-hot": None, "by-pixel": "fwd1"}


def click_words(calls):
    """How every host's readout says what a click did."""
    return "no hot spot" if calls == 0 else f"routine called {calls} time{'s' if calls != 1 else ''}"


def differences(name, step, elements=None):
    """What a refresh's readout {"texts": {name: text}, "bearing": str, "hidden": {element: flag}}
    shows other than READOUTS[name], in words; [] when it shows all of it. elements: the face's
    children by name, every one of which the hidden flags must cover (as the panel host's dump
    names them); by default those the readout's own hidden flags name."""
    want = READOUTS[name]
    found = []
    for text, value in want.get("texts", {}).items():
        seen = step.get("texts", {}).get(text)
        if seen != value:
            found.append(f"{name}: {text} expected {value!r}, saw {seen!r}")
    if "bearing" in want and step.get("bearing") != want["bearing"]:
        found.append(f"{name}: bearing expected {want['bearing']}, saw {step.get('bearing')}")
    if "hidden" in want:
        expected = {element: want["hidden"] for element in (elements or step.get("hidden", {}))}
        if step.get("hidden") != expected:
            found.append(f"{name}: hidden flags expected all {want['hidden']}, saw {step.get('hidden')}")
    return found


def driver_readout(line):
    """A refresh line of the emulated machines' driver, "TAG: needle B hidden CHILD=F ... | TEXT=t ...",
    each child by the name the driver prints it with, in the form differences() reads; None for any
    other line."""
    match = re.match(r"^[^:]*: needle (-?\d+) hidden((?: [a-z]+=[01])+)((?: \| [a-z]+=.*?)*)$", line)
    if not match:
        return None
    hidden = dict(flag.split("=") for flag in match.group(2).split())
    texts = dict(text.split("=", 1) for text in match.group(3).split(" | ")[1:])
    if not texts or set(texts) != set(hidden) - {"needle"}:
        return None
    return {"texts": texts, "bearing": match.group(1), "hidden": hidden}
