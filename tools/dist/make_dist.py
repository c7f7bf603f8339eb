#!/usr/bin/env python3
"""Builds the release package a pilot installs from: quorin-<version>.zip holding quorin.gau;
README.TXT (tools/dist/README.TXT with the version and its date filled in); LICENSE.TXT (LICENSE);
NOTICE.TXT (DATA-NOTICE.md as plain text, up to its part about the source repository);
AIRPORTS.CSV (the airport database, database/AIRPORTS.CSV); and the pilot's airport list made
from it (airport_list.py): AIRPORTS.TXT and a file a region in the folder AIRPORTS. Every name is
8.3, every text has Windows line ends. The zip is reproducible: fixed entry order and
attributes (0644, folders 0755) and every entry dated with the commit's time (UTC), or
SOURCE_DATE_EPOCH's where it is set, so the same commit gives the same bytes.
Reads: the gauge given, README.TXT and airport_list.py beside this script, database/AIRPORTS.CSV,
tools/airports/package.json (the source's attribution), LICENSE and DATA-NOTICE.md at the root;
the root's last commit time through git.
Writes: the zip given.
Usage: make_dist.py [--version V] --gauge build/quorin.gau --root . --out build/dist/quorin-V.zip"""
import argparse
import datetime
import os
import re
import subprocess
import sys
import textwrap
import zipfile

import airport_list

# The repository's names of the texts the package carries under names of its own.
PACKAGE_NAMES = {"DATA-NOTICE.md": "NOTICE.TXT", "`LICENSE`": "LICENSE.TXT"}
NOTICE_END = "<!-- The package's NOTICE.TXT is this notice up to here"
FILE_MODE, FOLDER_MODE = 0o100644, 0o040755   # read by all, written by the owner
DOS_FOLDER = 0x10


def commit_time(root):
    """The package's date: SOURCE_DATE_EPOCH where it is set, else the time of root's last commit,
    as a UTC datetime."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if not epoch:
        run = subprocess.run(["git", "-C", root, "log", "-1", "--format=%ct"], capture_output=True, text=True)
        epoch = run.stdout.strip()
        if run.returncode != 0 or not epoch:
            sys.exit(f"make_dist: {root} has no commit to date the package by; set SOURCE_DATE_EPOCH")
    return datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc)


def entry_time(when):
    """when as a zip entry's time, which counts seconds in twos."""
    return (when.year, when.month, when.day, when.hour, when.minute, when.second - when.second % 2)


MONTHS = ("January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December")   # in English whatever the machine's locale


def long_date(when):
    return f"{when.day} {MONTHS[when.month - 1]} {when.year}"


def windows_text(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("ascii")


TEXT_WIDTH = 77  # the longest line of a text in the package: an 80-column screen with room


def wrap(text, first, rest):
    """Words of text in lines of at most TEXT_WIDTH characters, the first line led by first and
    the others by rest; a word longer than a line (an address) stands alone, never broken."""
    return textwrap.wrap(text, TEXT_WIDTH, initial_indent=first, subsequent_indent=rest,
                         break_long_words=False, break_on_hyphens=False) or [first]


def code_line(line):
    """A code line indented by four; a trailing comment that makes it too long goes above it."""
    code, hash_, comment = line.partition("  # ")
    if len("    " + line) <= TEXT_WIDTH or not hash_:
        return ["    " + line]
    return wrap(comment, "    # ", "    # ") + ["    " + code.rstrip()]


def plain_text(markdown):
    """Markdown as a pilot's text viewer shows it best: headings in capitals, links as
    "text (address)", no emphasis or code marks, code blocks indented, paragraphs and list
    items filled to TEXT_WIDTH columns."""
    lines, in_code, paragraph = [], False, []

    def flush():
        if paragraph:
            text = " ".join(paragraph)
            bullet = text.startswith("- ")
            lines.extend(wrap(text[2:] if bullet else text, "- " if bullet else "", "  " if bullet else ""))
            paragraph.clear()

    for line in markdown.splitlines():
        if line.startswith("```"):
            flush()
            in_code = not in_code
            continue
        if in_code:
            lines.extend(code_line(line))
            continue
        heading = re.match(r"#+\s+(.*)", line)
        if heading:
            line = heading.group(1).upper()
        line = re.sub(r"\[([^\]]*)\]\(([^)]*)\)", r"\1 (\2)", line)
        line = re.sub(r"\*\*(.*?)\*\*", r"\1", line)
        line = line.replace("`", "")
        if heading or not line.strip():
            flush()
            lines.append(line)
        elif line.startswith("- "):
            flush()
            paragraph.append(line)
        else:
            paragraph.append(line.strip())
    flush()
    return "\n".join(lines) + "\n"


def underlined(text):
    """text with its title's rule as long as the title filled in."""
    title, rule, rest = text.split("\n", 2)
    return "\n".join([title, "=" * len(title) if set(rule) == {"="} else rule, rest])


def package_names(text):
    """A repository text with the package's names for its files."""
    for repository_name, package_name in PACKAGE_NAMES.items():
        text = text.replace(repository_name, package_name)
    return text


def entries(version, gauge, root, when):
    """[(name in the zip, bytes)], a folder as its name with a slash and no bytes."""
    here = os.path.dirname(os.path.abspath(__file__))
    read = lambda *path: open(os.path.join(*path), encoding="utf-8").read()
    readme = underlined(read(here, "README.TXT").replace("@VERSION@", version).replace("@DATE@", long_date(when)))
    notice = read(root, "DATA-NOTICE.md").split(NOTICE_END)[0]
    database = read(root, "database", "AIRPORTS.CSV")
    lists = airport_list.render(database, read(root, "tools", "airports", "package.json"))
    return ([("quorin.gau", open(gauge, "rb").read()),
             ("README.TXT", windows_text(readme)),
             ("LICENSE.TXT", windows_text(package_names(read(root, "LICENSE")))),
             ("NOTICE.TXT", windows_text(plain_text(package_names(notice)))),
             ("AIRPORTS.CSV", windows_text(database)),
             (lists[0][0], windows_text(lists[0][1])),
             (airport_list.FOLDER + "/", None)] +
            [(name, windows_text(text)) for name, text in lists[1:]])


def write_zip(out, files, when):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in files:
            entry = zipfile.ZipInfo(name, entry_time(when))
            entry.create_system = 3  # Unix, so that the modes are read; the low byte is MS-DOS's
            if data is None:
                entry.external_attr = FOLDER_MODE << 16 | DOS_FOLDER
                archive.writestr(entry, b"")
            else:
                entry.external_attr = FILE_MODE << 16
                entry.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(entry, data, compresslevel=9)


def project_version(root):
    """The version CMakeLists.txt gives the project, where it is said once."""
    with open(os.path.join(root, "CMakeLists.txt")) as file:
        found = re.search(r"^project\(quorin VERSION (\S+)", file.read(), re.MULTILINE)
    if not found:
        sys.exit(f"make_dist: {root}/CMakeLists.txt gives no project version")
    return found[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", help="the version CMakeLists.txt gives, unless given")
    parser.add_argument("--gauge", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    args.version = args.version or project_version(args.root)
    when = commit_time(args.root)
    write_zip(args.out, entries(args.version, args.gauge, args.root, when), when)
    print(f"dist: {args.out}")


if __name__ == "__main__":
    main()
