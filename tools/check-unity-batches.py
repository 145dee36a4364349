#!/usr/bin/env python3
"""Fails when sources compiled in one batch (a unity build) could change
each other's meaning without a compiler error.

A batch is one translation unit: what a source declares at file scope or in
its unnamed namespace, and every macro it leaves defined, reaches the sources
after it. Most clashes then fail to compile, but some compile and silently
change which entity a name means:

  - a name that two sources of the batch declare file-locally (a helper
    function of another signature is one more overload, and may be the
    better match; a using-declaration joins them);
  - a file-local name of one source that another source of the batch reaches
    through `using namespace N;`: the unnamed namespace is looked in before
    the names the directive brings, so the one source's helper hides N's for
    the other (a test then reads a record its fixture never writes);
  - a macro a source defines and does not undefine.

Same declarations (a namespace alias or using-declaration of the same entity)
are allowed. Run on one program's objects (the build runs it before each
test program links):

  check-unity-batches.py SOURCE_ROOT OBJECT...
"""

import os
import re
import sys

TOKEN = re.compile(
    r"""(?P<raw>R"(?P<delim>[^(\s]*)\((?:.|\n)*?\)(?P=delim)")"""
    r"""|(?P<str>(?:u8|[uUL])?"(?:\\.|[^"\\\n])*")"""
    r"""|(?P<chr>(?:u8|[uUL])?'(?:\\.|[^'\\\n])*')"""
    r"""|(?P<id>[A-Za-z_]\w*)"""
    r"""|(?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)"""
    r"""|(?P<punct>::|->|\S)"""
)
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)", re.M)
UNDEF = re.compile(r"^\s*#\s*undef\s+(\w+)", re.M)
MACRO_CALL = re.compile(r"^[A-Z_][A-Z0-9_]*$")


def strip_preprocessor(text):
    """The text without comments and preprocessor lines (continued lines too)."""
    text = COMMENT.sub(lambda m: "\n" * m.group(0).count("\n") or " ", text)
    out, skipping = [], False
    for line in text.split("\n"):
        if skipping or line.lstrip().startswith("#"):
            skipping = line.rstrip().endswith("\\")
            continue
        out.append(line)
    return "\n".join(out)


def tokens(text):
    result = []
    for m in TOKEN.finditer(strip_preprocessor(text)):
        kind = m.lastgroup
        if kind in ("raw", "str", "chr", "num"):
            result.append("<lit>")
        else:
            result.append(m.group(m.lastgroup))
    return result


def skip_template_head(stmt):
    while stmt and stmt[0] == "template" and len(stmt) > 1 and stmt[1] == "<":
        depth, i = 0, 1
        while i < len(stmt):
            depth += {"<": 1, ">": -1}.get(stmt[i], 0)
            i += 1
            if depth == 0:
                break
        stmt = stmt[i:]
    return stmt


def analyse(stmt, has_body):
    """What one namespace-scope statement declares: (kind, name, text) or a
    directive ("directive", namespace, text); None when it declares nothing
    that could clash."""
    stmt = skip_template_head(stmt)
    while stmt and stmt[0] in ("inline", "static", "constexpr", "const", "[["):
        if stmt[0] == "[[":
            break
        stmt = stmt[1:]
    if not stmt:
        return None
    text = " ".join(stmt)
    head = stmt[0]
    if head == "using":
        if len(stmt) > 1 and stmt[1] == "namespace":
            return ("directive", "".join(stmt[2:]), text)
        if len(stmt) > 2 and stmt[2] == "=":
            return ("alias", stmt[1], text)
        names = [t for t in stmt[1:] if re.match(r"\w+$", t)]
        return ("using", names[-1], text) if names else None
    if head == "namespace" and len(stmt) > 2 and stmt[2] == "=":
        return ("alias", stmt[1], text)
    if head in ("extern", "friend", "static_assert", "typedef", "namespace"):
        if head == "typedef":
            names = [t for t in stmt if re.match(r"\w+$", t)]
            return ("alias", names[-1], text)
        return None
    if head in ("class", "struct", "union", "enum"):
        rest = stmt[1:]
        if rest and rest[0] in ("class", "struct"):
            rest = rest[1:]
        if rest and re.match(r"\w+$", rest[0]) and (has_body or len(rest) > 1 and rest[1] != ";"):
            # A class defined here (a bare `class X;` only names one defined elsewhere).
            if has_body or rest[1:2] in (["{"], [":"]):
                return ("type", rest[0], text)
        if not has_body:
            return None
    if MACRO_CALL.match(head) and len(stmt) > 1 and stmt[1] == "(":
        return None
    # A function or variable: the name before the first '(' '=' '[' or '{'
    # outside template arguments.
    depth = 0
    for i, t in enumerate(stmt):
        if t == "<":
            depth += 1
        elif t == ">" and depth:
            depth -= 1
        elif depth == 0 and t in ("(", "=", "[", "{"):
            if i == 0 or not re.match(r"\w+$", stmt[i - 1]):
                return None
            if i >= 2 and stmt[i - 2] in ("::", "operator", "~"):
                return None  # defines a member or an operator declared elsewhere
            if t == "(" and not has_body and not _is_variable(stmt, i):
                return None  # a prototype of a function defined elsewhere
            return ("name", stmt[i - 1], text)
    names = [t for t in stmt if re.match(r"[A-Za-z_]\w*$", t)]
    if len(names) >= 2 and stmt[-1] != ")":
        return ("name", names[-1], text)
    return None


def _is_variable(stmt, paren):
    # `Type name(args);` defines a variable when an argument is a literal or an
    # expression; a prototype's parentheses hold types.
    inside = stmt[paren + 1:]
    return "<lit>" in inside


class Unit:
    """One file's namespace-scope declarations, by the namespace they are in."""

    def __init__(self, text):
        self.declared = {}  # namespace path -> [(kind, name, text)]
        self.directives = []  # namespaces named by `using namespace`
        toks = tokens(text)
        stack = [("ns", "")]
        stmt = []
        done = False  # the statement's head was analysed at its body
        i = 0
        while i < len(toks):
            t = toks[i]
            kind, path = stack[-1]
            if kind != "ns":
                if t == "{":
                    stack.append(("block", path))
                elif t == "}":
                    closed = stack.pop()
                    if stack[-1][0] == "ns":
                        # A function's body ends its definition; a class's
                        # or an initializer's goes on to the semicolon.
                        stmt, done = (["<body>"], True) if closed[0] == "continued" else ([], False)
                i += 1
                continue
            if not stmt and t == "namespace":
                j = i + 1
                parts = []
                while j < len(toks) and (re.match(r"\w+$", toks[j]) or toks[j] == "::"):
                    if toks[j] != "::" and toks[j] != "inline":
                        parts.append(toks[j])
                    j += 1
                if j < len(toks) and toks[j] == "{":
                    sub = "::".join(parts) if parts else "<unnamed>"
                    stack.append(("ns", path + "::" + sub if path else sub))
                    i = j + 1
                    continue
            if not stmt and t == "extern" and i + 2 < len(toks) and toks[i + 1] == "<lit>" and toks[i + 2] == "{":
                stack.append(("ns", path))
                i += 3
                continue
            if t == "{":
                if not done:
                    self._record(path, analyse(stmt, True))
                head = skip_template_head(stmt)
                continued = done or "=" in stmt or bool(head) and head[0] in ("class", "struct", "union", "enum")
                stack.append(("continued" if continued else "block", path))
                done = True
            elif t == "}":
                stack.pop()
                stmt, done = [], False
            elif t == ";":
                if not done:
                    self._record(path, analyse(stmt, False))
                stmt, done = [], False
            else:
                stmt.append(t)
            i += 1

    def _record(self, path, found):
        if not found:
            return
        if found[0] == "directive":
            self.directives.append(found[1].lstrip(":"))
        else:
            self.declared.setdefault(path, []).append(found)

    def file_local(self):
        """Names declared at file scope or in the unnamed namespace."""
        names = []
        for path, found in self.declared.items():
            if path in ("", "<unnamed>"):
                names.extend(found)
        return names


class Tree:
    def __init__(self, root):
        self.root = root
        self.units = {}
        self.includes = {}

    def unit(self, path):
        if path not in self.units:
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            self.units[path] = Unit(text)
            self.includes[path] = [self._resolve(path, name) for name in INCLUDE.findall(text)]
        return self.units[path]

    def _resolve(self, source, name):
        for base in (os.path.dirname(source), self.root, os.path.join(self.root, "tests")):
            candidate = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(candidate):
                return candidate
        return None

    def headers(self, source):
        """The project's headers a source reads, directly or through others."""
        seen, todo = set(), [source]
        while todo:
            path = todo.pop()
            self.unit(path)
            for header in self.includes[path]:
                if header and header not in seen:
                    seen.add(header)
                    todo.append(header)
        return seen


def macros_left_defined(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = COMMENT.sub(" ", f.read())
    return sorted(set(DEFINE.findall(text)) - set(UNDEF.findall(text)))


def target(kind, text):
    """The entity a using-declaration names, spelled in full; None otherwise."""
    if kind != "using":
        return None
    return text.replace(" ", "")[len("using"):].lstrip(":").rstrip(";")


def check_batch(tree, sources):
    problems = []
    short = {s: os.path.relpath(s, tree.root) for s in sources}
    local = {s: tree.unit(s).file_local() for s in sources}

    # Names of each namespace that a source of the batch opens with a directive.
    opened = {}
    for s in sources:
        for namespace in tree.unit(s).directives:
            opened.setdefault(namespace, []).append(s)
    # What each namespace-scope name of the batch's headers is: a
    # using-declaration stands for the entity it names.
    entities = {}
    headers = set()
    for s in sources:
        headers |= tree.headers(s)
    for header in headers:
        for path, found in tree.unit(header).declared.items():
            for kind, name, text in found:
                entities.setdefault(f"{path}::{name}", target(kind, text))

    def entity(kind, text, spelled):
        name = target(kind, text) or spelled
        for _ in range(8):
            if not entities.get(name):
                break
            name = entities[name]
        return name

    reached = {}
    for header in headers:
        for path, found in tree.unit(header).declared.items():
            if path in opened:
                for kind, name, text in found:
                    reached.setdefault(name, {})[path] = entity(kind, text, f"{path}::{name}")

    first = {}
    for s in sources:
        for kind, name, text in local[s]:
            if name in first and first[name][0] != s:
                other, other_kind, other_text = first[name]
                same = kind == other_kind and (
                    kind == "alias" and text == other_text
                    or kind == "using" and entity(kind, text, None) == entity(kind, other_text, None))
                if not same:
                    problems.append(f"{short[s]} and {short[other]} both name '{name}' at file scope")
            else:
                first.setdefault(name, (s, kind, text))
            for namespace, meant in sorted(reached.get(name, {}).items()):
                users = [u for u in opened[namespace] if u != s]
                if users and entity(kind, text, None) != meant:
                    problems.append(f"{short[s]} names '{name}' at file scope, which hides or overloads "
                                    f"{namespace}::{name} for {short[users[0]]} (using namespace {namespace})")
    for s in sources[:-1]:
        for macro in macros_left_defined(s):
            problems.append(f"{short[s]} leaves the macro {macro} defined for the sources after it")
    return problems


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    tree = Tree(os.path.abspath(argv[0]))
    problems = []
    # The program's objects: those of its batches name the batch file they
    # were compiled from; sources compiled alone are not looked at.
    batches = [re.sub(r"\.o(bj)?$", "", path) for path in argv[1:]]
    for batch in batches:
        if not re.search(r"unity_\d+_cxx\.cxx$", batch):
            continue
        with open(batch, encoding="utf-8") as f:
            sources = re.findall(r'^#include "([^"]+)"', f.read(), re.M)
        problems += check_batch(tree, sources)
    for problem in sorted(set(problems)):
        print(f"unity batch: {problem}", file=sys.stderr)
    if problems:
        print("unity batch: rename the file-local name after what it does, qualify the use, or list the "
              "source in tests/UnityAlone.cmake", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
