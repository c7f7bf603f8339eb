"""The release package as a pilot receives it: make_dist.py builds the zip into a temporary folder
and its entries come back by name, unpacked.
Reads: what make_dist.py reads. Writes: a zip in a temporary folder."""
import os
import subprocess
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))


def build_zip(gauge, root, out, version=None):
    """Runs make_dist.py; the version, unless given, is the one CMakeLists.txt says."""
    subprocess.run([sys.executable, os.path.join(HERE, "make_dist.py"), "--gauge", gauge, "--root", root,
                    "--out", out] + (["--version", version] if version else []),
                   check=True, stdout=subprocess.DEVNULL)


def unpacked(gauge, root):
    """{name in the zip: bytes} of a package built now, folders left out."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "quorin.zip")
        build_zip(gauge, root, out)
        with zipfile.ZipFile(out) as archive:
            return {entry.filename: archive.read(entry) for entry in archive.infolist() if not entry.is_dir()}
