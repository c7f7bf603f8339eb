#!/bin/bash
# The guest's first process (init=, installed in the image by tools/guest/make-image.sh): mounts
# what a system needs and the host's shared folders (9p, at /mnt/quorin/TAG), runs the job the host
# passes in, /mnt/quorin/job/job.sh, with its output on the console, writes its exit status to
# /mnt/quorin/out/status and powers the guest off.
# Reads: the shares. Writes: /mnt/quorin/out/status; whatever the job writes.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /run
hostname quorin-guest
ip link set lo up 2>/dev/null || true
modprobe 9pnet_virtio
modprobe 9p
for tag_file in /sys/bus/virtio/drivers/9pnet_virtio/*/mount_tag; do
    tag=$(tr -d '\0' <"$tag_file")
    mkdir -p "/mnt/quorin/$tag"
    mount -t 9p -o trans=virtio,version=9p2000.L,msize=524288 "$tag" "/mnt/quorin/$tag"
done
echo "guest: up after $(cut -d' ' -f1 /proc/uptime) s, $(nproc) processors"
status=0
if [ -f /mnt/quorin/job/job.sh ]; then
    bash /mnt/quorin/job/job.sh </dev/null || status=$?
else
    echo "guest: no job was passed in (/mnt/quorin/job/job.sh)"
    status=125
fi
echo "$status" >/mnt/quorin/out/status
echo "guest: the job ended with status $status after $(cut -d' ' -f1 /proc/uptime) s; powering off"
umount /mnt/quorin/* 2>/dev/null
sync
mount -o remount,ro / 2>/dev/null
echo o >/proc/sysrq-trigger
# Waits for the power-off without touching the disk (a program looked up now would read it as
# the guest goes down).
while :; do :; done
