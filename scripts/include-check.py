#!/usr/bin/env python3
"""Fails on any include cycle among the project's own sources, and on an include that breaks the
project's two rules for includes (below).

A unit is a header and its source file of the same name in the same folder (ui/uMain.h and
ui/uMain.cpp); a unit uses another when one of its files includes one of the other's. No two
units may use each other, directly or round a longer loop, and no two folders may either: a
folder uses another when one of its units uses one of the other's. Includes that name no file of
the project (Qt, the standard library, files the build generates) are left out.

Two rules more: every include of a project file names it by its path from the project root
("core/walk/CombinationWalk.h", not "CombinationWalk.h" nor "../walk/CombinationWalk.h"); and the
headers of a folder that is the inside of a room (INSIDE) are included only from the folders
INSIDE lets in.

Usage: include-check.py [ROOT]   (ROOT: the source tree, by default the one this script is in)
"""
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)
SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# The inside of the fast total, its exact arithmetic: for the core's own units, its tests,
# benchmarks and fuzz targets, not for the rooms that use the core.
INSIDE = {"core/fasttotal/": ("core/", "tests/core/", "bench/", "fuzz/")}


def source_files(root):
    """The sources under root, relative to it: git's tracked files when root is a work tree,
    otherwise every source below it but the build folder."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z"], check=True,
                                capture_output=True, text=True).stdout.split("\0")
    except (OSError, subprocess.CalledProcessError):
        listed = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if d not in ("build", ".git")]
            listed += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    return sorted(f for f in listed if f.endswith(SUFFIXES) and os.path.isfile(os.path.join(root, f)))


def unit_of(path):
    return os.path.splitext(path)[0]


def resolve(name, including, files, by_name):
    """The project file an include names: beside the including file first, then by its path
    from the root, then by its file name when one file alone has it (so that an include spelt
    otherwise than from the root is still followed, and reported)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if beside in files:
        return beside
    if name in files:
        return name
    candidates = by_name.get(os.path.basename(name), [])
    matching = [c for c in candidates if c.endswith("/" + name) or c == name]
    if len(matching) == 1:
        return matching[0]
    if len(matching) > 1:
        sys.exit(f"include-check: {including} includes \"{name}\", which may be any of "
                 f"{', '.join(matching)}")
    return None


def unit_graph(root, faults):
    files = source_files(root)
    file_set = set(files)
    by_name = {}
    for f in files:
        by_name.setdefault(os.path.basename(f), []).append(f)
    graph = {unit_of(f): {} for f in files}
    for f in files:
        with open(os.path.join(root, f), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for name in INCLUDE.findall(text):
            target = resolve(name, f, file_set, by_name)
            if target is not None and target != name:
                faults.append(f"include-check: {f} includes \"{name}\": name it from the root, \"{target}\"")
            for inside, allowed in INSIDE.items():
                if target is not None and target.startswith(inside) and not f.startswith(allowed):
                    faults.append(f"include-check: {f} includes {target}, inside the core: only "
                                  f"{', '.join(allowed)} include {inside}")
            if target is not None and unit_of(target) != unit_of(f):
                # Each edge remembers one include that makes it, to name in a message.
                graph[unit_of(f)].setdefault(unit_of(target), f"{f} includes {target}")
    return graph


def cycles(graph):
    """The strongly connected components of more than one node (Tarjan), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        # Iterative, so that no depth of includes meets Python's recursion limit.
        work = [(node, iter(sorted(graph[node])))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, successors = work[-1]
            advanced = False
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = counter[0]
                    counter[0] += 1
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph[successor]))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[current] = min(low[current], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                if len(component) > 1:
                    found.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def folder_graph(units):
    folders = {}
    for unit, uses in units.items():
        here = os.path.dirname(unit)
        folders.setdefault(here, {})
        for used, why in uses.items():
            there = os.path.dirname(used)
            folders.setdefault(there, {})
            if there != here:
                folders[here].setdefault(there, why)
    return folders


def report(kind, graph, component):
    members = set(component)
    lines = [f"include-check: an include cycle among the {kind} {', '.join(component)}:"]
    for node in component:
        for used, why in sorted(graph[node].items()):
            if used in members:
                lines.append(f"  {why}")
    return "\n".join(lines)


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    units = unit_graph(root, problems)
    folders = folder_graph(units)
    problems += [report("units", units, c) for c in cycles(units)]
    problems += [report("folders", folders, c) for c in cycles(folders)]
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    print(f"include-check: no include cycle among {len(units)} units in {len(folders)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
