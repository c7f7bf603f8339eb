#!/usr/bin/env python3
"""Checks that the Markdown pages name only what exists: every relative link and picture (and the
heading its #anchor names), every path written in code (`tools/setup.sh`, from the source root;
build/, node_modules/ and paths outside the tree are not checked), and the README's layout, whose tree must name
each folder that exists and only those.
Reads: every *.md file under the source root (build folders, hidden and ignored folders left out)
and the folders themselves. Writes: one line per problem, naming the page and its line, and a
closing line; exits 1 when there is a problem.
Usage: tools/check_doc_paths.py [SOURCE_ROOT]"""
import os
import re
import sys

SKIPPED_FOLDERS = {"build", "node_modules", "__pycache__"}
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
CODE_SPAN = re.compile(r"`([^`]+)`")
# A path as the pages write one: words of letters, digits, dots, dashes and underscores, with at
# least one slash, starting with a letter or digit.
PATH = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_.-]*(/[A-Za-z0-9_.-]+)*/?$")
TREE_LINE = re.compile(r"^( {4,})([A-Za-z0-9_.-]+)/(\s|$)")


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


def code_paths(line, in_code_block):
    """The paths a line writes in code: its code spans, or its words inside a code block."""
    words = line.split() if in_code_block else CODE_SPAN.findall(line)
    for word in words:
        word = word.strip().rstrip(".,;:)")
        if "/" in word and PATH.match(word) and word.split("/")[0] not in SKIPPED_FOLDERS | {".", ".."}:
            yield word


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
    for page in pages(root):
        shown = os.path.relpath(page, root)
        with open(page, encoding="utf-8") as f:
            lines = f.read().split("\n")
        in_fence = False
        in_layout = False
        for number, line in enumerate(lines, 1):
            if line.startswith("## "):
                in_layout = shown == "README.md" and line.rstrip() == "## Layout"
            if line.lstrip().startswith("```"):
                in_fence = not in_fence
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
            if in_layout and in_code_block:
                continue
            for path in code_paths(line, in_code_block):
                checked += 1
                if not os.path.exists(os.path.join(root, path)):
                    problems.append(f"{shown}:{number}: '{path}' names no file or folder")
    with open(os.path.join(root, "README.md"), encoding="utf-8") as f:
        check_layout(root, "README.md", f.read().split("\n"), problems)
    for problem in problems:
        print(f"check_doc_paths: {problem}")
    if problems:
        print(f"check_doc_paths: {len(problems)} problems in the pages")
        return 1
    print(f"check_doc_paths: {len(pages(root))} pages, {checked} links and paths, and the README's layout: all exist")
    return 0


if __name__ == "__main__":
    sys.exit(main())
