#!/usr/bin/env bash
# Makes the guest in which the Windows tier runs on a real kernel where this machine's kernel
# refuses 32-bit programs: a Debian root of this machine's release from its Debian mirror
# (debootstrap, then Wine with its 32-bit part, a kernel, CMake, Python, a virtual X server and the
# panel window's tools), as an ext4 image, booted once under qemu-system to make its Wine prefix.
# Made once per machine and package versions, whole or not at all, under a lock and within
# a limit a step; the runs that use it boot it with -snapshot, so none changes it.
# Needs root (or sudo) for debootstrap and the chroot.
# Reads: /etc/os-release and this machine's apt sources (the release and the mirror), the Debian
# mirror, tools/guest/guest-init.sh, tools/guest/boot.sh, tools/wine-run.sh.
# Writes: the cache folder beside the Wine prefix (QUORIN_WINE_CACHE, else ~/.cache/quorin):
# guest-KEY/ with image.ext4, vmlinuz, initrd.img, packages.txt (the versions installed),
# make.log; while it is made, guest-KEY.making.PID, removed on failure; once made, the other
# guest-* folders (of other package versions) are removed. Progress lines on stderr;
# the folder's path on stdout.
# Usage: make-image.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root_tree=$(cd "$here/../.." && pwd)
packages=(wine wine32:i386 linux-image-amd64 kmod python3 cmake xvfb xauth xdotool x11-apps fonts-liberation)

say() { echo "guest image: $*" >&2; }
fail() { say "$*"; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
export -f as_root

# shellcheck disable=SC1091
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$suite" ] || fail "this machine's Debian release has no code name in /etc/os-release"

# The first URI of this machine's apt sources that serves SUITE (one-line or deb822 files).
source_uri() {
    {
        cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed -E 's/\[[^]]*\]//' | awk -v s="$1" '$1 == "deb" && $3 == s { print $2 }'
        for file in /etc/apt/sources.list.d/*.sources; do
            [ -f "$file" ] || continue
            awk -v s="$1" 'BEGIN { RS = "" }
                { deb = 0; found = 0; uri = ""
                  n = split($0, lines, "\n")
                  for (i = 1; i <= n; i++) {
                      split(lines[i], f, /[ \t]+/)
                      if (f[1] == "Types:") for (j = 2; j in f; j++) if (f[j] == "deb") deb = 1
                      if (f[1] == "URIs:") uri = f[2]
                      if (f[1] == "Suites:") for (j = 2; j in f; j++) if (f[j] == s) found = 1
                      if (f[1] == "Enabled:" && f[2] == "no") deb = 0
                  }
                  if (deb && found && uri != "") print uri }' "$file"
        done
    } | head -n 1
}
mirror=$(source_uri "$suite")
[ -n "$mirror" ] || fail "no Debian mirror for $suite in this machine's apt sources"
security=$(source_uri "$suite-security")

# The key: the release, the packages and the versions this machine's apt would install of the
# main ones, the guest's first process (installed in the image) and the image's layout, a number
# counted up when what this script puts in the image changes.
layout=1
versions=$(apt-cache policy wine wine32:i386 linux-image-amd64 cmake 2>/dev/null | grep -E '^[^ ]|Candidate:' || true)
key=$( { echo "$layout $suite ${packages[*]}"; echo "$versions"; cat "$here/guest-init.sh"; } | sha256sum | cut -c1-16)
cache=${QUORIN_WINE_CACHE:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/quorin}
mkdir -p "$cache" || fail "cannot make the cache folder $cache"
folder="$cache/guest-$key"
made() { [ -f "$1/.quorin-guest-made" ]; }
if made "$folder"; then echo "$folder"; exit 0; fi

exec 9>"$folder.lock"
if ! flock -n 9; then
    say "another run is making the guest image $folder; waiting for it"
    flock 9
fi
if made "$folder"; then echo "$folder"; exit 0; fi

# end_programs_on FOLDER: ends every process working in FOLDER (its root, its folder or a word of
# its command line there), TERM then KILL, and names them.
end_programs_on() {
    local pid path words names=() pids=()
    for pid in $(ls /proc | grep -x '[0-9]*'); do
        [ "$pid" != $$ ] || continue
        { mapfile -d '' words <"/proc/$pid/cmdline"; } 2>/dev/null || continue
        for path in "$(readlink "/proc/$pid/root")" "$(readlink "/proc/$pid/cwd")" "${words[@]}"; do
            if [[ $path == "$1"* ]]; then
                pids+=("$pid")
                names+=("${words[*]:0:3}")
                break
            fi
        done
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    say "ending what a killed run left at work on $1: $(printf '%s; ' "${names[@]}")"
    as_root kill -TERM "${pids[@]}" 2>/dev/null || true
    sleep 5
    as_root kill -KILL "${pids[@]}" 2>/dev/null || true
}

# make_image: the image, made in FOLDER.making.PID and moved to FOLDER once whole. It runs with
# the lock's descriptor closed: the lock is this shell's alone, and no program it starts
# (debootstrap, the chroot's apt-get, qemu-system) keeps it after a run that is killed.
make_image() {
    making="$folder.making.$$"
    rootfs="$making/root"
    started=$SECONDS
    cleanup() {
        as_root umount "$rootfs/proc" "$rootfs/sys" "$rootfs/dev/pts" 2>/dev/null || true
        as_root rm -rf --one-file-system "$making"
    }
    trap cleanup EXIT
    # What a run that was killed left behind (under the lock, no other run is making it now): the
    # programs still at work on it (debootstrap, the chroot's apt-get, qemu-system), named and
    # ended, then its folder.
    for stale in "$folder".making.*; do
        [ -e "$stale" ] || continue
        end_programs_on "$stale"
        as_root umount "$stale/root/proc" "$stale/root/sys" "$stale/root/dev/pts" 2>/dev/null || true
        as_root rm -rf --one-file-system "$stale"
    done
    mkdir -p "$making"
    log="$making/make.log"

    # within SECONDS WHAT COMMAND...: COMMAND within its own limit, its output in make.log. Each
    # step's limit is what it must do on two busy processors, several times over: past it, it hangs.
    within() {
        local limit=$1 what=$2 status=0
        shift 2
        say "$what ($((SECONDS - started)) s so far; within $limit s)"
        timeout --kill-after=30 "$limit" bash -c '"$@"' within "$@" >>"$log" 2>&1 || status=$?
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            tail -n 20 "$log" >&2
            fail "did not end within $limit seconds, at: $what"
        elif [ "$status" -ne 0 ]; then
            tail -n 20 "$log" >&2
            fail "failed (status $status) at: $what; the log's end is above"
        fi
    }

    say "making the guest for the Windows tier in $folder (once per machine and package versions)"
    within 1800 "debootstrap $suite from this machine's Debian mirror" \
        as_root debootstrap --arch=amd64 --variant=minbase "$suite" "$rootfs" "$mirror"
    {
        echo "deb $mirror $suite main"
        echo "deb $mirror $suite-updates main"
        [ -z "$security" ] || echo "deb $security $suite-security main"
    } | as_root tee "$rootfs/etc/apt/sources.list" >/dev/null
    as_root mount -t proc proc "$rootfs/proc"
    as_root mount -t sysfs sys "$rootfs/sys"
    as_root mount -t devpts devpts "$rootfs/dev/pts"
    in_root() { as_root env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive chroot "$rootfs" "$@"; }
    export -f in_root
    export rootfs
    in_root dpkg --add-architecture i386
    within 600 "the package lists" in_root apt-get update
    within 2400 "installing ${packages[*]}" \
        in_root apt-get install -y --no-install-recommends "${packages[@]}"
    in_root dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' >"$making/packages.txt"
    in_root apt-get clean
    as_root umount "$rootfs/proc" "$rootfs/sys" "$rootfs/dev/pts"
    as_root install -m 755 "$here/guest-init.sh" "$rootfs/usr/local/sbin/quorin-guest-init"
    echo quorin-guest | as_root tee "$rootfs/etc/hostname" >/dev/null
    kernel=$(ls "$rootfs"/boot/vmlinuz-* | sort -V | tail -n 1)
    as_root cp "$kernel" "$making/vmlinuz"
    as_root cp "$rootfs/boot/initrd.img-${kernel##*/vmlinuz-}" "$making/initrd.img"
    as_root chown "$(id -u):$(id -g)" "$making/vmlinuz" "$making/initrd.img"
    # Room for the Wine prefix (with the copy tools/wine-run.sh makes of it) and the tier's copies
    # beside what is installed; the file is sparse, and only what is written takes room here.
    size=$(( $(as_root du -sm "$rootfs" | cut -f1) + 4096 ))
    within 900 "the ext4 image (${size} MB, sparse)" as_root mkfs.ext4 -q -m 0 -L quorin-guest -d "$rootfs" "$making/image.ext4" "${size}M"
    as_root chown "$(id -u):$(id -g)" "$making/image.ext4"
    as_root rm -rf "$rootfs"

    # The Wine prefix, made once in the image (where the tier's runs find it), by the project's own
    # tools/wine-run.sh booted in the guest.
    mkdir -p "$making/job/tools" "$making/out"
    cp "$root_tree/tools/wine-run.sh" "$making/job/tools/"
    cat >"$making/job/job.sh" <<'JOB'
#!/bin/bash
# Makes the guest's Wine prefix in /var/cache/quorin (as tools/wine-run.sh keeps it).
set -eu
mkdir -p /opt/quorin-prefix/tools
cp /mnt/quorin/job/tools/wine-run.sh /opt/quorin-prefix/tools/
echo "guest: making the Wine prefix ($(wine --version))"
QUORIN_WINE_CACHE=/var/cache/quorin bash /opt/quorin-prefix/tools/wine-run.sh --prepare
rm -rf /opt/quorin-prefix
du -sh /var/cache/quorin/*
df -h /
JOB
    say "booting the guest to make its Wine prefix ($((SECONDS - started)) s so far; within 1800 s)"
    bash "$here/boot.sh" --keep "$making" "$making/job" "$making/out" 1800 >>"$log" 2>&1 ||
        { tail -n 30 "$log" >&2; fail "the guest did not make its Wine prefix; the log's end is above"; }
    rm -rf "$making/job" "$making/out"
    touch "$making/.quorin-guest-made"
    rm -rf "$folder"
    mv -T "$making" "$folder"
    trap - EXIT
    # The images of other package versions go (3 GB each); a run booted from one keeps its file open.
    for old in "$cache"/guest-*/.quorin-guest-made; do
        [ "${old%/*}" = "$folder" ] || rm -rf "${old%/*}"
    done
    say "made in $((SECONDS - started)) s: $(du -sh --apparent-size "$folder/image.ext4" | cut -f1) image," \
        "$(du -sh "$folder/image.ext4" | cut -f1) on disk"
    echo "$folder"
}
make_image 9>&-
