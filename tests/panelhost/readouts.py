"""The panel host's printed readouts, as the session and window checks read them.
Reads: the text of a session's stdout. Writes: nothing."""
import re


def read_steps(text):
    """Blocks "[N] command: note" followed by indented lines, by step number in the order printed:
    each {"command", "texts": {name: text}, "bearing" (if printed), "hidden": {name: flag} (if printed)}."""
    steps = {}
    current = None
    for line in text.splitlines():
        head = re.match(r"^\[(\d+)\] (.*)$", line)
        if head:
            current = steps.setdefault(int(head.group(1)), {"command": head.group(2), "texts": {}})
            continue
        if current is None:
            continue
        field = re.match(r'^  (\w+)\s+"(.*)"$', line)
        if field:
            current["texts"][field.group(1)] = field.group(2)
        elif line.startswith("  bearing"):
            current["bearing"] = line.split()[1]
        elif line.startswith("  hidden"):
            current["hidden"] = dict(pair.split("=") for pair in line.split()[1:])
    return steps
