#!/bin/bash
# The planted-fault table's Wine rows inside the qemu-system guest (run_planted_faults.py passes it
# in as job.sh to tools/guest/boot.sh): copies the scratch trees onto the guest's own disk at the
# same absolute paths (a program run from a 9p share crashes at its entry), makes the trees' Wine
# prefixes from the one the image keeps, and runs each check, side by side as many as the guest has
# processors. Each run sees its scratch tree through an overlay of its own: the tree as built without
# any fault, and over it the files of its row's fault (none for a run without a fault), so that no
# run sees another's files or what another wrote. Each run ends within its limit (timeout: status
# 124), and Wine runs on the guest's kernel, its exit codes exact.
# Reads: /mnt/quorin/job/: *.tar (the files to copy, under their absolute paths), i386-probe-* (the
# host's 32-bit probe, which tools/setup.sh would otherwise build with a compiler the guest lacks),
# runs/ID/ (command: a bash command; seconds: its limit; source: the scratch tree it runs in, its
# working folder; upper/: its row's files, under their paths in that tree).
# Writes: /mnt/quorin/out/ID.log (the run's output) and ID.status (its exit status).
set -uo pipefail
job=/mnt/quorin/job out=/mnt/quorin/out
started=$SECONDS

for archive in "$job"/*.tar; do tar -C / -xf "$archive" || exit 1; done
echo "guest: copied the scratch trees in $((SECONDS - started)) s"
export QUORIN_WINE_CACHE=/var/cache/quorin QUORIN_CACHE=/var/cache/quorin-probe
mkdir -p "$QUORIN_CACHE"
cp "$job"/i386-probe-* "$QUORIN_CACHE/"
modprobe overlay || exit 1
sources=$(cat "$job"/runs/*/source | sort -u)
for source in $sources; do
    if ! bash "$source/tools/setup.sh" --runs-i386-natively; then
        echo "guest: this guest's kernel is not seen to run 32-bit programs itself (tools/setup.sh" \
             "--runs-i386-natively); the checks would be judged as emulated, so they are not run"
        exit 1
    fi
    "$source/tools/wine-run.sh" --prepare || exit 1
done
echo "guest: Wine's prefixes made after $((SECONDS - started)) s"

# run ID: the run's command in its own overlay of its tree, within its limit.
run() {
    local id=$1 source command seconds
    source=$(cat "$job/runs/$id/source")
    command=$(cat "$job/runs/$id/command")
    seconds=$(cat "$job/runs/$id/seconds")
    mkdir -p "/runs/$id/upper" "/runs/$id/work"
    [ ! -d "$job/runs/$id/upper" ] || cp -a "$job/runs/$id/upper/." "/runs/$id/upper/"
    local status=0
    unshare --mount --propagation private bash -c \
        'mount -t overlay overlay -o "lowerdir=$1,upperdir=$2,workdir=$3" "$1" && cd "$1" &&
         exec timeout --kill-after=10 "$4" bash -c "$5"' \
        overlay "$source" "/runs/$id/upper" "/runs/$id/work" "$seconds" "$command" \
        >"$out/$id.log" 2>&1 </dev/null || status=$?
    echo "$status" >"$out/$id.status"
    echo "guest: $id ended with status $status after $((SECONDS - started)) s"
}

side_by_side=$(nproc)
for id in $(ls "$job/runs"); do
    while [ "$(jobs -rp | wc -l)" -ge "$side_by_side" ]; do wait -n; done
    run "$id" &
done
wait
