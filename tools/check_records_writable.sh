#!/usr/bin/env bash
# Checks that every record the host can reach from Linkage lies in a writable section, as the era's
# compilers laid such records out: a host that writes a word of its own into one must not fault.
# Reads the symbol table of the module linked with its symbols.
# Usage: tools/check_records_writable.sh path/to/quorin-symbols.gau
set -euo pipefail
module=$1
records="Linkage ImportTable GaugeHeader GaugeName ElementListHead ChildElementList BackgroundElement
BearingSprite AirportNameText DistanceText RegionText WaypointNumberText StateCountryText MouseRectTable
BearingLatitudeVar BearingLongitudeVar BearingHeadingVar"
# Section number (from 1) to "name writable|read-only".
sections=$(i686-w64-mingw32-objdump -h "$module" | awk '
    /^ +[0-9]+ / { index_ = $1; name = $2 }
    /^ +CONTENTS|^ +ALLOC/ { print index_ + 1, name, (/READONLY/ ? "read-only" : "writable") }')
symbols=$(i686-w64-mingw32-objdump -t "$module")
failed=0
for record in $records; do
    # A record's symbol: _Name, or a mangled name that holds it (a record inside a namespace).
    number=$(awk -v r="$record" '$NF == "_" r || ($NF ~ "N_[0-9]+" r "E$") { sub(/.*\(sec +/, ""); sub(/\).*/, ""); print; exit }' <<<"$symbols")
    [ -n "$number" ] || { echo "check_records_writable: no symbol for $record" >&2; failed=1; continue; }
    read -r _ name access < <(awk -v n="$number" '$1 == n' <<<"$sections")
    if [ "$access" != writable ]; then
        echo "check_records_writable: $record lies in $name, which is read-only" >&2
        failed=1
    fi
done
[ "$failed" = 0 ] || exit 1
echo "check_records_writable: the $(wc -w <<<"$records") records the host can reach lie in writable sections"
