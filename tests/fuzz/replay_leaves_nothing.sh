#!/usr/bin/env bash
# Replays a fuzz corpus (tests/fuzz/replay_main.cpp) and checks that the run left no file behind:
# none in its own temporary folder (TMPDIR) or working folder, both empty to begin with, and none
# made during the run in /tmp, or the caller's TMPDIR, with the replay's process number in its name.
# The replay runs as given: a 32-bit one after the emulator that runs it, if its tree has one.
# Reads: the replay program and what it reads. Writes: a scratch folder, removed at the end.
# Usage: tests/fuzz/replay_leaves_nothing.sh [EMULATOR] REPLAY_PROGRAM FILE_OR_FOLDER...
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/replay_leaves_nothing.XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp" "$scratch/work"
touch "$scratch/started"

# Paths that name something are made absolute, as the replay runs in its own working folder.
arguments=()
for argument in "$@"; do
    if [[ -e $argument ]]; then arguments+=("$(realpath "$argument")"); else arguments+=("$argument"); fi
done
(cd "$scratch/work" && TMPDIR="$scratch/tmp" exec "${arguments[@]}") &
pid=$!
wait "$pid"
status=$?
if [[ $status -ne 0 ]]; then
    echo "replay_leaves_nothing: the replay ended with status $status"
    exit "$status"
fi

left=$(find "$scratch/tmp" "$scratch/work" -mindepth 1 -print)
for folder in /tmp "${TMPDIR:-/tmp}"; do
    left+=$'\n'$(find "$folder" -mindepth 1 -maxdepth 1 -newer "$scratch/started" -printf '%p\t%f\n' 2>/dev/null |
        awk -F '\t' -v pid="$pid" '$2 ~ "(^|[^0-9])" pid "([^0-9]|$)" { print $1 }')
done
left=$(sed '/^$/d' <<<"$left" | sort -u)
if [[ -n $left ]]; then
    echo "replay_leaves_nothing: the replay (process $pid) left behind:"
    sed 's/^/  /' <<<"$left"
    exit 1
fi
echo "replay_leaves_nothing: no file left behind"
