#!/usr/bin/env bash
# Boots the guest made by tools/guest/make-image.sh under qemu-system-x86_64 (TCG, no network),
# runs JOB/job.sh in it as tools/guest/guest-init.sh does, and ends when the guest powers off or
# after SECONDS. The image is booted with -snapshot (nothing the guest writes stays) unless --keep.
# Shares, over 9p at /mnt/quorin/TAG in the guest: job (JOB, read-only), out (OUT, written), and
# each TAG=PATH given (read-only).
# Reads: IMAGE/vmlinuz, IMAGE/initrd.img, IMAGE/image.ext4, the shared folders; GUEST_CPUS (the
# processors this process may use, at most 4), GUEST_MEMORY (MB, 1536).
# Writes: the guest's console on stdout (without its terminal's control sequences), OUT (through the guest). Exit: the job's status (from
# OUT/status), 124 if the guest ran past SECONDS, 125 if it ended without one.
# Usage: boot.sh [--keep] IMAGE JOB OUT SECONDS [TAG=PATH...]
set -euo pipefail
snapshot=-snapshot
if [ "${1:-}" = --keep ]; then snapshot=; shift; fi
image=$1 job=$2 out=$3 seconds=$4
shift 4
cpus=${GUEST_CPUS:-$(nproc)}
[ "$cpus" -le 4 ] || cpus=4
shares=(-virtfs "local,path=$job,mount_tag=job,security_model=none,readonly=on,id=job"
        -virtfs "local,path=$out,mount_tag=out,security_model=none,id=out")
for share in "$@"; do
    shares+=(-virtfs "local,path=${share#*=},mount_tag=${share%%=*},security_model=none,readonly=on,id=${share%%=*}")
done
rm -f "$out/status"
status=0
# With -cpu max the guest's kernel ends every 32-bit process at its return from the kernel (iret)
# unless SMAP is off. A translation cache of 256 MB keeps qemu under about 1 GB.
timeout --kill-after=10 "$seconds" qemu-system-x86_64 -accel tcg,thread=multi,tb-size=256 -cpu max,smap=off \
    -m "${GUEST_MEMORY:-1536}" -smp "$cpus" -nographic -no-reboot -nic none $snapshot \
    -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
    -append "root=/dev/vda rw console=ttyS0 init=/usr/local/sbin/quorin-guest-init quiet panic=-1" \
    -drive "file=$image/image.ext4,format=raw,if=virtio,cache=unsafe" "${shares[@]}" </dev/null |
    sed -u -e 's/\r$//' -e 's/\x1bc//g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then exit 124; fi
[ -s "$out/status" ] || exit 125
exit "$(cat "$out/status")"
