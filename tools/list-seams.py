#!/usr/bin/env python3
"""Lists the seam interfaces (I... classes with virtual members outside
platform/, engine/ and tests/), every member that is not pure virtual and
every seam whose name does not end in `Services`.

A seam member with a body is a default an implementation can silently miss,
and one suffix lets a reader tell a seam from the rest; both counts printed
last should stay 0.  Usage: tools/list-seams.py [-v]"""
import pathlib, re, sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SKIP = {"platform", "engine", "tests", "build", "bench", "fuzz", "tools", "docs", "cmake"}
CLASS = re.compile(r"^\s*class\s+(I[A-Z]\w*)\b[^;]*$")
VIRTUAL = re.compile(r"^\s*virtual\s+(?!~)")


def members(lines, start):
    """Yields (line number, declaration text) for each virtual member of the
    class whose head is at lines[start], joining declarations over lines."""
    depth, i, seen_open = 0, start, False
    while i < len(lines):
        line = lines[i]
        if VIRTUAL.match(line) and depth == 1:
            text, j = line.strip(), i
            while not re.search(r"(;|\})\s*(//.*)?$", text) and j + 1 < len(lines):
                j += 1
                text += " " + lines[j].strip()
            yield i + 1, text
        depth += line.count("{") - line.count("}")
        seen_open = seen_open or "{" in line
        if seen_open and depth <= 0:
            return
        i += 1


def main():
    verbose = "-v" in sys.argv
    seams, defaults, inlines, misnamed = 0, 0, 0, 0
    for path in sorted(ROOT.rglob("*.h")):
        rel = path.relative_to(ROOT)
        if rel.parts[0] in SKIP:
            continue
        lines = path.read_text(errors="replace").splitlines()
        for n, line in enumerate(lines):
            m = CLASS.match(line)
            if not m:
                continue
            found = list(members(lines, n))
            if not found:
                continue
            seams += 1
            loose = [(ln, t) for ln, t in found if not re.search(r"=\s*0\s*;", t)]
            inline = [t for _, t in loose if "{" in t]
            defaults += len(loose)
            inlines += len(inline)
            named = m.group(1).endswith("Services")
            misnamed += not named
            print(f"{rel}:{n + 1}: {m.group(1)} ({len(found)} members, {len(loose)} not pure,"
                  f" {len(inline)} with inline bodies){'' if named else ', not named ...Services'}")
            if verbose:
                for ln, t in loose:
                    print(f"    {rel}:{ln}: {t}")
    print(f"seams: {seams}, members not pure virtual: {defaults} ({inlines} with inline bodies),"
          f" not named ...Services: {misnamed}")
    return 0 if defaults == 0 and misnamed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
