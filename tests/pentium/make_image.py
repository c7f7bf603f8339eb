#!/usr/bin/env python3
"""Builds the floppy image the emulated Pentium boots: the boot sector, the bare program right after
it, then a "QGAU" mark, the DLL's size and the DLL's file; the count of sectors after the boot
sector goes into the boot sector's last word before its signature, for it to read them all.
Reads: the boot sector and program (flat binaries) and the DLL. Writes: a 1.44 MB image.
Usage: make_image.py BOOT_SECTOR PROGRAM GAUGE IMAGE"""
import struct
import sys

boot_path, program_path, gauge_path, image_path = sys.argv[1:]
boot = bytearray(open(boot_path, "rb").read())
program = open(program_path, "rb").read()
gauge = open(gauge_path, "rb").read()
if len(boot) != 512 or boot[510:512] != b"\x55\xaa":
    sys.exit(f"make_image: {boot_path} is not a boot sector")
# program_end is aligned to 16; the flat binary ends there or before it.
payload = program + bytes(-len(program) % 16) + b"QGAU" + struct.pack("<I", len(gauge)) + gauge
sectors = (len(payload) + 511) // 512
boot[508:510] = struct.pack("<H", sectors)
image = bytes(boot) + payload + bytes(sectors * 512 - len(payload))
if len(image) > 1474560:
    sys.exit("make_image: the program and the DLL do not fit a 1.44 MB floppy")
open(image_path, "wb").write(image + bytes(1474560 - len(image)))
