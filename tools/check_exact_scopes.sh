#!/usr/bin/env bash
# Checks that each exact-arithmetic scope of the module (host/fpu_control.h) calls its own body
# between setting the module's x87 control word and restoring the caller's, naming any routine
# where a path runs from one to the other through no call of that body, and any routine that
# opens a scope but is missing from the tool's table of bodies, or is listed there and does not
# (check_exact_scopes.py says how).
# Usage: tools/check_exact_scopes.sh path/to/quorin-symbols.gau
exec python3 "$(dirname "$0")/check_exact_scopes.py" "$@"
