// The region and state-or-country partitions of the waypoint rows: constants the compiler sees
// wherever they are read, so that what follows from them (the rows' lookup in
// database/partition_tables.cpp, the group lists of controls/group_start_table.cpp) is worked
// out from them when the module is built.
// Reads: nothing. Writes: nothing; constant module data.
#pragma once
#include "database/waypoint_database.h"

// Row r is region r; rows follow each other without gap and cover 0 to 3774.
inline constexpr RegionRow RegionTable[RegionCount] = {
    {"NORAM NW",    0,  248},
    {"NORAM NC",  249,  585},
    {"NORAM GL",  586, 1400},
    {"NORAM NE", 1401, 1943},
    {"NORAM SW", 1944, 2281},
    {"NORAM SC", 2282, 2425},
    {"NORAM SE", 2426, 3272},
    {"AFRICA  ", 3273, 3294},
    {"ASIA    ", 3295, 3419},
    {"CENTR AM", 3420, 3614},
    {"CANADA  ", 3615, 3622},
    {"EUROPE  ", 3623, 3709},
    {"HAWAII  ", 3710, 3737},
    {"HONGKONG", 3738, 3741},
    {"OCEANIA ", 3742, 3760},
    {"SOUTH AM", 3761, 3774},
};

// One row a group, in ascending order of first index; inclusive ranges that
// cover 0 to 3774 without overlap and never cross a region boundary.
// The waypoint generator in tools/airports reads this table: keep one row a line.
inline constexpr StateCountryRow StateCountryTable[StateCountryCount] = {
    {   0,    4, "CANADA        "},  // region  0 group 0
    {   5,   20, "CALIFORNIA    "},  // region  0 group 1
    {  21,   27, "IDAHO         "},  // region  0 group 2
    {  28,   29, "MONTANA       "},  // region  0 group 3
    {  30,   32, "NEVADA        "},  // region  0 group 4
    {  33,  127, "OREGON        "},  // region  0 group 5
    { 128,  248, "WASHINGTON    "},  // region  0 group 6
    { 249,  250, "ARIZONA       "},  // region  1 group 0
    { 251,  271, "COLORADO      "},  // region  1 group 1
    { 272,  272, "IDAHO         "},  // region  1 group 2
    { 273,  293, "ILLINOIS      "},  // region  1 group 3
    { 294,  308, "IOWA          "},  // region  1 group 4
    { 309,  327, "KANSAS        "},  // region  1 group 5
    { 328,  328, "MICHIGAN      "},  // region  1 group 6
    { 329,  471, "MINNESOTA     "},  // region  1 group 7
    { 472,  486, "MISSOURI      "},  // region  1 group 8
    { 487,  493, "MONTANA       "},  // region  1 group 9
    { 494,  503, "NEBRASKA      "},  // region  1 group 10
    { 504,  514, "NORTH DAKOTA  "},  // region  1 group 11
    { 515,  524, "SOUTH DAKOTA  "},  // region  1 group 12
    { 525,  531, "UTAH          "},  // region  1 group 13
    { 532,  578, "WISCONSIN     "},  // region  1 group 14
    { 579,  585, "WYOMING       "},  // region  1 group 15
    { 586,  589, "CANADA        "},  // region  2 group 0
    { 590,  684, "ILLINOIS      "},  // region  2 group 1
    { 685,  791, "INDIANA       "},  // region  2 group 2
    { 792,  850, "KENTUCKY      "},  // region  2 group 3
    { 851,  853, "MARYLAND      "},  // region  2 group 4
    { 854, 1048, "MICHIGAN      "},  // region  2 group 5
    {1049, 1049, "MISSOURI      "},  // region  2 group 6
    {1050, 1060, "NEW YORK      "},  // region  2 group 7
    {1061, 1225, "OHIO          "},  // region  2 group 8
    {1226, 1270, "PENNSYLVANIA  "},  // region  2 group 9
    {1271, 1285, "VIRGINIA      "},  // region  2 group 10
    {1286, 1322, "WEST VIRGINIA "},  // region  2 group 11
    {1323, 1400, "WISCONSIN     "},  // region  2 group 12
    {1401, 1406, "CANADA        "},  // region  3 group 0
    {1407, 1425, "CONNECTICUT   "},  // region  3 group 1
    {1426, 1432, "DELAWARE      "},  // region  3 group 2
    {1433, 1483, "MAINE         "},  // region  3 group 3
    {1484, 1520, "MARYLAND      "},  // region  3 group 4
    {1521, 1568, "MASSACHUSETTS "},  // region  3 group 5
    {1569, 1594, "NEW HAMPSHIRE "},  // region  3 group 6
    {1595, 1642, "NEW JERSEY    "},  // region  3 group 7
    {1643, 1776, "NEW YORK      "},  // region  3 group 8
    {1777, 1870, "PENNSYLVANIA  "},  // region  3 group 9
    {1871, 1877, "RHODE ISLAND  "},  // region  3 group 10
    {1878, 1893, "VERMONT       "},  // region  3 group 11
    {1894, 1941, "VIRGINIA      "},  // region  3 group 12
    {1942, 1943, "WEST VIRGINIA "},  // region  3 group 13
    {1944, 1944, "MEXICO        "},  // region  4 group 0
    {1945, 1964, "ARIZONA       "},  // region  4 group 1
    {1965, 2231, "CALIFORNIA    "},  // region  4 group 2
    {2232, 2280, "NEVADA        "},  // region  4 group 3
    {2281, 2281, "UTAH          "},  // region  4 group 4
    {2282, 2341, "ARIZONA       "},  // region  5 group 0
    {2342, 2355, "NEW MEXICO    "},  // region  5 group 1
    {2356, 2373, "OKLAHOMA      "},  // region  5 group 2
    {2374, 2425, "TEXAS         "},  // region  5 group 3
    {2426, 2522, "ALABAMA       "},  // region  6 group 0
    {2523, 2536, "ARKANSAS      "},  // region  6 group 1
    {2537, 2682, "FLORIDA       "},  // region  6 group 2
    {2683, 2797, "GEORGIA       "},  // region  6 group 3
    {2798, 2805, "KENTUCKY      "},  // region  6 group 4
    {2806, 2888, "LOUISIANA     "},  // region  6 group 5
    {2889, 2968, "MISSISSIPPI   "},  // region  6 group 6
    {2969, 3079, "NORTH CAROLINA"},  // region  6 group 7
    {3080, 3152, "SOUTH CAROLINA"},  // region  6 group 8
    {3153, 3239, "TENNESSEE     "},  // region  6 group 9
    {3240, 3258, "TEXAS         "},  // region  6 group 10
    {3259, 3272, "VIRGINIA      "},  // region  6 group 11
    {3273, 3273, "CANARY ISLANDS"},  // region  7 group 0
    {3274, 3274, "IVORY COAST   "},  // region  7 group 1
    {3275, 3275, "KENYA         "},  // region  7 group 2
    {3276, 3276, "MADAGASCAR    "},  // region  7 group 3
    {3277, 3277, "MOROCCO       "},  // region  7 group 4
    {3278, 3278, "NIGERIA       "},  // region  7 group 5
    {3279, 3279, "SEYCHELLES    "},  // region  7 group 6
    {3280, 3281, "SOUTH AFRICA  "},  // region  7 group 7
    {3282, 3282, "SUDAN         "},  // region  7 group 8
    {3283, 3283, "ZAIRE         "},  // region  7 group 9
    {3284, 3284, "ZIMBABWE      "},  // region  7 group 10
    {3285, 3288, "EGYPT         "},  // region  7 group 11
    {3289, 3290, "ISRAEL        "},  // region  7 group 12
    {3291, 3291, "JORDAN        "},  // region  7 group 13
    {3292, 3292, "KUWAIT        "},  // region  7 group 14
    {3293, 3293, "SAUDI ARABIA  "},  // region  7 group 15
    {3294, 3294, "YEMEN         "},  // region  7 group 16
    {3295, 3296, "CHINA         "},  // region  8 group 0
    {3297, 3298, "INDIA         "},  // region  8 group 1
    {3299, 3415, "JAPAN         "},  // region  8 group 2
    {3416, 3416, "PAKISTAN      "},  // region  8 group 3
    {3417, 3417, "SOUTH KOREA   "},  // region  8 group 4
    {3418, 3418, "TAIWAN        "},  // region  8 group 5
    {3419, 3419, "UNITED STATES "},  // region  8 group 6
    {3420, 3420, "ANGUILLA      "},  // region  9 group 0
    {3421, 3423, "ANTIGUA       "},  // region  9 group 1
    {3424, 3424, "ARUBA         "},  // region  9 group 2
    {3425, 3425, "BARBADOS      "},  // region  9 group 3
    {3426, 3428, "BRITISH VIRGIN"},  // region  9 group 4
    {3429, 3431, "CAYMAN ISLANDS"},  // region  9 group 5
    {3432, 3452, "CUBA          "},  // region  9 group 6
    {3453, 3467, "DOMINICAN REPU"},  // region  9 group 7
    {3468, 3468, "GRENADA       "},  // region  9 group 8
    {3469, 3476, "GUADALOUPE    "},  // region  9 group 9
    {3477, 3482, "HAITI         "},  // region  9 group 10
    {3483, 3487, "JAMAICA       "},  // region  9 group 11
    {3488, 3488, "MARTINIQUE    "},  // region  9 group 12
    {3489, 3489, "MONTSERRAT    "},  // region  9 group 13
    {3490, 3494, "NETH ANTILLES "},  // region  9 group 14
    {3495, 3496, "ST KITTS      "},  // region  9 group 15
    {3497, 3498, "ST LUCIA      "},  // region  9 group 16
    {3499, 3502, "ST VINCENT    "},  // region  9 group 17
    {3503, 3546, "THE BAHAMAS   "},  // region  9 group 18
    {3547, 3548, "TRINIDAD AND T"},  // region  9 group 19
    {3549, 3557, "TURKS AND CAIC"},  // region  9 group 20
    {3558, 3573, "UNITED STATES "},  // region  9 group 21
    {3574, 3574, "BELIZE        "},  // region  9 group 22
    {3575, 3575, "COSTA RICA    "},  // region  9 group 23
    {3576, 3576, "EL SALVADOR   "},  // region  9 group 24
    {3577, 3577, "GUATEMALA     "},  // region  9 group 25
    {3578, 3581, "PANAMA        "},  // region  9 group 26
    {3582, 3587, "MEXICO        "},  // region  9 group 27
    {3588, 3614, "VENEZUELA     "},  // region  9 group 28
    {3615, 3617, "CANADA        "},  // region 10 group 0
    {3618, 3618, "GREENLAND     "},  // region 10 group 1
    {3619, 3622, "ALASKA        "},  // region 10 group 2
    {3623, 3626, "RUSSIA        "},  // region 11 group 0
    {3627, 3629, "AUSTRIA       "},  // region 11 group 1
    {3630, 3630, "AZORES        "},  // region 11 group 2
    {3631, 3631, "BELGIUM       "},  // region 11 group 3
    {3632, 3632, "CZECH REPUBLIC"},  // region 11 group 4
    {3633, 3633, "DENMARK       "},  // region 11 group 5
    {3634, 3634, "FINLAND       "},  // region 11 group 6
    {3635, 3655, "FRANCE        "},  // region 11 group 7
    {3656, 3662, "GERMANY       "},  // region 11 group 8
    {3663, 3663, "GREECE        "},  // region 11 group 9
    {3664, 3664, "ICELAND       "},  // region 11 group 10
    {3665, 3665, "IRELAND       "},  // region 11 group 11
    {3666, 3669, "ITALY         "},  // region 11 group 12
    {3670, 3671, "NORWAY        "},  // region 11 group 13
    {3672, 3672, "POLAND        "},  // region 11 group 14
    {3673, 3673, "PORTUGAL      "},  // region 11 group 15
    {3674, 3675, "SPAIN         "},  // region 11 group 16
    {3676, 3677, "SWEDEN        "},  // region 11 group 17
    {3678, 3678, "SWITZERLAND   "},  // region 11 group 18
    {3679, 3679, "THE NETHERLAND"},  // region 11 group 19
    {3680, 3708, "UNITED KINGDOM"},  // region 11 group 20
    {3709, 3709, "TURKEY        "},  // region 11 group 21
    {3710, 3737, "HAWAII        "},  // region 12 group 0
    {3738, 3740, "CHINA         "},  // region 13 group 0
    {3741, 3741, "MACAU         "},  // region 13 group 1
    {3742, 3742, "INDONESIA     "},  // region 14 group 0
    {3743, 3743, "MALDIVES      "},  // region 14 group 1
    {3744, 3744, "PHILLIPINES   "},  // region 14 group 2
    {3745, 3745, "SINGAPORE     "},  // region 14 group 3
    {3746, 3746, "SRI LANKA     "},  // region 14 group 4
    {3747, 3747, "THAILAND      "},  // region 14 group 5
    {3748, 3754, "AUSTRALIA     "},  // region 14 group 6
    {3755, 3755, "FIJI          "},  // region 14 group 7
    {3756, 3758, "NEW ZEALAND   "},  // region 14 group 8
    {3759, 3759, "PAPUA NEW GUIN"},  // region 14 group 9
    {3760, 3760, "GUAM (US)     "},  // region 14 group 10
    {3761, 3761, "ARGENTINA     "},  // region 15 group 0
    {3762, 3762, "BOLIVIA       "},  // region 15 group 1
    {3763, 3767, "BRAZIL        "},  // region 15 group 2
    {3768, 3769, "CHILE         "},  // region 15 group 3
    {3770, 3770, "COLOMBIA      "},  // region 15 group 4
    {3771, 3771, "ECUADOR       "},  // region 15 group 5
    {3772, 3772, "FRENCH GUIANA "},  // region 15 group 6
    {3773, 3773, "PARAGUAY      "},  // region 15 group 7
    {3774, 3774, "PERU          "},  // region 15 group 8
};
