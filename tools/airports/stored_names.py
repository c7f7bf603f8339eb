"""How an airport's name in the data becomes the name the tables store: plain ASCII, the usual
short name, abbreviated as charts abbreviate, at most 14 characters.
Reads: nothing. Writes: nothing."""
import re
import unicodedata

from table_format import NAME_ALPHABET, NAME_MAX

SPECIAL_LETTERS = {
    "ø": "o", "Ø": "O", "æ": "ae", "Æ": "AE", "œ": "oe", "Œ": "OE", "ß": "ss",
    "ł": "l", "Ł": "L", "đ": "d", "Đ": "D", "ð": "d", "Ð": "D", "þ": "th", "Þ": "Th",
    "ı": "i", "ħ": "h", "–": "-", "—": "-", "‘": "'", "’": "'", "`": "'", "´": "'",
    "ʻ": "", "ʼ": "'",
}


def ascii_text(text):
    text = "".join(SPECIAL_LETTERS.get(ch, ch) for ch in text)
    text = unicodedata.normalize("NFKD", text)
    return "".join(ch for ch in text if ch.isascii() and not unicodedata.combining(ch))


ABBREVIATIONS = [
    (r"\bInternational Airport\b", "Intl"),
    (r"\bInternational\b", "Intl"),
    (r"\bIntercontinental\b", "Intcntl"),
    (r"\bMunicipal\b", "Muni"),
    (r"\bRegional\b", "Rgnl"),
    (r"\bMemorial\b", "Mem"),
    (r"\bAir Force Base\b", "AFB"),
    (r"\bAir Reserve Base\b", "ARB"),
    (r"\bJoint Reserve Base\b", "JRB"),
    (r"\bArmy Air ?[Ff]ield\b", "AAF"),
    (r"\bNaval Air Station\b", "NAS"),
    (r"\bNaval Air Facility\b", "NAF"),
    (r"\bMarine Corps Air Station\b", "MCAS"),
    (r"\bAir National Guard Base\b", "ANGB"),
    (r"\bAir ?[Bb]ase\b", "AB"),
    (r"^J[AMG]SDF ", ""),
    (r"\bAirport\b", ""),
    (r"\bAerodrome\b", ""),
    (r"\bAirstrip\b", ""),
    (r"\bAirfield\b", ""),
]


def short_name(full):
    """The stored name: the usual short name, abbreviated, plain ASCII, at most 14 characters."""
    text = ascii_text(full)
    text = re.sub(r"\([^)]*\)", " ", text)           # alternative names in brackets
    text = re.split(r" / | - ", text)[0]             # "Name / other name", "Name - other name"
    text = text.replace('"', "")
    for pattern, replacement in ABBREVIATIONS:
        text = re.sub(pattern, replacement, text)
    text = "".join(ch for ch in text if ch in NAME_ALPHABET)
    text = re.sub(r"\s+", " ", text)
    text = re.sub(r" ,", ",", text).strip(" ,-/")
    return text[:NAME_MAX]
