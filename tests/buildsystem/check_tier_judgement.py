#!/usr/bin/env python3
"""make test's verdict on a tier (tools/run_tiers.py) refuses a run that ran nothing or fewer tests
than the tree lists, and counts what it ran: a tree of two trivial tests, run whole, through a
filter that leaves one, and through one that leaves none.
Reads: tools/run_tiers.py. Writes: a temporary folder, removed at the end.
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
    if failures:
        sys.exit(1)
print(f"tier judgement: {len(cases)} runs judged as they must be (all, fewer than listed, none)")
