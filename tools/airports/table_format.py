"""What a row of the module's airport tables can hold: how many rows there are, which names can be
stored, how a position is encoded, and the extremes no stored position goes beyond.
Reads: nothing. Writes: nothing."""

WAYPOINT_COUNT = 3775
NAME_MAX = 14
NAME_MIN = 3
NAME_ALPHABET = set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ &'(),-./")


def name_is_valid(name):
    return NAME_MIN <= len(name) <= NAME_MAX and all(ch in NAME_ALPHABET for ch in name) \
        and name[0] != " "


LAT_UNITS_PER_ARCSEC = 30.8695987654321


def lat_value(deg):
    """Latitude in units of which 30.8695987654321 make one arc-second, north positive."""
    return round(deg * 3600 * LAT_UNITS_PER_ARCSEC)


def lon_value(deg):
    """Longitude as a signed 32-bit binary angle, 2^32 to the full turn, east positive."""
    v = round(deg * 2**32 / 360)
    v = (v + 2**31) % 2**32 - 2**31
    return v


def lat_degrees(value):
    return value / LAT_UNITS_PER_ARCSEC / 3600


def lon_degrees(value):
    return value * 360 / 2**32


# The stored values never go beyond the telling rows' extremes: Queenstown is the
# southernmost row, Wiley Post-Will Rogers the northernmost, Kure the westernmost
# and Nadi the easternmost.
LAT_MIN, LAT_MAX = -5003365, 7921991
LON_MIN, LON_MAX = -2127201857, 2116908186


def within_extremes(lat_v, lon_v):
    return LAT_MIN <= lat_v <= LAT_MAX and LON_MIN <= lon_v <= LON_MAX
