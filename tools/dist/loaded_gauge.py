"""The shipped gauge driven through the tests' own loader: loaded_demo (a 32-bit program, under
the emulator given or the one its tree was configured with) runs a script of panel-host commands
against quorin.gau, and its output comes back as lines.
Reads: loaded_demo's tree's CMakeCache.txt when no emulator is given. Writes: a temporary script."""
import os
import re
import subprocess
import sys
import tempfile


def split_emulator(arguments):
    """(the other arguments, the --emulator= value or None), refusing more than one."""
    emulators = [a.removeprefix("--emulator=") for a in arguments if a.startswith("--emulator=")]
    if len(emulators) > 1:
        sys.exit("--emulator= given more than once")
    return [a for a in arguments if not a.startswith("--emulator=")], (emulators[0] if emulators else None)


def tree_emulator(loaded_demo, who):
    """The emulator the loaded demo's tree was configured with ('' where the kernel runs it)."""
    cache = os.path.join(os.path.dirname(os.path.abspath(loaded_demo)), "CMakeCache.txt")
    try:
        with open(cache) as file:
            for line in file:
                if m := re.match(r"CMAKE_CROSSCOMPILING_EMULATOR:\w+=(.*)$", line):
                    return m[1]
    except OSError:
        pass
    sys.exit(f"{who}: {cache} names no CMAKE_CROSSCOMPILING_EMULATOR; give --emulator=")


def command_line(arguments, usage, who):
    """(emulator, loaded_demo, gauge, root) from a check's command line, LOADED_DEMO GAUGE ROOT with
    an optional --emulator= (else the one loaded_demo's tree was configured with); usage on a wrong
    count of arguments."""
    arguments, emulator = split_emulator(arguments)
    if len(arguments) != 3:
        sys.exit(usage)
    loaded_demo, gauge, root = arguments
    return (tree_emulator(loaded_demo, who) if emulator is None else emulator), loaded_demo, gauge, root


def run_script(emulator, loaded_demo, gauge, commands, who):
    """loaded_demo's output lines for the commands, one a line of its script."""
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script.txt")
        with open(script, "w") as file:
            file.write("".join(c + "\n" for c in commands))
        try:
            run = subprocess.run(([emulator] if emulator else []) + [loaded_demo, gauge, "--script", script],
                                 capture_output=True, text=True)
        except OSError as error:
            sys.exit(f"{who}: loaded_demo did not start: {error}")
    if run.returncode != 0:
        sys.exit(f"{who}: loaded_demo failed ({run.returncode}): {run.stderr.strip()}")
    return run.stdout.splitlines()
