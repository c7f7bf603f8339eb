#!/usr/bin/env bash
# Shows what the simulator finds in a built quorin.gau: its size, its two exported records, the
# system functions it imports, its version block and its bitmaps.
# Usage: tools/show_module.sh path/to/quorin.gau
set -euo pipefail
module=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/pe_listing.sh"
"$here/check_module.sh" "$module"
echo "size: $(stat -c %s "$module") bytes"
dump=$(i686-w64-mingw32-objdump -p "$module")
echo "exports:"
list_exports "$dump" | sed "s/^/    /"
echo "imports:"
list_imports "$dump" | sed "s/^/    /"
echo "version block:"
strings -el "$module" | grep -A1 -x -E "FileDescription|ProductName|FileVersion" | grep -v -- "^--$" | paste - - | sed "s/^/    /"
relocations=absent
i686-w64-mingw32-objdump -h "$module" | grep -q '\.reloc' && relocations=present
echo "PE header: subsystem version $(subsystem_version "$dump"), relocation table $relocations"
