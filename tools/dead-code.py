#!/usr/bin/env python3
"""Lists functions of the program and the engine that nothing calls.

A function is a candidate when its symbol is defined in a product object of
the build and no relocation of any object (product, tests, benchmarks) names
it, and its name occurs at most twice in the sources (its declaration and its
definition): a call from a test, a benchmark, a fuzz target or a tool, or a
second overload, counts as a use. Part of the house's hygiene: each candidate
is deleted, or kept with a one-line comment saying why, written directly above
its declaration as

    // Kept though nothing calls it: <the reason>

which takes it off the list. Fails while any candidate is neither.

  tools/dead-code.py [--kept] [BUILD_DIR]   (default build/asan, built with tests;
                                             --kept lists the kept ones with their reasons)
"""

import collections
import os
import re
import subprocess
import sys

MARKER = "// Kept though nothing calls it:"

top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
arguments = [a for a in sys.argv[1:] if a != "--kept"]
show_kept = "--kept" in sys.argv[1:]
build = os.path.abspath(arguments[0] if arguments else os.path.join(top, "build", "asan"))
PRODUCT = ("VistrelRaster.dir", "VistrelObjects.dir", "VistrelMiddle.dir", "VistrelDocument.dir", "VistrelView.dir",
           "VistrelApp.dir", "TorvaneDll_U.dir", "Vistrel.dir", "VistrelPlatform.dir")


def objects():
    for folder, _, files in os.walk(build):
        for name in files:
            if name.endswith(".o"):
                yield os.path.join(folder, name)


def run(command, paths):
    out = []
    for i in range(0, len(paths), 200):
        out.append(subprocess.run(command + paths[i:i + 200], capture_output=True, text=True).stdout)
    return "\n".join(out)


every = list(objects())
product = [path for path in every if any(part in path for part in PRODUCT)]
defined = {line.split()[2] for line in run(["nm", "--defined-only"], product).splitlines()
           if len(line.split()) == 3 and line.split()[1] in "TW"}
referenced = set()
for line in run(["objdump", "-r"], every).splitlines():
    fields = line.split()
    if len(fields) >= 3 and fields[1].startswith("R_X86_64"):
        referenced.add(re.sub(r"[-+]0x[0-9a-f]+$", "", fields[2]))
defined = sorted(defined)
readable = dict(zip(defined, subprocess.run(["c++filt"], input="\n".join(defined), capture_output=True,
                                            text=True).stdout.splitlines()))
# One source function may be several symbols (a constructor's complete and base
# forms): it is used when any of them is.
used = {readable[symbol] for symbol in defined if symbol in referenced}
demangled = sorted({name for name in readable.values() if name not in used})

sources = subprocess.run(["git", "ls-files", "*.cpp", "*.h", "*.py", "*.sh"], cwd=top, capture_output=True,
                         text=True).stdout.split()
tokens = collections.Counter()
kept = {}
for path in sources:
    with open(os.path.join(top, path), errors="replace") as source:
        text = source.read()
    tokens.update(re.findall(r"\b[A-Za-z_]\w*\b", text))
    for reason, declared in re.findall(r"^\s*" + re.escape(MARKER) + r"\s*(.*)\n\s*([^\n(]*)\(", text, re.M):
        if declared.split():
            kept[declared.split()[-1].split("::")[-1]] = reason

dead = set()
for name in demangled:
    if name.startswith(("_", "std::", "typeinfo", "vtable", "guard variable")) or "thunk" in name or "[clone" in name:
        continue
    parts = re.sub(r"<[^()]*>", "", re.sub(r"\(.*", "", name)).split("::")
    bare = parts[-1]
    if bare.startswith(("~", "operator")) or not re.fullmatch(r"[A-Za-z_]\w*", bare):
        continue
    # Members of a library's classes (Qt's, the script engine's) are its own.
    if parts[0] == "AngelScript" or parts[0].startswith("Q"):
        continue
    if any(tokens[part] == 0 for part in parts[:-1]):
        continue
    if tokens[bare] <= 2:
        dead.add(re.sub(r"\(.*", "", name))
on_purpose = {name for name in dead if name.split("::")[-1] in kept}
for name in sorted(dead - on_purpose):
    print(name)
if show_kept:
    for name in sorted(on_purpose):
        print(f"{name}: kept: {kept[name.split('::')[-1]]}")
print(f"{len(dead - on_purpose)} functions that nothing calls; {len(on_purpose)} kept on purpose", file=sys.stderr)
sys.exit(1 if dead - on_purpose else 0)
