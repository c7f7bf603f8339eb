#!/usr/bin/env python3
"""Builds the release package a pilot installs from: quorin-<version>.zip holding quorin.gau,
README.TXT (tools/dist/README.TXT with the version filled in), AIRPORTS.TXT (the list of the
gauge's airports, database/AIRPORTS.TXT), LICENSE.TXT and DATA-NOTICE.TXT (DATA-NOTICE.md as
plain text), every text with Windows line ends. The zip is reproducible: fixed entry order,
timestamps and attributes, so the same commit gives the same bytes.
Reads: the gauge given, README.TXT beside this script, database/AIRPORTS.TXT, LICENSE and
DATA-NOTICE.md at the root.
Writes: the zip given.
Usage: make_dist.py --version V --gauge build/quorin.gau --root . --out build/dist/quorin-V.zip"""
import argparse
import os
import re
import textwrap
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)  # the earliest a zip entry can say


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


def entries(version, gauge, root):
    here = os.path.dirname(os.path.abspath(__file__))
    read = lambda path: open(path, encoding="utf-8").read()
    return [
        ("quorin.gau", open(gauge, "rb").read()),
        ("README.TXT", windows_text(read(os.path.join(here, "README.TXT")).replace("@VERSION@", version))),
        ("AIRPORTS.TXT", windows_text(read(os.path.join(root, "database", "AIRPORTS.TXT")))),
        ("LICENSE.TXT", windows_text(read(os.path.join(root, "LICENSE")))),
        ("DATA-NOTICE.TXT", windows_text(plain_text(read(os.path.join(root, "DATA-NOTICE.md"))))),
    ]


def write_zip(out, files):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with zipfile.ZipFile(out, "w") as archive:
        for name, data in files:
            entry = zipfile.ZipInfo(name, FIXED_TIME)
            entry.create_system = 0  # MS-DOS, whatever system builds it
            entry.external_attr = 0
            entry.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(entry, data, compresslevel=9)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--gauge", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    write_zip(args.out, entries(args.version, args.gauge, args.root))
    print(f"dist: {args.out}")


if __name__ == "__main__":
    main()
