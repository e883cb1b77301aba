#!/usr/bin/env python3
"""Fails when the documents have drifted from each other or from the program.

Links: every relative link and image in README.md, CONTRIBUTING.md and docs/*.md names a file
that exists, and every #anchor a heading of the page it points into (headings made into anchors
as GitHub makes them).

The command line: every option `sorvanta --help` lists is named in docs/command-line.md and has
an entry in the manual page data/sorvanta.1; and the report's keys the document's table lists
are the keys of the manual page's REPORT section, both ways. The program is the source of the
options, as it is what a user runs; for the keys, neither page is the source, so neither may name
a key the other lacks.

Usage: check-docs.py [ROOT [SORVANTA]]   (ROOT: the source tree, by default the one this script is
in; SORVANTA: the built program, without which the options are not checked)
"""
import os
import re
import subprocess
import sys

PAGES_ROOT = ("README.md", "CONTRIBUTING.md")
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")


def pages(root):
    """The documents under root, relative to it."""
    found = [p for p in PAGES_ROOT if os.path.isfile(os.path.join(root, p))]
    docs = os.path.join(root, "docs")
    if os.path.isdir(docs):
        found += sorted(os.path.join("docs", p) for p in os.listdir(docs) if p.endswith(".md"))
    return found


def outside_code(text):
    """The lines of a Markdown text that are not inside a fenced block."""
    fenced = False
    for line in text.splitlines():
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield line


def anchors(text):
    """The anchors of a page's headings, as GitHub makes them: lower case, the punctuation but
    hyphens and underscores dropped, each space a hyphen, a repeated one numbered."""
    seen = {}
    result = set()
    for line in outside_code(text):
        match = HEADING.match(line)
        if not match:
            continue
        title = re.sub(r"[`*_]{1,2}(?=\S)|(?<=\S)[`*_]{1,2}", "", match.group(2))
        slug = re.sub(r"[^\w\- ]", "", title.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def link_faults(root):
    faults = []
    texts = {}

    def text_of(path):
        if path not in texts:
            with open(os.path.join(root, path), encoding="utf-8") as f:
                texts[path] = f.read()
        return texts[path]

    for page in pages(root):
        for line in outside_code(text_of(page)):
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target):
                    continue  # an address on the web or a mail address
                path, _, anchor = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
                if not os.path.exists(os.path.join(root, linked)):
                    faults.append(f"{page}: the link {target} names no file")
                    continue
                if anchor and linked.endswith(".md") and anchor not in anchors(text_of(linked)):
                    faults.append(f"{page}: the link {target} names no heading of {linked}")
    return faults


def help_options(program):
    """The long options `sorvanta --help` lists, as the package check reads them."""
    listed = subprocess.run([program, "--help"], check=True, capture_output=True, text=True,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    return [m.group(1) for m in re.finditer(r"^ +(?:-[a-z], )?(--[a-z-]+)", listed, re.MULTILINE)]


def manual_text(root):
    with open(os.path.join(root, "data", "sorvanta.1"), encoding="utf-8") as f:
        return f.read().replace("\\-", "-")


def manual_section(manual, name):
    """The lines of the manual page's section NAME, up to the next section."""
    match = re.search(r'^\.SH "?' + re.escape(name) + r'"?\n(.*?)(?=^\.SH |\Z)', manual,
                      re.MULTILINE | re.DOTALL)
    return match.group(1) if match else ""


def key_table(document):
    """The table under the heading "The report's keys": its keys (the first column), and every
    name the rows give in backticks, the keys of whatIf and breakEven among them."""
    section = re.search(r"^## The report's keys\n(.*?)(?=^## |\Z)", document, re.MULTILINE | re.DOTALL)
    rows = re.findall(r"^\|.*\|$", section.group(1), re.MULTILINE) if section else []
    keys = set(re.findall(r"^\| `([A-Za-z]+)` \|", "\n".join(rows), re.MULTILINE))
    names = set(re.findall(r"`([A-Za-z]+)`", "\n".join(rows)))
    return keys, names


def manual_keys(manual):
    """The keys of the REPORT section: each entry's tag (.TP, then .B key)."""
    return set(re.findall(r"^\.TP\n\.B ([A-Za-z]+)$", manual_section(manual, "REPORT"), re.MULTILINE))


def command_line_faults(root, program):
    faults = []
    with open(os.path.join(root, "docs", "command-line.md"), encoding="utf-8") as f:
        document = f.read()
    manual = manual_text(root)
    if program:
        for option in help_options(program):
            if not re.search(r"(?<![\w-])" + re.escape(option) + r"(?![\w-])", document):
                faults.append(f"docs/command-line.md does not name {option}")
            if not re.search(r'^\.B[IR]* (-[a-z] ", " )?' + re.escape(option) + r"( |$)", manual,
                             re.MULTILINE):
                faults.append(f"data/sorvanta.1 has no entry for {option}")
    (written, named), entered = key_table(document), manual_keys(manual)
    if not written:
        faults.append("docs/command-line.md has no table of the report's keys")
    report = manual_section(manual, "REPORT")
    for name in sorted(named - written):
        if not re.search(r"^\.B[IR]* (.* )?" + name + r"( |$)", report, re.MULTILINE):
            faults.append(f"data/sorvanta.1's REPORT section does not name {name}")
    for key in sorted(written - entered):
        faults.append(f"data/sorvanta.1's REPORT section lacks the key {key}")
    for key in sorted(entered - written):
        faults.append(f"docs/command-line.md's table of the report's keys lacks {key}")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    program = argv[2] if len(argv) > 2 else None
    faults = link_faults(root) + command_line_faults(root, program)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
