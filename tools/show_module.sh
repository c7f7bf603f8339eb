#!/usr/bin/env bash
# Shows what the simulator finds in a built quorin.gau: its size, its two exported records, the
# system functions it imports, its version block and its bitmaps.
# Usage: tools/show_module.sh path/to/quorin.gau
set -euo pipefail
module=$1
here=$(cd "$(dirname "$0")" && pwd)
"$here/check_module.sh" "$module"
echo "size: $(stat -c %s "$module") bytes"
dump=$(i686-w64-mingw32-objdump -p "$module")
echo "exports:"
awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /\[/{print "    " $NF} on && !/\[/{on=0}' <<<"$dump"
echo "imports:"
awk '/DLL Name:/{dll=$3} /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/{print "    " dll "!" $3}' <<<"$dump"
echo "version block:"
strings -el "$module" | grep -A1 -x -E "FileDescription|ProductName|FileVersion" | grep -v -- "^--$" | paste - - | sed "s/^/    /"
echo "PE header: $(grep -E 'MajorSubsystemVersion|MinorSubsystemVersion' <<<"$dump" | awk '{printf "%s ", $2}' | sed 's/ /./;s/ $//') subsystem version, $(grep -c . <<<"$(i686-w64-mingw32-objdump -h "$module" | grep -o '\.reloc')") relocation section"
