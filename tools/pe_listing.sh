# What tools/check_module.sh and tools/show_module.sh read from a PE image's header, from the
# text of `i686-w64-mingw32-objdump -p` (sourced by both; each function takes that text).

# The exported names, one a line, in the export table's order.
list_exports() {
    awk '/\[Ordinal\/Name Pointer\] Table/{on=1; next} on && /\[/{print $NF} on && !/\[/{on=0}' <<<"$1"
}

# The imported DLLs, one a line.
list_import_dlls() { awk '/DLL Name:/{print $3}' <<<"$1"; }

# The imported functions as DLL!name, one a line.
list_imports() { awk '/DLL Name:/{dll=$3} /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/{print dll "!" $3}' <<<"$1"; }

# The subsystem version, as "major.minor".
subsystem_version() {
    awk '/^MajorSubsystemVersion/{major=$2} /^MinorSubsystemVersion/{minor=$2} END{print major "." minor}' <<<"$1"
}
