#!/usr/bin/env bash
# Checks that each exact-arithmetic scope of the module (host/fpu_control.h) calls its body
# between setting the module's x87 control word and restoring the caller's, naming any routine
# where a path runs from one to the other through no call (check_exact_scopes.py says how).
# Usage: tools/check_exact_scopes.sh path/to/quorin-symbols.gau
exec python3 "$(dirname "$0")/check_exact_scopes.py" "$@"
