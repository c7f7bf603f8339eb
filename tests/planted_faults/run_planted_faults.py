#!/usr/bin/env python3
"""The proof that the proofs work: each row of faults.toml plants one small, named fault in a
scratch copy of the sources (or in a copy of a built artefact), builds what its check needs, and
runs that check, which must fail and say what the row expects. Each check is first run without
the fault, where it must pass, so that a row is not caught by a check that fails anyway.

Rows that build share a scratch tree with the other rows of their build (cross, i386, native,
sanitize): the tree is configured once and kept, and each fault is planted, built, checked and
taken out again in turn, so a row costs the few files its fault touches. The trees run side by side.

Reads: faults.toml beside this file, the working tree's files (tracked and not ignored), the
cross build folder's quorin.gau. Writes: WORK (default BUILD/planted-faults): the scratch trees,
their builds and a log a row; a line a row on stdout and a closing count. Exit status 1 when a
row is not caught, or its check fails without the fault; a row whose check exits 77 without the
fault (it cannot run on this machine) is skipped and counted as such.
Usage: run_planted_faults.py --build CROSS_BUILD_FOLDER [--work WORK] [--only REGEX] [--jobs N]"""
import argparse
import concurrent.futures
import functools
import os
import re
import shlex
import shutil
import subprocess
import sys
import threading
import time
import tomllib

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

COMMAND_SECONDS = 900  # a build or a check that takes longer has hung
TIMED_OUT = 124
SKIPPED = 77  # a check's own word that it cannot run here (as CTest's SKIP_RETURN_CODE)

# How each build's scratch tree is configured; {src} is the scratch copy of the sources.
CONFIGURE = {
    "cross": ["-DCMAKE_TOOLCHAIN_FILE={src}/cmake/mingw-i686.cmake"],
    "i386": ["-DCMAKE_TOOLCHAIN_FILE={src}/cmake/linux-i386.cmake", "-DQUORIN_CROSS_BUILD={cross}"],
    "native": [],
    "sanitize": ["-DQUORIN_SANITIZE=ON"],
}


def working_files():
    """The working tree's files as a build sees them: tracked ones and new ones not ignored."""
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True).stdout
    return sorted({name for name in listed.decode().split("\0") if name and os.path.isfile(os.path.join(ROOT, name))})


def sync_sources(destination):
    """Copies into destination each working file whose content differs there, so that an
    unchanged file keeps its time and is not rebuilt."""
    for name in working_files():
        source, target = os.path.join(ROOT, name), os.path.join(destination, name)
        with open(source, "rb") as f:
            content = f.read()
        if os.path.exists(target):
            with open(target, "rb") as f:
                if f.read() == content:
                    continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(content)
        shutil.copymode(source, target)


@functools.cache
def wine_runs():
    """Whether Windows programs run here under Wine: 32-bit programs run, natively or through
    qemu-user (which tools/setup.sh registers where binfmt_misc lets it)."""
    setup = os.path.join(ROOT, "tools", "setup.sh")
    return any(subprocess.run(["bash", setup, option], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
               for option in ("--runs-i386-natively", "--emulate-i386"))


class Group:
    """The rows of one build, run in turn in one scratch tree."""

    def __init__(self, kind, rows, options):
        self.kind, self.rows, self.options = kind, rows, options
        self.home = os.path.join(options.work, kind)
        self.src, self.build = os.path.join(self.home, "src"), os.path.join(self.home, "build")
        self.cross = os.path.abspath(options.build)
        self.gau = os.path.join(self.cross, "quorin.gau")

    def log(self, name):
        return os.path.join(self.home, f"{name}.log")

    def fill(self, text, artefact=None):
        return text.format(src=self.src, build=self.build, cross=self.cross, gau=self.gau,
                           artefact=artefact or self.gau, scratch=self.home,
                           emulator=self.emulator() if "{emulator}" in text else "")

    def emulator(self):
        """What runs the scratch tree's 32-bit programs, as it was configured (its
        CMAKE_CROSSCOMPILING_EMULATOR): nothing where the kernel runs them."""
        with open(os.path.join(self.build, "CMakeCache.txt")) as f:
            found = re.search(r"^CMAKE_CROSSCOMPILING_EMULATOR:\w+=(.*)$", f.read(), re.M)
        return shlex.quote(found[1]) if found and found[1] else ""

    def run(self, command, log, shell=False):
        with open(log, "a") as out:
            out.write(f"$ {command if shell else shlex.join(command)}\n")
            out.flush()
            try:
                return subprocess.run(command, shell=shell, cwd=self.src, stdout=out, stderr=subprocess.STDOUT,
                                      executable="/bin/bash" if shell else None, timeout=COMMAND_SECONDS,
                                      start_new_session=True).returncode
            except subprocess.TimeoutExpired:
                out.write(f"planted faults: did not end within {COMMAND_SECONDS} s\n")
                return TIMED_OUT

    def prepare(self):
        """The scratch tree, configured. Returns a problem or None."""
        os.makedirs(self.home, exist_ok=True)
        sync_sources(self.src)
        if self.kind == "none":
            return None
        log = self.log("build")
        open(log, "w").close()
        if not os.path.exists(os.path.join(self.build, "Makefile")):
            configure = ["cmake", "-S", self.src, "-B", self.build] + [self.fill(o) for o in CONFIGURE[self.kind]]
            if self.run(configure, log):
                return f"configuring the {self.kind} scratch build failed (see {log})"
        return None

    def build_targets(self, rows, log):
        targets = sorted({t for row in rows for t in row.get("targets", [])})
        if self.kind == "none" or not targets:
            return 0
        return self.run(["cmake", "--build", self.build, "-j", str(self.options.jobs), "--target", *targets], log)

    def check(self, row, log, artefact=None):
        """Runs the row's check; returns (exit status, what it printed)."""
        start = os.path.getsize(log) if os.path.exists(log) else 0
        status = self.run(self.fill(row["check"], artefact=artefact), log, shell=True)
        with open(log, errors="replace") as f:
            f.seek(start)
            return status, f.read()

    def plant(self, row, log):
        """Plants the row's fault; returns (undo, artefact) or raises RowProblem."""
        if "alter" in row:
            artefact = os.path.join(self.home, row["artefact"])
            if self.run(self.fill(row["alter"], artefact=artefact), log, shell=True):
                raise RowProblem("its alteration of the artefact failed")
            return (lambda: None), artefact
        path = os.path.join(self.src, row["file"])
        with open(path) as f:
            original = f.read()
        if original.count(row["old"]) != 1:
            raise RowProblem(f"'{row['old']}' occurs {original.count(row['old'])} times in {row['file']}, not once")
        with open(path, "w") as f:
            f.write(original.replace(row["old"], row["new"]))

        def undo():
            with open(path, "w") as f:
                f.write(original)
        return undo, None

    def run_rows(self):
        """Yields a (row, verdict, line) for each row."""
        problem = self.prepare()
        for row in self.rows:
            if problem:
                yield row, False, f"NOT RUN: {row['name']}: {problem}"
                continue
            started = time.monotonic()
            log = self.log(re.sub(r"\W+", "-", row["name"]))
            open(log, "w").close()
            if row.get("needs") == "wine" and not wine_runs():
                yield row, None, f"skipped: {row['name']}: Wine cannot run on this machine, nor {row['test']}"
                continue
            # Built again first: the fault of the row before was taken out of the sources only.
            status = self.build_targets([row], log) or self.check(row, log)[0]
            if status == SKIPPED:
                yield row, None, f"skipped: {row['name']}: {row['test']} cannot run on this machine (see {log})"
                continue
            if status != 0:
                yield row, False, f"BROKEN ROW: {row['name']}: {row['test']} fails without the fault (see {log})"
                continue
            try:
                undo, artefact = self.plant(row, log)
            except RowProblem as error:
                yield row, False, f"BROKEN ROW: {row['name']}: {error}"
                continue
            try:
                built = self.build_targets([row], log)
                status, said = self.check(row, log, artefact) if built == 0 else (built, "")
            finally:
                undo()
            seconds = time.monotonic() - started
            if built != 0:
                yield row, False, f"NOT CAUGHT: {row['name']}: the build with the fault failed, {row['test']} never ran (see {log})"
            elif status != 0 and re.search(row["expect"], said, re.M):
                yield row, True, f"caught: {row['name']}, by {row['test']}, in {seconds:.0f} s"
            else:
                how = "passed" if status == 0 else f"failed (exit {status}) without saying /{row['expect']}/"
                yield row, False, f"NOT CAUGHT: {row['name']}: {row['test']} {how} under the fault (see {log})"


class RowProblem(Exception):
    pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the cross build folder (its quorin.gau)")
    parser.add_argument("--work")
    parser.add_argument("--only", default=".")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    options = parser.parse_args()
    options.work = os.path.abspath(options.work or os.path.join(options.build, "planted-faults"))
    with open(os.path.join(HERE, "faults.toml"), "rb") as f:
        rows = [row for row in tomllib.load(f)["fault"] if re.search(options.only, row["name"])]
    if not os.path.exists(os.path.join(options.build, "quorin.gau")):
        sys.exit(f"planted faults: no {options.build}/quorin.gau (make module builds it)")

    groups = {}
    for row in rows:
        groups.setdefault(row.get("tree", "none"), []).append(row)
    started = time.monotonic()
    print(f"planted faults: {len(rows)} row{'s' * (len(rows) != 1)} in {len(groups)} scratch "
          f"tree{'s' * (len(groups) != 1)} under {options.work}", flush=True)
    verdicts, printing = [], threading.Lock()

    def run_group(group):
        for _, ok, line in group.run_rows():
            with printing:
                verdicts.append(ok)
                print(line, flush=True)

    with concurrent.futures.ThreadPoolExecutor(len(groups) or 1) as pool:
        list(pool.map(run_group, [Group(kind, members, options) for kind, members in groups.items()]))
    caught, missed, skipped = verdicts.count(True), verdicts.count(False), verdicts.count(None)
    seconds = time.monotonic() - started
    also = f", {skipped} skipped where their check cannot run" if skipped else ""
    if missed:
        print(f"planted faults: {missed} of {len(rows)} rows not caught{also}, in {seconds:.0f} s")
    else:
        print(f"planted faults: {caught} of {len(rows)} caught by their tests{also}, in {seconds:.0f} s")
    print(f"planted-faults: {caught} passed, {missed} failed" + (f", {skipped} skipped" if skipped else ""))
    sys.exit(1 if missed else 0)


if __name__ == "__main__":
    main()
