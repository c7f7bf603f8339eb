#!/usr/bin/env python3
"""make test: every tier of the tests, side by side where they are independent.

The cross build (build/) comes first for the tiers that need its modules; the native and sanitize
trees build beside it, and so is made what the Windows tier runs in where this machine has none
yet (the guest, or Wine's prefix). As soon as the cross build exists, the Windows tier starts (under Wine here,
or in the qemu-system guest where the kernel refuses 32-bit programs: tools/run-cross-tests.sh),
beside the 32-bit tree and the checks of the DLL. Inside a tier CTest runs its tests side by side.

A tier passes when its build and all its tests pass, and it ran as many tests as its tree lists
(CTest refuses an empty run, and a tier that ran fewer than `ctest -N` lists fails): a tier that
silently runs nothing is a failure, not a pass.

Reads: the Makefile (the trees' configure and build rules: make -o setup TREE). Writes: the trees,
build/tiers/TIER.log (a tier's build and test output), a line a tier on stdout, the end of the log
of each tier that failed, and a closing count of tests. Exit status 1 when a tier failed.
Usage: run_tiers.py [--jobs N]"""
import argparse
import os
import re
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOGS = os.path.join(ROOT, "build", "tiers")
TAIL_LINES = 60


class Tier:
    """One tier: the make target that builds its tree, and the command that runs its tests."""

    def __init__(self, name, what, build, tests, folder, labels=()):
        self.name, self.what, self.build, self.tests = name, what, build, tests
        self.folder, self.labels = folder, list(labels)
        self.log = os.path.join(LOGS, f"{name}.log")
        self.passed = self.failed = 0
        self.problem = None


def tiers(jobs):
    """The tiers in the order their lines are worth reading; `needs_cross` ones wait for the
    cross build."""
    ctest = ["ctest", "--output-on-failure", "--no-tests=error", "-j", str(jobs), "--test-dir"]
    return [
        Tier("native", "the suite natively and on this processor's x87, the generated data, the pages",
             "native", ctest + ["build/native"], "build/native"),
        Tier("sanitize", "the suite and the fuzz corpora under ASan and UBSan",
             "sanitize", ctest + ["build/sanitize"], "build/sanitize"),
        Tier("i386", "the x87 sweep, the shipped DLL through our loader, the era processors",
             "i386", ctest + ["build/i386"], "build/i386"),
        Tier("dll", "the checks of the built DLL and the pilot's zip",
             None, ctest + ["build", "-LE", "windows"], "build", ["-LE", "windows"]),
        Tier("windows", "the Windows tier: the DLL under Wine, the panel host",
             None, ["bash", "tools/run-cross-tests.sh", "build", "--windows-only"], "build", ["-L", "windows"]),
    ]


NEEDS_CROSS = {"i386", "dll", "windows"}


class Runner:
    def __init__(self, jobs):
        self.jobs = jobs
        self.children, self.lock = set(), threading.Lock()
        self.stopping = False

    def run(self, command, log):
        """Runs command in its own process group, its output appended to log; its exit status."""
        with open(log, "a") as out:
            out.write(f"$ {' '.join(command)}\n")
            out.flush()
            with self.lock:
                if self.stopping:
                    return 130
                child = subprocess.Popen(command, cwd=ROOT, stdout=out, stderr=subprocess.STDOUT,
                                         stdin=subprocess.DEVNULL, start_new_session=True)
                self.children.add(child)
            try:
                return child.wait()
            finally:
                with self.lock:
                    self.children.discard(child)

    def make(self, target, log):
        return self.run(["make", "-o", "setup", f"JOBS={self.jobs}", target], log)

    def stop(self):
        """Ends every running step whole (its process group): on an interrupt or a termination."""
        with self.lock:
            self.stopping = True
            children = list(self.children)
        for signal_number in (signal.SIGTERM, signal.SIGKILL):
            for child in children:
                try:
                    os.killpg(child.pid, signal_number)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + 10
            while signal_number == signal.SIGTERM and time.monotonic() < deadline and \
                    any(child.poll() is None for child in children):
                time.sleep(0.2)


def listed(tier):
    """How many tests the tier's tree lists for it (ctest -N)."""
    out = subprocess.run(["ctest", "-N", "--test-dir", tier.folder, *tier.labels], cwd=ROOT,
                         capture_output=True, text=True).stdout
    found = re.search(r"^Total Tests: (\d+)$", out, re.M)
    return int(found.group(1)) if found else 0


def judge(tier, status, log_start):
    """Reads CTest's own summary from the tier's log: passed, failed, and that all listed ran."""
    with open(tier.log, errors="replace") as f:
        f.seek(log_start)
        said = f.read()
    summaries = re.findall(r"tests passed, (\d+) tests? failed out of (\d+)", said)
    if summaries:
        failed, total = map(int, summaries[-1])
        tier.failed, tier.passed = failed, total - failed
    expected = listed(tier)
    ran = tier.passed + tier.failed
    if status != 0 and tier.failed == 0:
        tier.problem = f"its run ended with status {status}" + ("" if summaries else " before CTest's summary")
        tier.failed = max(1, expected - tier.passed)  # the tests it did not run count as failed
    elif tier.failed:
        names = re.findall(r"^\s*\d+ - (\S+) \(", said, re.M)
        tier.problem = f"{tier.failed} of {ran} tests failed: {', '.join(names) or 'see the log'}"
    elif ran < expected:
        tier.problem = f"it ran {ran} tests where its tree lists {expected}"
        tier.failed = max(tier.failed, expected - ran)


def duration(seconds):
    seconds = int(seconds)
    return f"{seconds // 60} min {seconds % 60} s" if seconds >= 60 else f"{seconds} s"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    options = parser.parse_args()
    os.makedirs(LOGS, exist_ok=True)
    runner = Runner(options.jobs)
    all_tiers = tiers(options.jobs)
    for tier in all_tiers:
        open(tier.log, "w").close()
    cross_log = os.path.join(LOGS, "cross-build.log")
    open(cross_log, "w").close()
    started = time.monotonic()
    printing = threading.Lock()
    cross_built = threading.Event()
    cross_status = []

    def say(line):
        with printing:
            print(line, flush=True)

    # What the Windows tier runs in, made once per machine, starts at once, beside the builds:
    # the guest where the kernel refuses 32-bit programs, else Wine's prefix (each under its own
    # limit, which nothing here cuts short).
    prepared = threading.Event()
    windows = next(t for t in all_tiers if t.name == "windows")

    def prepare_windows():
        natively = subprocess.run(["bash", "tools/setup.sh", "--runs-i386-natively"], cwd=ROOT,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        emulated = os.environ.get("QUORIN_WINDOWS_TIER", "guest") == "qemu-user"
        step = ["bash", "tools/wine-run.sh", "--prepare"] if natively or emulated else \
            ["bash", "tools/setup.sh", "--guest-image"]
        if runner.run(step, windows.log) != 0:
            windows.problem = "what it runs in could not be made (see its log)"
        prepared.set()

    def build_cross():
        status = runner.make("module", cross_log)
        cross_status.append(status)
        say(f"  cross build (build/): {'built' if status == 0 else 'FAILED'} in {duration(time.monotonic() - started)}")
        cross_built.set()

    def run_tier(tier):
        tier_started = time.monotonic()
        if tier.name in NEEDS_CROSS:
            cross_built.wait()
            if cross_status[0] != 0:
                tier.problem = f"not run: the cross build failed (its log: {os.path.relpath(cross_log, ROOT)})"
                tier.failed = 1
                say(f"  FAILED {tier.name}: {tier.problem}")
                return
            if tier.name == "windows":
                prepared.wait()
                if tier.problem:
                    tier.failed = 1
                    say(f"  FAILED windows: {tier.problem} (log: {os.path.relpath(tier.log, ROOT)})")
                    return
                say(f"  windows: started ({tier.what})")
        status = runner.make(tier.build, tier.log) if tier.build else 0
        if status != 0:
            tier.problem, tier.failed = f"its tree did not build (status {status})", 1
        else:
            log_start = os.path.getsize(tier.log)
            status = runner.run(tier.tests, tier.log)
            judge(tier, status, log_start)
        took = duration(time.monotonic() - tier_started)
        if tier.problem:
            say(f"  FAILED {tier.name}: {tier.problem} ({took}; log: {os.path.relpath(tier.log, ROOT)})")
        else:
            say(f"  {tier.name}: {tier.passed} tests passed in {took} ({tier.what})")

    def interrupted(signal_number, _frame):
        say(f"make test: stopped by signal {signal_number}; ending every tier")
        runner.stop()
        sys.exit(128 + signal_number)

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    say(f"make test: {len(all_tiers)} tiers side by side on {options.jobs} processors; logs in "
        f"{os.path.relpath(LOGS, ROOT)}/")
    threads = [threading.Thread(target=prepare_windows), threading.Thread(target=build_cross)] + [threading.Thread(target=run_tier, args=(t,)) for t in all_tiers]
    for thread in threads:
        thread.daemon = True
        thread.start()
    for thread in threads:
        while thread.is_alive():
            thread.join(0.5)

    failed_tiers = [t for t in all_tiers if t.problem]
    for tier in failed_tiers:
        with open(tier.log, errors="replace") as f:
            lines = f.read().splitlines()
        print(f"\n==== {tier.name}: the end of {os.path.relpath(tier.log, ROOT)} ====")
        print("\n".join(lines[-TAIL_LINES:]))
    if cross_status and cross_status[0] != 0:
        with open(cross_log, errors="replace") as f:
            print(f"\n==== the cross build: the end of {os.path.relpath(cross_log, ROOT)} ====")
            print("\n".join(f.read().splitlines()[-TAIL_LINES:]))
    passed = sum(t.passed for t in all_tiers)
    failed = sum(t.failed for t in all_tiers)
    verdict = "every tier passed" if not failed_tiers else \
        f"{len(failed_tiers)} tier{'s' * (len(failed_tiers) != 1)} failed ({', '.join(t.name for t in failed_tiers)})"
    print(f"make test: {verdict} in {duration(time.monotonic() - started)}")
    print(f"tests: {passed} passed, {failed} failed")
    sys.exit(1 if failed_tiers else 0)


if __name__ == "__main__":
    main()
