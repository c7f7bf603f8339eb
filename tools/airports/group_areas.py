"""The area of each group: ISO 3166 country or subdivision codes and, for a state or country split
between regions, a geographic rule, with the words the report uses for it. The rules of one code
are complementary, so that no airport can fall into two groups.
Reads: nothing. Writes: nothing."""
from dataclasses import dataclass


@dataclass(frozen=True)
class Area:
    codes: tuple
    where: object = None   # predicate of (lat, lon), or None for the whole of the codes
    text: str = ""


def area(*codes, where=None, text=""):
    return Area(tuple(codes), where, text)


def west_of(lon):
    return lambda la, lo: lo < lon


def east_of(lon):
    return lambda la, lo: lo >= lon


def north_of(lat):
    return lambda la, lo: la >= lat


def south_of(lat):
    return lambda la, lo: la < lat


def outside(rule):
    return lambda la, lo: not rule(la, lo)


# Arizona: the north-east corner (Navajo country) in NORAM NC, the Colorado River
# country and the Arizona Strip in NORAM SW, the rest in NORAM SC.
def north_eastern_arizona(la, lo):
    return la >= 35.5 and lo >= -111.6


def western_arizona(la, lo):
    return lo < -112.8 and not north_eastern_arizona(la, lo)


def central_and_southern_arizona(la, lo):
    return not north_eastern_arizona(la, lo) and not western_arizona(la, lo)


# Utah: its south-western corner (St. George) in NORAM SW.
def south_western_utah(la, lo):
    return la < 38.0 and lo < -113.0


# Missouri: the St. Louis area in NORAM GL.
def st_louis_area(la, lo):
    return lo >= -90.9 and la >= 38.3


# Kentucky: the south-eastern corner in NORAM SE.
def south_eastern_kentucky(la, lo):
    return la < 37.2 and lo >= -85.2


# Virginia: the south-west (west of 80.3 W) in NORAM SE, the Shenandoah valley and
# the Roanoke country (80.3 W to 78.6 W) in NORAM GL, the east in NORAM NE.
def south_western_virginia(la, lo):
    return lo < -80.3


def shenandoah_and_roanoke_virginia(la, lo):
    return -80.3 <= lo < -78.6


def northern_and_eastern_virginia(la, lo):
    return lo >= -78.6


# Texas: east Texas (east of 95 W, or north of 31 N and east of 95.5 W) in NORAM SE.
def east_texas(la, lo):
    return lo >= -95.0 or (la >= 31.0 and lo >= -95.5)


AREAS = {
    ("NORAM NW", "CANADA"): area("CA-BC", text="British Columbia"),
    ("NORAM NW", "CALIFORNIA"): area("US-CA", where=north_of(40.0), text="northern California, north of 40 N"),
    ("NORAM NW", "IDAHO"): area("US-ID", where=west_of(-113.0), text="Idaho west of 113 W"),
    ("NORAM NW", "MONTANA"): area("US-MT", where=west_of(-113.0), text="western Montana, west of 113 W"),
    ("NORAM NW", "NEVADA"): area("US-NV", where=north_of(40.5), text="northern Nevada, north of 40.5 N"),
    ("NORAM NW", "OREGON"): area("US-OR"),
    ("NORAM NW", "WASHINGTON"): area("US-WA"),

    ("NORAM NC", "ARIZONA"): area("US-AZ", where=north_eastern_arizona, text="north-eastern Arizona, north of 35.5 N and east of 111.6 W"),
    ("NORAM NC", "COLORADO"): area("US-CO"),
    ("NORAM NC", "IDAHO"): area("US-ID", where=east_of(-113.0), text="eastern Idaho, east of 113 W"),
    ("NORAM NC", "ILLINOIS"): area("US-IL", where=west_of(-89.8), text="western Illinois, west of 89.8 W"),
    ("NORAM NC", "IOWA"): area("US-IA"),
    ("NORAM NC", "KANSAS"): area("US-KS"),
    ("NORAM NC", "MICHIGAN"): area("US-MI", where=west_of(-88.5), text="the western Upper Peninsula, west of 88.5 W"),
    ("NORAM NC", "MINNESOTA"): area("US-MN"),
    ("NORAM NC", "MISSOURI"): area("US-MO", where=outside(st_louis_area), text="Missouri but the St. Louis area"),
    ("NORAM NC", "MONTANA"): area("US-MT", where=east_of(-113.0), text="central and eastern Montana, east of 113 W"),
    ("NORAM NC", "NEBRASKA"): area("US-NE"),
    ("NORAM NC", "NORTH DAKOTA"): area("US-ND"),
    ("NORAM NC", "SOUTH DAKOTA"): area("US-SD"),
    ("NORAM NC", "UTAH"): area("US-UT", where=outside(south_western_utah), text="Utah but its south-western corner"),
    ("NORAM NC", "WISCONSIN"): area("US-WI", where=west_of(-89.6), text="western Wisconsin, west of 89.6 W"),
    ("NORAM NC", "WYOMING"): area("US-WY"),

    ("NORAM GL", "CANADA"): area("CA-ON", text="Ontario"),
    ("NORAM GL", "ILLINOIS"): area("US-IL", where=east_of(-89.8), text="Illinois east of 89.8 W"),
    ("NORAM GL", "INDIANA"): area("US-IN"),
    ("NORAM GL", "KENTUCKY"): area("US-KY", where=outside(south_eastern_kentucky), text="Kentucky but its south-eastern corner"),
    ("NORAM GL", "MARYLAND"): area("US-MD", where=west_of(-77.6), text="western Maryland, west of 77.6 W"),
    ("NORAM GL", "MICHIGAN"): area("US-MI", where=east_of(-88.5), text="Michigan east of 88.5 W"),
    ("NORAM GL", "MISSOURI"): area("US-MO", where=st_louis_area, text="the St. Louis area, north of 38.3 N and east of 90.9 W"),
    ("NORAM GL", "NEW YORK"): area("US-NY", where=west_of(-77.4), text="western New York, west of 77.4 W"),
    ("NORAM GL", "OHIO"): area("US-OH"),
    ("NORAM GL", "PENNSYLVANIA"): area("US-PA", where=west_of(-78.4), text="western Pennsylvania, west of 78.4 W"),
    ("NORAM GL", "VIRGINIA"): area("US-VA", where=shenandoah_and_roanoke_virginia, text="western Virginia, 80.3 W to 78.6 W"),
    ("NORAM GL", "WEST VIRGINIA"): area("US-WV", where=west_of(-78.5), text="West Virginia west of 78.5 W"),
    ("NORAM GL", "WISCONSIN"): area("US-WI", where=east_of(-89.6), text="eastern Wisconsin, east of 89.6 W"),

    ("NORAM NE", "CANADA"): area("CA-QC", "CA-NB", "CA-NS", "CA-PE", "CA-NL", text="Quebec and the Atlantic provinces"),
    ("NORAM NE", "CONNECTICUT"): area("US-CT"),
    ("NORAM NE", "DELAWARE"): area("US-DE"),
    ("NORAM NE", "MAINE"): area("US-ME"),
    ("NORAM NE", "MARYLAND"): area("US-MD", "US-DC", where=east_of(-77.6), text="Maryland east of 77.6 W, with Washington DC"),
    ("NORAM NE", "MASSACHUSETTS"): area("US-MA"),
    ("NORAM NE", "NEW HAMPSHIRE"): area("US-NH"),
    ("NORAM NE", "NEW JERSEY"): area("US-NJ"),
    ("NORAM NE", "NEW YORK"): area("US-NY", where=east_of(-77.4), text="New York east of 77.4 W"),
    ("NORAM NE", "PENNSYLVANIA"): area("US-PA", where=east_of(-78.4), text="Pennsylvania east of 78.4 W"),
    ("NORAM NE", "RHODE ISLAND"): area("US-RI"),
    ("NORAM NE", "VERMONT"): area("US-VT"),
    ("NORAM NE", "VIRGINIA"): area("US-VA", where=northern_and_eastern_virginia, text="northern and eastern Virginia, east of 78.6 W"),
    ("NORAM NE", "WEST VIRGINIA"): area("US-WV", where=east_of(-78.5), text="the eastern panhandle, east of 78.5 W"),

    ("NORAM SW", "MEXICO"): area("MX-BCN", text="Baja California"),
    ("NORAM SW", "ARIZONA"): area("US-AZ", where=western_arizona, text="western Arizona, west of 112.8 W (the Colorado River country and the Arizona Strip)"),
    ("NORAM SW", "CALIFORNIA"): area("US-CA", where=south_of(40.0), text="California south of 40 N"),
    ("NORAM SW", "NEVADA"): area("US-NV", where=south_of(40.5), text="Nevada south of 40.5 N"),
    ("NORAM SW", "UTAH"): area("US-UT", where=south_western_utah, text="south-western Utah, south of 38 N and west of 113 W"),

    ("NORAM SC", "ARIZONA"): area("US-AZ", where=central_and_southern_arizona, text="central and southern Arizona"),
    ("NORAM SC", "NEW MEXICO"): area("US-NM"),
    ("NORAM SC", "OKLAHOMA"): area("US-OK"),
    ("NORAM SC", "TEXAS"): area("US-TX", where=outside(east_texas), text="Texas but east Texas"),

    ("NORAM SE", "ALABAMA"): area("US-AL"),
    ("NORAM SE", "ARKANSAS"): area("US-AR"),
    ("NORAM SE", "FLORIDA"): area("US-FL"),
    ("NORAM SE", "GEORGIA"): area("US-GA"),
    ("NORAM SE", "KENTUCKY"): area("US-KY", where=south_eastern_kentucky, text="south-eastern Kentucky, south of 37.2 N and east of 85.2 W"),
    ("NORAM SE", "LOUISIANA"): area("US-LA"),
    ("NORAM SE", "MISSISSIPPI"): area("US-MS"),
    ("NORAM SE", "NORTH CAROLINA"): area("US-NC"),
    ("NORAM SE", "SOUTH CAROLINA"): area("US-SC"),
    ("NORAM SE", "TENNESSEE"): area("US-TN"),
    ("NORAM SE", "TEXAS"): area("US-TX", where=east_texas, text="east Texas, east of 95 W (95.5 W north of 31 N)"),
    ("NORAM SE", "VIRGINIA"): area("US-VA", where=south_western_virginia, text="south-western Virginia, west of 80.3 W"),

    ("AFRICA", "CANARY ISLANDS"): area("ES-CN"),
    ("AFRICA", "IVORY COAST"): area("CI"),
    ("AFRICA", "KENYA"): area("KE"),
    ("AFRICA", "MADAGASCAR"): area("MG"),
    ("AFRICA", "MOROCCO"): area("MA"),
    ("AFRICA", "NIGERIA"): area("NG"),
    ("AFRICA", "SEYCHELLES"): area("SC"),
    ("AFRICA", "SOUTH AFRICA"): area("ZA"),
    ("AFRICA", "SUDAN"): area("SD", "SS", text="Sudan with today's South Sudan"),
    ("AFRICA", "ZAIRE"): area("CD", text="today's DR Congo"),
    ("AFRICA", "ZIMBABWE"): area("ZW"),
    ("AFRICA", "EGYPT"): area("EG"),
    ("AFRICA", "ISRAEL"): area("IL"),
    ("AFRICA", "JORDAN"): area("JO"),
    ("AFRICA", "KUWAIT"): area("KW"),
    ("AFRICA", "SAUDI ARABIA"): area("SA"),
    ("AFRICA", "YEMEN"): area("YE"),

    ("ASIA", "CHINA"): area("CN", text="mainland China"),
    ("ASIA", "INDIA"): area("IN"),
    ("ASIA", "JAPAN"): area("JP"),
    ("ASIA", "PAKISTAN"): area("PK"),
    ("ASIA", "SOUTH KOREA"): area("KR"),
    ("ASIA", "TAIWAN"): area("TW"),
    ("ASIA", "UNITED STATES"): area("MP", "UM", text="the Northern Marianas and the US Pacific islands"),

    ("CENTR AM", "ANGUILLA"): area("AI"),
    ("CENTR AM", "ANTIGUA"): area("AG", text="Antigua and Barbuda"),
    ("CENTR AM", "ARUBA"): area("AW"),
    ("CENTR AM", "BARBADOS"): area("BB"),
    ("CENTR AM", "BRITISH VIRGIN"): area("VG"),
    ("CENTR AM", "CAYMAN ISLANDS"): area("KY"),
    ("CENTR AM", "CUBA"): area("CU"),
    ("CENTR AM", "DOMINICAN REPU"): area("DO"),
    ("CENTR AM", "GRENADA"): area("GD"),
    ("CENTR AM", "GUADALOUPE"): area("GP", "MF", "BL", text="Guadeloupe with St. Martin and St. Barthelemy"),
    ("CENTR AM", "HAITI"): area("HT"),
    ("CENTR AM", "JAMAICA"): area("JM"),
    ("CENTR AM", "MARTINIQUE"): area("MQ"),
    ("CENTR AM", "MONTSERRAT"): area("MS"),
    ("CENTR AM", "NETH ANTILLES"): area("CW", "SX", "BQ", text="Curacao, Sint Maarten, Bonaire, St. Eustatius and Saba"),
    ("CENTR AM", "ST KITTS"): area("KN", text="St. Kitts and Nevis"),
    ("CENTR AM", "ST LUCIA"): area("LC"),
    ("CENTR AM", "ST VINCENT"): area("VC", text="St. Vincent and the Grenadines"),
    ("CENTR AM", "THE BAHAMAS"): area("BS"),
    ("CENTR AM", "TRINIDAD AND T"): area("TT"),
    ("CENTR AM", "TURKS AND CAIC"): area("TC"),
    ("CENTR AM", "UNITED STATES"): area("PR", "VI", text="Puerto Rico and the US Virgin Islands"),
    ("CENTR AM", "BELIZE"): area("BZ"),
    ("CENTR AM", "COSTA RICA"): area("CR"),
    ("CENTR AM", "EL SALVADOR"): area("SV"),
    ("CENTR AM", "GUATEMALA"): area("GT"),
    ("CENTR AM", "PANAMA"): area("PA"),
    ("CENTR AM", "MEXICO"): area("MX", text="Mexico but Baja California"),
    ("CENTR AM", "VENEZUELA"): area("VE"),

    ("CANADA", "CANADA"): area("CA-YT", "CA-NT", "CA-NU", text="the Yukon and the Northwest Territories of 1998 (with Nunavut)"),
    ("CANADA", "GREENLAND"): area("GL"),
    ("CANADA", "ALASKA"): area("US-AK"),

    ("EUROPE", "RUSSIA"): area("RU"),
    ("EUROPE", "AUSTRIA"): area("AT"),
    ("EUROPE", "AZORES"): area("PT-20"),
    ("EUROPE", "BELGIUM"): area("BE"),
    ("EUROPE", "CZECH REPUBLIC"): area("CZ"),
    ("EUROPE", "DENMARK"): area("DK"),
    ("EUROPE", "FINLAND"): area("FI"),
    ("EUROPE", "FRANCE"): area("FR", text="metropolitan France"),
    ("EUROPE", "GERMANY"): area("DE"),
    ("EUROPE", "GREECE"): area("GR"),
    ("EUROPE", "ICELAND"): area("IS"),
    ("EUROPE", "IRELAND"): area("IE"),
    ("EUROPE", "ITALY"): area("IT"),
    ("EUROPE", "NORWAY"): area("NO"),
    ("EUROPE", "POLAND"): area("PL"),
    ("EUROPE", "PORTUGAL"): area("PT", text="Portugal but the Azores"),
    ("EUROPE", "SPAIN"): area("ES", text="Spain but the Canary Islands"),
    ("EUROPE", "SWEDEN"): area("SE"),
    ("EUROPE", "SWITZERLAND"): area("CH"),
    ("EUROPE", "THE NETHERLAND"): area("NL"),
    ("EUROPE", "UNITED KINGDOM"): area("GB", "JE", "GG", "IM", text="the United Kingdom with the Channel Islands and Man"),
    ("EUROPE", "TURKEY"): area("TR"),

    ("HAWAII", "HAWAII"): area("US-HI"),

    ("HONGKONG", "CHINA"): area("HK", text="Hong Kong"),
    ("HONGKONG", "MACAU"): area("MO"),

    ("OCEANIA", "INDONESIA"): area("ID"),
    ("OCEANIA", "MALDIVES"): area("MV"),
    ("OCEANIA", "PHILLIPINES"): area("PH"),
    ("OCEANIA", "SINGAPORE"): area("SG"),
    ("OCEANIA", "SRI LANKA"): area("LK"),
    ("OCEANIA", "THAILAND"): area("TH"),
    ("OCEANIA", "AUSTRALIA"): area("AU"),
    ("OCEANIA", "FIJI"): area("FJ"),
    ("OCEANIA", "NEW ZEALAND"): area("NZ"),
    ("OCEANIA", "PAPUA NEW GUIN"): area("PG"),
    ("OCEANIA", "GUAM (US)"): area("GU"),

    ("SOUTH AM", "ARGENTINA"): area("AR"),
    ("SOUTH AM", "BOLIVIA"): area("BO"),
    ("SOUTH AM", "BRAZIL"): area("BR"),
    ("SOUTH AM", "CHILE"): area("CL"),
    ("SOUTH AM", "COLOMBIA"): area("CO"),
    ("SOUTH AM", "ECUADOR"): area("EC"),
    ("SOUTH AM", "FRENCH GUIANA"): area("GF"),
    ("SOUTH AM", "PARAGUAY"): area("PY"),
    ("SOUTH AM", "PERU"): area("PE"),
}

# Subdivisions that a whole-country code does not include, because another group
# owns them.
CARVED_OUT = {"ES": {"ES-CN"}, "PT": {"PT-20"}, "MX": {"MX-BCN"}}


def in_area(a, ar):
    for code in ar.codes:
        if "-" in code:
            hit = a.subdivision == code
        else:
            hit = a.country == code and a.subdivision not in CARVED_OUT.get(code, ())
        if hit:
            return ar.where is None or ar.where(a.lat, a.lon)
    return False
