#!/usr/bin/env bash
# Checks that the module's code runs on the simulator's own machines, a 486DX with its FPU: every
# instruction of the module linked with its symbols is on the allow-list of check_instructions.py,
# and each one that is not is named with its routine and its line.
# Usage: tools/check_instructions.sh path/to/quorin-symbols.gau
exec python3 "$(dirname "$0")/check_instructions.py" "$@"
