#!/usr/bin/env python3
"""The proof that the proofs work: each row of faults.toml plants one small, named fault in a
scratch copy of the sources (or in a copy of a built artefact), builds what its check needs, and
runs that check, which must fail and say what the row expects.

The rows of one build (cross, i386, native, sanitize; none builds nothing) share a scratch tree:
a copy of the working tree whose build folder sits where make's does (build, build/native,
build/i386, build/sanitize), configured once and kept, and compiled through
tools/compiler-cache.sh, so that what make's own trees compiled comes from the compiler cache. In
each tree every target its rows need is built, and each distinct check is run once without any
fault, where it must pass, so that no row is caught by a check that fails anyway; then the rows
are planted one at a time: the fault put in, its targets built, its check run, the fault taken
out. The trees run side by side.

Where the kernel refuses 32-bit programs, the rows whose checks run Windows programs under Wine
(needs = "wine") run in one boot of the project's qemu-system guest (tools/guest/), judged by
exit code as the Windows tier is there: their tree hands over its build without any fault and,
for each row, the files its fault changed; the guest runs each distinct check once without a
fault and once over each row's files (guest_job.sh). The rows about running 32-bit programs on
this machine itself (needs = "wine-here", Wine under qemu-user; "i386-here") run here, through
qemu-user registered in a binfmt_misc table of the check's own user namespace, not the machine's.
Where the kernel runs 32-bit programs, all of them run here. Wine's prefix is made before the Wine
rows, outside their limits, under wine-run.sh's own.

Each step has a limit from what it must do (below); one that does not end within it is ended
with every process it started, those that left its process group too (Wine's server), and named.

Reads: faults.toml beside this file (or --table), the working tree's files (tracked and not
ignored), the cross build folder's quorin.gau. Writes: WORK (default BUILD/planted-faults): the
scratch trees, their builds and a log a row (and a log a check run without its fault); guest/,
what the guest is handed and hands back, and its console; a line a row on stdout and a closing
count. Exit status 1 when a row is not caught, or its check fails without the fault; a row whose
check exits 77 without the fault (it cannot run on this machine) is skipped and counted as such.
Usage: run_planted_faults.py --build CROSS_BUILD_FOLDER [--work WORK] [--only REGEX] [--jobs N]
       [--table FAULTS_TOML]"""
import argparse
import concurrent.futures
import glob
import hashlib
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tarfile
import threading
import time
import tomllib
import traceback
import uuid

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

CONFIGURE_SECONDS = 300  # CMake configuring a scratch tree: its compiler checks and generated files
BUILD_SECONDS = 1800  # a build: at most every source of its tree, as make's own build on 2 processors
CHECK_SECONDS = 300  # a check without Wine: a test program, a script over built files, an emulated machine
WINE_CHECK_SECONDS = 600  # a check under Wine: its server and sessions, each within its script's own limit
GUEST_START_SECONDS = 600  # the guest's boot, its copy of the trees and of Wine's prefix, its power-off
GRACE_SECONDS = 10  # between asking a step's processes to end (TERM) and killing them
TIMED_OUT = 124
SKIPPED = 77  # a check's own word that it cannot run here (as CTest's SKIP_RETURN_CODE)

# Each build's folder inside its scratch tree, where make puts it (so that the compiler cache
# sees the same relative paths), and how it is configured; {src} is the scratch tree.
BUILD_FOLDERS = {"cross": "build", "native": "build/native", "i386": "build/i386", "sanitize": "build/sanitize"}
CONFIGURE = {
    "cross": ["-DCMAKE_TOOLCHAIN_FILE={src}/cmake/mingw-i686.cmake"],
    "i386": ["-DCMAKE_TOOLCHAIN_FILE={src}/cmake/linux-i386.cmake", "-DQUORIN_CROSS_BUILD={cross}"],
    "native": [],
    "sanitize": ["-DQUORIN_SANITIZE=ON"],
}
LAUNCHER = [f"-DCMAKE_{language}_COMPILER_LAUNCHER={{src}}/tools/compiler-cache.sh" for language in ("C", "CXX")]
# What the guest is not handed of a scratch tree: objects, archives, and what runs leave behind.
LEFT_OUT_OF_GUEST = shutil.ignore_patterns("*.obj", "*.o", "*.a", "wineprefix*", "Testing", "demo-frames", "guest-tier")
MARK = "QUORIN_PLANTED_FAULTS_STEP"  # in each step's environment, inherited by all it starts

running, running_lock, stopping = {}, threading.Lock(), threading.Event()


def step_processes(token):
    """The processes that carry a step's mark in their environment."""
    needle = f"{MARK}={token}\0".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle in f.read():
                    found.append(int(entry))
        except OSError:  # ended meanwhile, or another user's
            pass
    return found


def end_step(process, token):
    """Ends a step's process group and every process that carries its mark: asked (TERM) first,
    killed GRACE_SECONDS later. Returns how many processes were ended."""
    ended = set()
    for sig in (signal.SIGTERM, signal.SIGKILL):
        left = step_processes(token)
        ended.update(left)
        for pid in left:
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        deadline = time.monotonic() + GRACE_SECONDS
        while process.poll() is None or step_processes(token):
            if time.monotonic() > deadline:
                break
            time.sleep(0.2)
        else:
            break
    process.wait()
    return len(ended | {process.pid})


def run_step(command, log, seconds, cwd, shell=False):
    """Runs a command, its output added to log, in a process group of its own with no terminal.
    Returns its exit status, or TIMED_OUT once it and all it started are ended past seconds."""
    token = uuid.uuid4().hex
    with open(log, "a") as out:
        out.write(f"$ {command if shell else shlex.join(command)}\n")
        out.flush()
        with running_lock:
            if stopping.is_set():
                return TIMED_OUT
            process = subprocess.Popen(command, shell=shell, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, executable="/bin/bash" if shell else None,
                                       start_new_session=True, env=dict(os.environ, **{MARK: token}))
            running[token] = process
        try:
            return process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            count = end_step(process, token)
            out.write(f"\nplanted faults: did not end within {seconds} s; ended it and what it started "
                      f"({count} process{'es' * (count != 1)})\n")
            return TIMED_OUT
        finally:
            with running_lock:
                running.pop(token, None)


def stop_all_steps():
    """Ends every step under way and lets no other start (the runner was interrupted)."""
    with running_lock:
        stopping.set()
        steps = list(running.items())
    for token, process in steps:
        end_step(process, token)


def privately_emulated(command):
    """A bash command run where 32-bit programs go to qemu-user through a binfmt_misc table of its
    own user namespace, the machine's left as it is (tools/emulate-i386.sh)."""
    return shlex.join(["bash", os.path.join(ROOT, "tools", "emulate-i386.sh"), "bash", "-c", command])


def working_files():
    """The working tree's files as a build sees them: tracked ones and new ones not ignored."""
    listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, check=True).stdout
    return sorted({name for name in listed.decode().split("\0") if name and os.path.isfile(os.path.join(ROOT, name))})


def sync_sources(destination):
    """Copies into destination each working file whose content differs there, so that an
    unchanged file keeps its time and is not rebuilt, and removes what the working tree no longer
    has (a file moved or deleted since the scratch copy was made), its build folder left alone."""
    names = working_files()
    kept = set(names)
    walked = []
    for top, folders, files in os.walk(destination):
        if top == destination:
            folders[:] = [name for name in folders if name != "build"]
        walked.append(top)
        for name in files:
            path = os.path.join(top, name)
            if os.path.relpath(path, destination) not in kept:
                os.remove(path)
    for top in reversed(walked[1:]):
        if not os.listdir(top):
            os.rmdir(top)
    for name in names:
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


def handed_files(folder):
    """(path inside folder, size, modification time) of each file the guest is handed."""
    for top, folders, files in os.walk(folder):
        left_out = LEFT_OUT_OF_GUEST(top, folders + files)
        folders[:] = [name for name in folders if name not in left_out]
        for name in files:
            if name not in left_out:
                path = os.path.join(top, name)
                stat = os.lstat(path)
                yield os.path.relpath(path, folder), stat.st_size, stat.st_mtime_ns


def digest(path):
    if os.path.islink(path):
        return os.readlink(path)
    with open(path, "rb") as f:
        return hashlib.file_digest(f, "sha256").hexdigest()


def needs_wine(row):
    return row.get("needs") in ("wine", "wine-here")


def check_seconds(row):
    return row.get("seconds", WINE_CHECK_SECONDS if needs_wine(row) else CHECK_SECONDS)


def row_log(home, row):
    return os.path.join(home, re.sub(r"\W+", "-", row["name"]) + ".log")


def judge(row, clean, built, status, said, log):
    """(verdict, line) of a row, from clean, the (status, log) of its check without the fault,
    built, the status of its build with the fault, and status and said, its check's with it."""
    name, test = row["name"], row["test"]
    if clean[0] == SKIPPED:
        return None, f"skipped: {name}: {test} cannot run on this machine (see {clean[1]})"
    if clean[0] == TIMED_OUT:
        return False, f"BROKEN ROW: {name}: {test} did not end within {check_seconds(row)} s without the fault (see {clean[1]})"
    if clean[0] != 0:
        return False, f"BROKEN ROW: {name}: {test} fails without the fault (see {clean[1]})"
    if built == TIMED_OUT:
        return False, f"NOT CAUGHT: {name}: the build with the fault did not end within {BUILD_SECONDS} s (see {log})"
    if built != 0:
        return False, f"NOT CAUGHT: {name}: the build with the fault failed, {test} never ran (see {log})"
    if status == TIMED_OUT:
        return False, f"NOT CAUGHT: {name}: {test} did not end within {check_seconds(row)} s under the fault (see {log})"
    if status != 0 and re.search(row["expect"], said, re.M):
        return True, f"caught: {name}, by {test}"
    how = "passed" if status == 0 else f"failed (exit {status}) without saying /{row['expect']}/"
    return False, f"NOT CAUGHT: {name}: {test} {how} under the fault (see {log})"


class RowProblem(Exception):
    pass


class Tree:
    """The rows of one build, run in turn in one scratch tree. Its rows that run in the guest are
    planted first and handed over (handed); the others are judged here."""

    def __init__(self, kind, rows, options, place):
        self.kind, self.options = kind, options
        self.home = os.path.join(options.work, kind)
        self.src = os.path.join(self.home, "src")
        self.build = os.path.join(self.src, BUILD_FOLDERS[kind]) if kind in BUILD_FOLDERS else self.src
        self.cross = os.path.abspath(options.build)
        self.gau = os.path.join(self.cross, "quorin.gau")
        self.place = place
        self.rows = [row for row in rows if place[row["name"]] != "guest"]
        self.guest_rows = [row for row in rows if place[row["name"]] == "guest"]
        self.handed = concurrent.futures.Future()  # its GuestRows, once planted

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

    def prepare(self):
        """The scratch tree, configured and with every target of its rows built. Returns a problem or None."""
        os.makedirs(self.home, exist_ok=True)
        sync_sources(self.src)
        if self.kind not in BUILD_FOLDERS:
            return None
        log = self.log("build")
        open(log, "w").close()
        if not os.path.exists(os.path.join(self.build, "Makefile")):
            configure = ["cmake", "-S", self.src, "-B", self.build] + [self.fill(o) for o in CONFIGURE[self.kind] + LAUNCHER]
            status = run_step(configure, log, CONFIGURE_SECONDS, self.src)
            if status:
                return f"configuring the {self.kind} scratch build {'did not end' if status == TIMED_OUT else 'failed'} (see {log})"
        status = self.build_targets(self.rows + self.guest_rows, log)
        if status:
            return f"building the {self.kind} scratch tree's targets {'did not end' if status == TIMED_OUT else 'failed'} (see {log})"
        return None

    def build_targets(self, rows, log):
        targets = sorted({t for row in rows for t in row.get("targets", [])})
        if self.kind not in BUILD_FOLDERS or not targets:
            return 0
        return run_step(["cmake", "--build", self.build, "-j", str(self.options.jobs), "--target", *targets],
                        log, BUILD_SECONDS, self.src)

    def command(self, row, artefact=None):
        """The row's check as run here: through qemu-user of its own where the row needs it."""
        check = self.fill(row["check"], artefact=artefact)
        return privately_emulated(check) if self.place[row["name"]] == "emulated" else check

    def check(self, row, log, artefact=None):
        """Runs the row's check; returns (exit status, what it printed)."""
        start = os.path.getsize(log) if os.path.exists(log) else 0
        status = run_step(self.command(row, artefact), log, check_seconds(row), self.src, shell=True)
        with open(log, errors="replace") as f:
            f.seek(start)
            return status, f.read()

    def plant(self, row, log):
        """Plants the row's fault; returns (undo, artefact) or raises RowProblem."""
        if "alter" in row:
            artefact = os.path.join(self.home, row["artefact"])
            if run_step(self.fill(row["alter"], artefact=artefact), log, CHECK_SECONDS, self.src, shell=True):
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

    def hand_to_guest(self, guest):
        """Hands the tree as built without any fault to the guest, then plants each guest row in
        turn and hands over the files its fault changed. Returns the GuestRows."""
        built_clean = guest.hand_tree(self.src)
        handed = []
        for row in self.guest_rows:
            log = row_log(self.home, row)
            open(log, "w").close()
            try:
                undo, _ = self.plant(row, log)
            except RowProblem as error:
                handed.append(GuestRow(row, log, decided=(False, f"BROKEN ROW: {row['name']}: {error}")))
                continue
            try:
                built = self.build_targets([row], log)
                if built:
                    handed.append(GuestRow(row, log, decided=judge(row, (0, ""), built, None, "", log)))
                    continue
                changed = [name for name, size, mtime in handed_files(self.src)
                           if built_clean.get(name, (None,) * 3)[:2] != (size, mtime)
                           and built_clean.get(name, (None,) * 3)[2] != digest(os.path.join(self.src, name))]
                handed.append(guest.add_row(self, row, log, changed))
            finally:
                undo()
        return handed

    def run_rows(self, guest):
        """Yields a (row, verdict, line) for each row judged here."""
        handed, problem = None, None
        try:
            problem = self.prepare()
            if self.guest_rows:
                handed = self.hand_to_guest(guest) if not problem else None
                # Built again without any fault: the guest rows' faults were taken out of the sources only.
                if self.rows and not problem and self.build_targets(self.rows, self.log("build")):
                    problem = f"building the {self.kind} scratch tree's targets again failed (see {self.log('build')})"
        finally:
            if self.guest_rows:
                self.handed.set_result(handed or [GuestRow(row, None, decided=(False, f"NOT RUN: {row['name']}: "
                                                           f"{problem or 'its scratch tree could not be made'}"))
                                                  for row in self.guest_rows])
        if problem:
            for row in self.rows:
                yield row, False, f"NOT RUN: {row['name']}: {problem}"
            return
        here = [row for row in self.rows if self.place[row["name"]] is not None]
        for row in self.rows:
            if self.place[row["name"]] is None:
                yield row, None, f"skipped: {row['name']}: 32-bit programs cannot run on this machine, nor {row['test']}"
        if any(needs_wine(row) for row in here):
            self.prepare_wine(any(self.place[row["name"]] == "emulated" for row in here))
        clean = {}  # the command of each distinct check, its (status, log) without any fault
        for row in here:
            command = self.command(row)
            if command not in clean:
                log = self.log(f"without-fault-{len(clean) + 1}")
                open(log, "w").close()
                clean[command] = self.check(row, log)[0], log
        for row in here:
            started = time.monotonic()
            log = row_log(self.home, row)
            open(log, "w").close()
            built, status, said = None, None, ""
            if clean[self.command(row)][0] == 0:
                try:
                    undo, artefact = self.plant(row, log)
                except RowProblem as error:
                    yield row, False, f"BROKEN ROW: {row['name']}: {error}"
                    continue
                try:
                    built = self.build_targets([row], log)
                    if built == 0:
                        status, said = self.check(row, log, artefact)
                finally:
                    undo()
            verdict, line = judge(row, clean[self.command(row)], built, status, said, log)
            yield row, verdict, line + (f", in {time.monotonic() - started:.0f} s" if verdict else "")

    def prepare_wine(self, emulated):
        """This tree's Wine prefix, made (or copied from the machine's) once before the Wine rows,
        under wine-run.sh's own limit and no other."""
        command = shlex.quote(os.path.join(self.src, "tools", "wine-run.sh")) + " --prepare"
        run_step(privately_emulated(command) if emulated else command, self.log("wine-prefix"), None, self.src, shell=True)


class GuestRow:
    """A row for the guest: the id of its run there with its fault and of its check's run without
    any fault, or its verdict, decided before the guest (decided: (verdict, line))."""

    def __init__(self, row, log, run=None, clean_run=None, decided=None):
        self.row, self.log, self.run, self.clean_run, self.decided = row, log, run, clean_run, decided


class Guest:
    """The rows that run in one boot of the qemu-system guest, where Wine runs on a real kernel."""

    def __init__(self, trees, options):
        self.trees, self.options = trees, options
        self.home = os.path.join(options.work, "guest")
        self.job, self.out = os.path.join(self.home, "job"), os.path.join(self.home, "out")
        shutil.rmtree(self.home, ignore_errors=True)
        os.makedirs(os.path.join(self.job, "runs"))
        self.clean_runs, self.named, self.seconds = {}, set(), 0

    def hand_tree(self, folder):
        """Puts a scratch tree, as it is now, among what the guest copies to its disk at the same
        paths. Returns each file's (size, modification time, content digest) there."""
        files = {}
        with tarfile.open(os.path.join(self.job, f"tree-{len(glob.glob(os.path.join(self.job, '*.tar')))}.tar"), "w") as tar:
            for name, size, mtime in handed_files(folder):
                path = os.path.join(folder, name)
                tar.add(path, arcname=path.lstrip("/"), recursive=False)
                files[name] = size, mtime, digest(path)
        return files

    def new_run(self, tree, command, seconds):
        run = f"{len(os.listdir(os.path.join(self.job, 'runs'))):03d}"
        folder = os.path.join(self.job, "runs", run)
        os.makedirs(folder)
        for name, text in ("source", tree.src), ("command", command), ("seconds", str(seconds)):
            with open(os.path.join(folder, name), "w") as f:
                f.write(text + "\n")
        # What the check names outside the scratch trees (the real cross build's gauge and loaded demo).
        self.named.update(word for word in shlex.split(command) if os.path.isabs(word) and os.path.isfile(word)
                          and not word.startswith(self.options.work + "/"))
        self.seconds += seconds
        return run

    def add_row(self, tree, row, log, changed):
        """Adds a row's run with its fault, over the files its fault changed, and its check's run
        without any fault, once for each distinct check."""
        command, seconds = tree.fill(row["check"]), check_seconds(row)
        if (tree.src, command) not in self.clean_runs:
            self.clean_runs[tree.src, command] = self.new_run(tree, command, seconds)
        run = self.new_run(tree, command, seconds)
        for name in changed:
            upper = os.path.join(self.job, "runs", run, "upper", name)
            os.makedirs(os.path.dirname(upper), exist_ok=True)
            shutil.copy2(os.path.join(tree.src, name), upper)
        return GuestRow(row, log, run=run, clean_run=self.clean_runs[tree.src, command])

    def boot(self):
        """Boots the guest once for every run. Returns a problem or None."""
        log = os.path.join(self.home, "guest.log")
        setup = shlex.quote(os.path.join(ROOT, "tools", "setup.sh"))
        image_file = os.path.join(self.home, "image")
        # The image is made once per machine under its own lock and limit, never ended from here.
        if run_step(f"bash {setup} --guest-image >{shlex.quote(image_file)}", log, None, ROOT, shell=True):
            return f"the guest image could not be made (see {log})"
        with open(image_file) as f:
            image = f.read().splitlines()[-1]
        # The host's 32-bit probe, which tools/setup.sh builds once it sees 32-bit programs run: here,
        # through qemu-user of the step's own (its answer here does not matter).
        run_step(privately_emulated(f"bash {setup} --runs-i386-natively"), log, CHECK_SECONDS, ROOT, shell=True)
        cache = os.environ.get("QUORIN_CACHE") or os.path.join(
            os.environ.get("XDG_CACHE_HOME") or os.path.join(os.environ.get("HOME", "/nonexistent"), ".cache"), "quorin")
        probes = glob.glob(os.path.join(cache, "i386-probe-*")) + glob.glob(
            os.path.join(os.environ.get("TMPDIR", "/tmp"), f"quorin-cache-{os.getuid()}", "i386-probe-*"))
        if not probes:
            return "the 32-bit probe could not be built (tools/setup.sh --runs-i386-natively)"
        for probe in probes:
            shutil.copy2(probe, self.job)
        with tarfile.open(os.path.join(self.job, "named.tar"), "w") as tar:
            for path in sorted(self.named):
                tar.add(path, arcname=path.lstrip("/"))
        shutil.copy2(os.path.join(HERE, "guest_job.sh"), os.path.join(self.job, "job.sh"))
        os.makedirs(self.out)
        limit = GUEST_START_SECONDS + self.seconds
        status = run_step(["bash", os.path.join(ROOT, "tools", "guest", "boot.sh"), image, self.job, self.out, str(limit)],
                          os.path.join(self.home, "console.log"), limit + 60, ROOT)  # boot.sh ends it at limit
        if status == TIMED_OUT:
            return f"the guest did not end within {limit} s (see {self.home}/console.log)"
        if not os.path.exists(os.path.join(self.out, "status")):
            return f"the guest ended without its job's status (see {self.home}/console.log)"
        return None

    def result(self, run):
        """(status, output) of a run, as the guest handed them back."""
        try:
            with open(os.path.join(self.out, f"{run}.status")) as f:
                status = int(f.read())
            with open(os.path.join(self.out, f"{run}.log"), errors="replace") as f:
                return status, f.read()
        except (OSError, ValueError):
            return None, ""

    def run_rows(self):
        """Yields a (row, verdict, line) for each row run in the guest."""
        rows = [guest_row for tree in self.trees for guest_row in tree.handed.result()]
        problem = self.boot() if any(guest_row.run for guest_row in rows) else None
        for guest_row in rows:
            row, log = guest_row.row, guest_row.log
            if guest_row.decided:
                yield row, *guest_row.decided
                continue
            if problem:
                yield row, False, f"NOT RUN: {row['name']}: {problem}"
                continue
            clean_status, clean_said = self.result(guest_row.clean_run)
            status, said = self.result(guest_row.run)
            clean_log = os.path.join(self.out, f"{guest_row.clean_run}.log")
            with open(log, "a") as f:
                f.write(f"in the guest, without the fault ({clean_log}):\n{clean_said}\n"
                        f"in the guest, with the fault:\n{said}")
            if clean_status is None or status is None:
                yield row, False, f"NOT RUN: {row['name']}: the guest handed back no result (see {self.home}/console.log)"
                continue
            yield row, *judge(row, (clean_status, clean_log), 0, status, said, log)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the cross build folder (its quorin.gau)")
    parser.add_argument("--work")
    parser.add_argument("--only", default=".")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--table", default=os.path.join(HERE, "faults.toml"))
    options = parser.parse_args()
    options.work = os.path.abspath(options.work or os.path.join(options.build, "planted-faults"))
    with open(options.table, "rb") as f:
        rows = [row for row in tomllib.load(f)["fault"] if re.search(options.only, row["name"])]
    if not os.path.exists(os.path.join(options.build, "quorin.gau")):
        sys.exit(f"planted faults: no {options.build}/quorin.gau (make module builds it)")

    # Where each row's check runs: here; in the guest; here through qemu-user of its own; or
    # nowhere (None), where 32-bit programs cannot run.
    natively = subprocess.run(["bash", os.path.join(ROOT, "tools", "setup.sh"), "--runs-i386-natively"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    emulation = None
    if not natively and any(row.get("needs") in ("wine-here", "i386-here") for row in rows):
        emulation = subprocess.run(["bash", os.path.join(ROOT, "tools", "emulate-i386.sh"), "--check"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    place = {row["name"]: "here" if natively or not row.get("needs") else
             "guest" if row["needs"] == "wine" else "emulated" if emulation else None for row in rows}

    groups = {}
    for row in rows:
        groups.setdefault(row.get("tree", "none"), []).append(row)
    os.makedirs(options.work, exist_ok=True)
    trees = [Tree(kind, members, options, place) for kind, members in groups.items()]
    in_guest = sum(len(tree.guest_rows) for tree in trees)
    guest = Guest([tree for tree in trees if tree.guest_rows], options) if in_guest else None
    started = time.monotonic()
    print(f"planted faults: {len(rows)} row{'s' * (len(rows) != 1)} in {len(groups)} scratch "
          f"tree{'s' * (len(groups) != 1)} under {options.work}"
          + (f", {in_guest} of them in the qemu-system guest" if in_guest else ""), flush=True)
    verdicts, printing = [], threading.Lock()

    def report(lines):
        for _, ok, line in lines:
            with printing:
                if stopping.is_set():  # its steps were ended: what it would say is not its verdict
                    return
                verdicts.append(ok)
                print(line, flush=True)

    tasks = [tree.run_rows(guest) for tree in trees] + ([guest.run_rows()] if guest else [])
    pool = concurrent.futures.ThreadPoolExecutor(len(tasks))
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    try:
        for future in [pool.submit(report, task) for task in tasks]:
            future.result()
    except BaseException as error:
        stop_all_steps()
        if not isinstance(error, KeyboardInterrupt):
            traceback.print_exc()
        print("planted faults: stopped; every step under way was ended", flush=True)
        os._exit(130 if isinstance(error, KeyboardInterrupt) else 1)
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
