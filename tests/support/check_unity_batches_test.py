#!/usr/bin/env python3
"""The batch check on small batches: each case writes a fixture header and a
batch of sources, and names the problems the check must report (by the word
each problem turns on), or none."""

import os
import runpy
import sys
import tempfile
import types
import unittest

TOOL = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "check-unity-batches.py")
# The tool's file name is not a module name: its functions are read as a namespace.
check = types.SimpleNamespace(**runpy.run_path(TOOL))

FIXTURE = """#pragma once
#include <vector>
namespace fix {
inline std::vector<int>& Record() { static std::vector<int> r; return r; }
inline int Shape(int w, int h) { return w * h; }
class Recorder { public: void Take(int v) { Record().push_back(v); } };
}
namespace other {
inline std::vector<int>& Record() { static std::vector<int> r; return r; }
}
namespace same {
using fix::Record;
}
"""

CASES = [
    ("a using-declaration hides what a directive reaches", [
        '#include "Fixture.h"\nnamespace {\nusing other::Record;\n}\nint a() { return int(Record().size()); }\n',
        '#include "Fixture.h"\nusing namespace fix;\nnamespace {\nint b() { return int(Record().size()); }\n}\n',
    ], ["Record"]),
    ("a file-local helper hides a fixture's function", [
        'namespace {\nint Shape(int w, int h) { return w + h; }\n}\n',
        '#include "Fixture.h"\nusing namespace fix;\nint b() { return Shape(2, 3); }\n',
    ], ["Shape"]),
    ("two helpers of one name are overloads", [
        'namespace {\nint Pause(int ms) { return ms; }\n}\n',
        'namespace {\nconst int kLimit = 3;\nint Pause(double s) { return int(s); }\n}\n',
    ], ["Pause"]),
    ("two file-local types of one name", [
        'namespace {\nstruct Sample { int v; };\n}\n',
        'namespace {\nusing Sample = int;\n}\n',
    ], ["Sample"]),
    ("a macro left defined reaches the next source", [
        '#define QUIET 1\nint a() { return QUIET; }\n',
        'int b() { return 2; }\n',
    ], ["QUIET"]),
    ("the same entity through another name is no clash", [
        '#include "Fixture.h"\nnamespace {\nusing same::Record;\nnamespace fs = std::filesystem;\n}\n',
        '#include "Fixture.h"\nusing namespace fix;\nnamespace {\nnamespace fs = std::filesystem;\n'
        'int b() { return int(Record().size()); }\n}\n',
    ], []),
    ("members, prototypes, tests and undone macros are no clash", [
        '#define LOCAL 1\n#undef LOCAL\nstruct Host { void Run(); };\nvoid Host::Run() {}\n'
        'void VsPump(int ms);\nTEST(Suite, Case) { int x = 0; }\n'
        'namespace {\nconst char* kText = R"(namespace { int Pause(int); })";\n}\n',
        'struct Guest { void Run(); };\nvoid Guest::Run() {}\nvoid VsPump(int ms);\n'
        'TEST(Suite, Other) { int x = 0; }\n',
    ], []),
]


class CheckUnityBatches(unittest.TestCase):
    def test_cases(self):
        for title, sources, expected in CASES:
            with self.subTest(title), tempfile.TemporaryDirectory() as root:
                with open(os.path.join(root, "Fixture.h"), "w") as f:
                    f.write(FIXTURE)
                paths = []
                for n, text in enumerate(sources):
                    paths.append(os.path.join(root, f"Source{n}.cpp"))
                    with open(paths[-1], "w") as f:
                        f.write(text)
                problems = check.check_batch(check.Tree(root), paths)
                self.assertEqual(len(problems), len(expected), problems)
                for problem, word in zip(problems, expected):
                    self.assertIn(word, problem)


if __name__ == "__main__":
    sys.exit(unittest.main())
