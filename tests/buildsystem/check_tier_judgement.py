#!/usr/bin/env python3
"""make test's verdict on a tier (tools/run_tiers.py) refuses a run that ran nothing or fewer tests
than the tree lists, and counts what it ran: a tree of two trivial tests, run whole, through a
filter that leaves one, and through one that leaves none. So does every other CTest run of the
tiers (tools/ctest-counted.sh: make test-windows, the guest's run judged here by its output): the
same tree run whole, run over a copy that ran one (a CTest output of one test), and run with
none.
Reads: tools/run_tiers.py, tools/ctest-counted.sh. Writes: a temporary folder, removed at the end.
Usage: check_tier_judgement.py REPOSITORY_ROOT"""
import os
import subprocess
import sys
import tempfile

root = sys.argv[1]
sys.path.insert(0, os.path.join(root, "tools"))
sys.dont_write_bytecode = True
import run_tiers  # noqa: E402

with tempfile.TemporaryDirectory() as work:
    with open(os.path.join(work, "CMakeLists.txt"), "w") as f:
        f.write("cmake_minimum_required(VERSION 3.20)\nproject(two NONE)\nenable_testing()\n"
                "add_test(NAME first COMMAND true)\nadd_test(NAME second COMMAND true)\n")
    tree = os.path.join(work, "build")
    subprocess.run(["cmake", "-S", work, "-B", tree], check=True, stdout=subprocess.DEVNULL)
    cases = [  # (CTest's filter, tests passed, tests failed, what the problem must say or None)
        ([], 2, 0, None),
        (["-R", "^first$"], 1, 1, "it ran 1 tests where its tree lists 2"),
        (["-R", "^none$"], 0, 2, "before CTest's summary"),
    ]
    failures = 0
    for filter_words, passed, failed, problem in cases:
        tier = run_tiers.Tier("two", "two trivial tests", None,
                              ["ctest", "--no-tests=error", "--test-dir", tree, *filter_words], tree)
        tier.log = os.path.join(work, "tier.log")
        open(tier.log, "w").close()
        status = run_tiers.Runner(1).run(tier.tests, tier.log)
        run_tiers.judge(tier, status, 0)
        said = (tier.passed, tier.failed, tier.problem)
        if said[:2] != (passed, failed) or (problem is None) != (tier.problem is None) or \
                (problem and problem not in tier.problem):
            print(f"FAILED: ctest {' '.join(filter_words) or '(all)'}: judged {said}, "
                  f"expected ({passed}, {failed}, {problem!r})")
            failures += 1
    counted = os.path.join(root, "tools", "ctest-counted.sh")
    one = os.path.join(work, "one.log")  # what a copy of the tree with one test's files says
    with open(one, "w") as f:
        subprocess.run(["ctest", "--test-dir", tree, "-R", "^first$"], stdout=f, check=True)
    shell_cases = [  # (ctest-counted.sh's arguments, its exit status, what its closing line must say)
        ([tree], 0, "ctest: 2 tests ran, all that"),
        (["--ran", one, tree], 1, "ctest: FAILED: 1 tests ran (CTest's output"),
        ([tree, "-R", "^none$"], 1, "ctest: FAILED: no test ran"),
    ]
    for arguments, status, closing in shell_cases:
        run = subprocess.run(["bash", counted, *arguments], capture_output=True, text=True)
        said = run.stdout.strip().splitlines()[-1:] or [""]
        if run.returncode != status or not said[0].startswith(closing):
            print(f"FAILED: ctest-counted.sh {' '.join(arguments)}: exit {run.returncode}, said {said[0]!r}; "
                  f"expected exit {status} and {closing!r}")
            failures += 1
    if failures:
        sys.exit(1)
print(f"tier judgement: {len(cases)} runs judged as they must be by make test (all, fewer than listed, none), "
      f"{len(shell_cases)} by tools/ctest-counted.sh")
