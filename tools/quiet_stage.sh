#!/usr/bin/env bash
# Runs one stage of a make target quietly: a line saying what it does, then "done" with the time
# it took; its output goes to a log, whose end and path are shown when the stage fails.
# Usage: tools/quiet_stage.sh LOG "what it does" COMMAND [ARGUMENT...]
# Reads: nothing of its own. Writes: LOG (appended to), the stage's line on stdout; exits with
# the command's status.
set -uo pipefail
log=$1 what=$2
shift 2
mkdir -p "$(dirname "$log")"
log=$(cd "$(dirname "$log")" && pwd)/$(basename "$log")
printf '%s ... ' "$what"
started=$SECONDS
status=0
{ echo "==== $what: $*"; "$@"; } >>"$log" 2>&1 </dev/null || status=$?
elapsed=$((SECONDS - started))
took="$elapsed s"
[ "$elapsed" -lt 60 ] || took="$((elapsed / 60)) min $((elapsed % 60)) s"
if [ "$status" -eq 0 ]; then
    echo "done ($took)"
    exit 0
fi
echo "failed after $took (exit $status); the end of its log, all of it in $log:"
tail -n 25 "$log" | sed 's/^/    /'
exit "$status"
