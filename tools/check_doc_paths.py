#!/usr/bin/env python3
"""Checks that the Markdown pages name only what exists, and that their commands run as written
when copied from the raw page: every relative link and picture (and the heading its #anchor names),
every path written in code (`tools/setup.sh`, from the source root; build/, node_modules/ and paths
outside the tree are not checked), the README's layout, whose tree must name each folder that
exists and only those, and every command written in code (a code span, or a line of a code block):
no code span broken across lines (copied, it is two lines), none in a table holding the table's
escape `\\|` (the page shows `|`, the raw text is not the command), `make` given only targets the
Makefile has, `ctest -R`/`-L`/`-LE` naming a test or label that the tree of its `--test-dir` adds
(the add_test names and LABELS of the CMake files that tree includes), and a script run by its
path executable.
Reads: every *.md file under the source root (build folders, hidden and ignored folders left out),
the folders themselves, the Makefile, and cmake/*.cmake with the CMakeLists.txt of the folders
they add. Writes: one line per
problem, naming the page and its line, and a closing line; exits 1 when there is a problem.
Usage: tools/check_doc_paths.py [SOURCE_ROOT]"""
import os
import re
import shlex
import sys

SKIPPED_FOLDERS = {"build", "node_modules", "__pycache__"}
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
CODE_SPAN = re.compile(r"`([^`]+)`")
# A path as the pages write one: words of letters, digits, dots, dashes and underscores, with at
# least one slash, starting with a letter or digit.
PATH = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_.-]*(/[A-Za-z0-9_.-]+)*/?$")
TREE_LINE = re.compile(r"^( {4,})([A-Za-z0-9_.-]+)/(\s|$)")
# The CMake files each build folder includes (CMakeLists.txt chooses them by its configuration).
TREE_FILES = {
    "build": ["module", "windows", "bench"],
    "build/native": ["linux", "native", "bench"],
    "build/i386": ["linux", "i386", "emulated", "bench"],
    "build/sanitize": ["linux", "sanitize"],
    "build/fuzz": ["linux", "fuzz"],
}
SEPARATORS = {"&&", "||", ";", "|", "(", ")"}


def described(name):
    """Whether the pages describe a folder of that name: not hidden, built or installed ones."""
    return not name.startswith(".") and name not in SKIPPED_FOLDERS and not name.startswith("build")


def folders(path):
    """The folders directly in path that the pages describe."""
    return sorted(name for name in os.listdir(path) if os.path.isdir(os.path.join(path, name)) and described(name))


def pages(root):
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [name for name in subfolders if described(name)]
        found += [os.path.join(folder, name) for name in files if name.endswith(".md")]
    return sorted(found)


def slug(heading):
    """The anchor GitHub gives a heading."""
    text = heading.strip().lower().replace("`", "")
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(page):
    with open(page, encoding="utf-8") as f:
        return {slug(line.lstrip("#")) for line in f if re.match(r"^#{1,6} ", line)}


def code_paths(words):
    """The paths among the words of a code span or a line of a code block."""
    for word in words:
        word = word.strip().rstrip(".,;:)")
        if "/" in word and PATH.match(word) and word.split("/")[0] not in SKIPPED_FOLDERS | {".", ".."}:
            yield word


def makefile_targets(root):
    """The targets the Makefile's rules name (not the ones built from variables, as build/Makefile)."""
    targets = set()
    with open(os.path.join(root, "Makefile"), encoding="utf-8") as f:
        for line in f:
            rule = re.match(r"^([A-Za-z0-9_. -]+):(?!=)", line)
            if rule:
                targets.update(name for name in rule[1].split() if name != ".PHONY")
    return targets


def cmake_tests(root):
    """For each build folder, the names of the tests its CMake files add (and the CMakeLists.txt of
    the folders they add) and the labels they give. A name built from a foreach's variable is
    taken with each value it lists, one in a function with each call's arguments."""
    def read(path):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            return re.sub(r"#.*", "", f.read())

    def tests(text, functions, bound):
        for variable, value in bound.items():
            text = text.replace("${" + variable + "}", value)
        names = set()
        for name in re.findall(r"add_test\(\s*NAME\s+(\S+)", text):
            expanded = [name]
            for variable in re.findall(r"\$\{(\w+)\}", name):
                items = [item for found in re.findall(r"foreach\(\s*" + variable + r"\s+([^)]*)\)", text) for item in found.split()]
                expanded = [e.replace("${" + variable + "}", item) for e in expanded for item in items or [variable]]
            names.update(expanded)
        for function, arguments in re.findall(r"(?<![\w$])(\w+)\(([^)]*)\)", text):
            if function in functions:
                parameters, body = functions[function]
                names |= tests(body, functions, dict(zip(parameters, arguments.split())))
        return names

    trees = {}
    for tree, files in TREE_FILES.items():
        texts = [read(f"cmake/{file}.cmake") for file in files]
        texts += [read(f"{folder}/CMakeLists.txt") for text in texts for folder in re.findall(r"add_subdirectory\((\w+)\)", text)]
        text = "\n".join(texts)
        functions = {match[1]: (match[2].split(), match[3]) for match in
                     re.finditer(r"function\(\s*(\w+)([^)]*)\)(.*?)endfunction\(\)", text, re.S)}
        top = re.sub(r"function\(.*?endfunction\(\)", "", text, flags=re.S)
        labels = {label for group in re.findall(r"\bLABELS\s+([\w;-]+)", text) for label in group.split(";")}
        trees[tree] = (tests(top, functions, {}), labels)
    return trees


def commands(text):
    """The simple commands a piece of code writes, each a list of its words (environment
    assignments before it left out), as the shell would split them."""
    try:
        lexer = shlex.shlex(text, posix=True, punctuation_chars=True)
        lexer.whitespace_split = True
        words = list(lexer)
    except ValueError:
        words = text.split()
    command = []
    for word in words + [";"]:
        if word in SEPARATORS:
            if command:
                yield command
            command = []
        elif command or not re.match(r"^[A-Za-z_]\w*=", word):
            command.append(word)


def check_command(root, command, makefile, trees):
    """What is wrong with one command written in a page, in words; None when nothing is."""
    program, arguments = command[0], command[1:]
    if program == "make":
        given = iter(arguments)
        for word in given:
            if word in ("-C", "-f", "--directory", "--file"):
                return None
            if word in ("-o", "-W"):
                next(given, None)
            elif not word.startswith("-") and "=" not in word and word not in makefile:
                return f"'make {word}': the Makefile has no target '{word}'"
    elif program == "ctest":
        tree, patterns, wanted = None, [], []
        given = iter(arguments)
        for word in given:
            if word == "--test-dir":
                tree = os.path.normpath(next(given, ""))
            elif word in ("-R", "--tests-regex"):
                patterns.append(next(given, ""))
            elif word in ("-L", "-LE", "--label-regex", "--label-exclude"):
                wanted.append(next(given, ""))
        names, labels = trees.get(tree, (set().union(*(n for n, _ in trees.values())),
                                         set().union(*(l for _, l in trees.values()))))
        where = f"the tree {tree}" if tree in trees else "any tree"
        for pattern in patterns:
            try:
                matching = [name for name in names if re.search(pattern, name)]
            except re.error:
                matching = []
            if not matching:
                return f"'ctest -R {pattern}' matches no test of {where}"
        for label in wanted:
            if not any(re.search(label, name) for name in labels):
                return f"'ctest -L {label}' matches no label of {where}"
    elif arguments and program.endswith((".sh", ".py")) and "/" in program and program.split("/")[0] not in SKIPPED_FOLDERS:
        path = os.path.join(root, program)
        if os.path.isfile(path) and not os.access(path, os.X_OK):
            return f"'{program}' is run by its path but is not executable"
    return None


def code_spans(lines):
    """The code spans of a page's text outside code blocks, each with the number of the line it
    starts on and whether it is in a table: a span may run over the lines of a paragraph; a table
    row is a block of its own."""
    block = []
    for number, line, in_code_block in lines + [(0, "", True)]:
        row = line.lstrip().startswith("|") and not in_code_block
        if in_code_block or row or not line.strip() or line.startswith("#"):
            text = "\n".join(line for _, line in block)
            for match in CODE_SPAN.finditer(text):
                yield block[0][0] + text.count("\n", 0, match.start()), match[1], False
            block = []
        if row:
            yield from ((number, span, True) for span in CODE_SPAN.findall(line))
        elif not in_code_block and line.strip() and not line.startswith("#"):
            block.append((number, line))


def check_layout(root, page, lines, problems):
    """The README's layout: a tree in the first code block under '## Layout', four spaces before
    a top-level folder and more before a folder inside it. Every folder it names must exist, every
    top-level folder must be named, and a folder whose inside it names must have all its folders
    named."""
    start = next((n for n, line in enumerate(lines) if line.rstrip() == "## Layout"), None)
    if start is None:
        problems.append(f"{page}: no '## Layout' section")
        return
    named = {}
    parent = None
    for number, line in enumerate(lines[start + 1:], start + 2):
        if line.startswith("## "):
            break
        match = TREE_LINE.match(line)
        if not match:
            continue
        indent, name = len(match.group(1)), match.group(2)
        if indent == 4:
            parent = name
            path = name
        elif parent is None:
            problems.append(f"{page}:{number}: '{name}/' is inside no top-level folder")
            continue
        else:
            path = f"{parent}/{name}"
        named.setdefault(os.path.dirname(path), set()).add(os.path.basename(path))
        if not os.path.isdir(os.path.join(root, path)):
            problems.append(f"{page}:{number}: the layout names '{path}/', which is no folder")
    for folder in [""] + [name for name in named.get("", ()) if name in named]:
        for name in folders(os.path.join(root, folder)):
            if name not in named.get(folder, set()):
                path = f"{folder}/{name}" if folder else name
                problems.append(f"{page}: the layout does not name the folder '{path}/'")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    checked = 0
    makefile, trees = makefile_targets(root), cmake_tests(root)
    for page in pages(root):
        shown = os.path.relpath(page, root)
        with open(page, encoding="utf-8") as f:
            lines = f.read().split("\n")
        in_fence = False
        in_layout = False
        code_lines = []  # (number, line, whether the line is in a code block), the layout's left out
        for number, line in enumerate(lines, 1):
            if line.startswith("## "):
                in_layout = shown == "README.md" and line.rstrip() == "## Layout"
            if line.lstrip().startswith("```"):
                in_fence = not in_fence
                code_lines.append((number, "", True))
                continue
            in_code_block = in_fence or (line.startswith("    ") and not line.lstrip().startswith(("-", "|")))
            for target in LINK.findall(line):
                if re.match(r"^[a-z]+:", target):
                    continue
                checked += 1
                file_part, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(page), file_part)) if file_part else page
                if not os.path.exists(linked):
                    problems.append(f"{shown}:{number}: the link '{target}' names no file")
                elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
                    problems.append(f"{shown}:{number}: the link '{target}' names no heading of {os.path.relpath(linked, root)}")
            if not (in_layout and in_code_block):
                code_lines.append((number, line, in_code_block))
        written = [(number, line.split(), line) for number, line, in_code_block in code_lines if in_code_block]
        for number, span, in_table in code_spans(code_lines):
            written.append((number, [span], span))
            if "\n" in span:
                problems.append(f"{shown}:{number}: the code `{' '.join(span.split())}` is broken across lines: copied, it is two")
            if in_table and "\\|" in span:
                problems.append(f"{shown}:{number}: the code `{span}` in a table holds the table's escape '\\|': the raw text is not the command")
        for number, words, code in written:
            for path in code_paths(words):
                checked += 1
                if not os.path.exists(os.path.join(root, path)):
                    problems.append(f"{shown}:{number}: '{path}' names no file or folder")
            for command in commands(code):
                checked += 1
                problem = check_command(root, command, makefile, trees)
                if problem:
                    problems.append(f"{shown}:{number}: {problem}")
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        check_layout(root, "README.md", f.read().split("\n"), problems)
    for problem in problems:
        print(f"check_doc_paths: {problem}")
    if problems:
        print(f"check_doc_paths: {len(problems)} problems in the pages")
        return 1
    print(f"check_doc_paths: {len(pages(root))} pages, {checked} links, paths and commands, and the README's layout: all exist and run as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
