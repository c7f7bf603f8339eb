#!/usr/bin/env bash
# Checks what the system sees of a built quorin.gau without loading it: a 32-bit DLL with a
# relocation table, exporting exactly Linkage and ImportTable, importing from KERNEL32 and USER32
# only (Windows 95 as first shipped had no msvcrt.dll), with a subsystem version of 4.0 that
# Windows 95 and NT 4.0 accept.
# Usage: tools/check_module.sh path/to/quorin.gau
set -euo pipefail
source "$(dirname "$0")/pe_listing.sh"
module=$1
dump=$(i686-w64-mingw32-objdump -p "$module")
fail() { echo "check_module: $*" >&2; exit 1; }

grep -q 'file format pei-i386' <<<"$dump" || fail "not a 32-bit Windows image"
# IMAGE_FILE_DLL in the file header's characteristics.
characteristics=$(awk '/^Characteristics/{print $2; exit}' <<<"$dump")
(( characteristics & 0x2000 )) || fail "not a DLL (characteristics $characteristics)"

exports=$(list_exports "$dump" | sort | tr '\n' ' ')
[ "$exports" = "ImportTable Linkage " ] || fail "exports are '$exports', expected exactly Linkage and ImportTable"

allowed='^(KERNEL32|USER32)\.dll$'
while read -r dll; do
    grep -Eiq "$allowed" <<<"$dll" || fail "imports from $dll; only KERNEL32 and USER32 are on every Windows it runs on"
done < <(list_import_dlls "$dump")

i686-w64-mingw32-objdump -h "$module" | grep -q '\.reloc' || fail "no relocation table"
subsystem=$(subsystem_version "$dump")
[ "$subsystem" = "4.0" ] || fail "subsystem version $subsystem; older Windows accepts 4.0"
echo "check_module: $(basename "$module"): exports Linkage, ImportTable; imports only from KERNEL32 and USER32; relocatable; subsystem 4.0"
