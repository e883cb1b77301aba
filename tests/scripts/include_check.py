"""scripts/include-check.py on small source trees of its own, each with or without a cycle or a
broken rule of the includes, and on the project's own sources."""
import os
import subprocess
import sys
import tempfile
import unittest

from file_tree import write_tree

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "include-check.py")


def run(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class IncludeCheck(unittest.TestCase):
    # (what the tree shows, {file: text}, the units or folders the message names, or None: no cycle)
    CASES = [
        ("a header and its source file are one unit",
         {"ui/A.h": '#include "ui/B.h"\n', "ui/A.cpp": '#include "ui/A.h"\n', "ui/B.h": "",
          "ui/main.cpp": '#include "ui/A.h"\n#include "ui/B.h"\n'}, None),
        ("two units whose sources include each other's headers",
         {"ui/A.h": "", "ui/A.cpp": '#include "A.h"\n#include "B.h"\n',
          "ui/B.h": "", "ui/B.cpp": '#include "B.h"\n#include "A.h"\n'}, "units ui/A, ui/B"),
        ("a loop of three headers",
         {"core/A.h": '#include "B.h"\n', "core/B.h": '  #  include "C.h"\n',
          "core/C.h": "#include <A.h>\n"}, "units core/A, core/B, core/C"),
        ("two folders that use each other through different units",
         {"low/A.h": "", "low/B.cpp": '#include "C.h"\n', "high/C.h": "",
          "high/D.cpp": '#include "A.h"\n'}, "folders high, low"),
        ("an include by a path from the root, beside one by name",
         {"slips/actions/A.h": '#include "slips/B.h"\n', "slips/B.h": "",
          "slips/B.cpp": '#include "A.h"\n'}, "units slips/B, slips/actions/A"),
        ("includes of no project file are left out",
         {"ui/A.h": "#include <QWidget>\n#include \"ui_A.h\"\n#include \"moc_A.cpp\"\n"}, None),
    ]

    def assert_checked(self, name, files, message):
        """The check on the tree of files passes when message is None, otherwise fails saying it."""
        with self.subTest(name), tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            result = run(root)
            if message is None:
                self.assertEqual(result.returncode, 0, result.stderr)
            else:
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(message, result.stderr)

    def test_trees(self):
        for name, files, named in self.CASES:
            self.assert_checked(name, files, named and f"an include cycle among the {named}:")

    # (what the tree shows, {file: text}, the message, or None: no fault)
    RULES = [
        ("an include by name beside the file",
         {"ui/A.h": "", "ui/A.cpp": '#include "A.h"\n'},
         'ui/A.cpp includes "A.h": name it from the root, "ui/A.h"'),
        ("an include by a path from another folder",
         {"tests/core/X.h": "", "fuzz/f.cpp": '#include "../tests/core/X.h"\n'},
         'fuzz/f.cpp includes "../tests/core/X.h": name it from the root, "tests/core/X.h"'),
        ("an include by a file name from another room",
         {"core/walk/W.h": "", "slips/S.cpp": '#include "W.h"\n'},
         'slips/S.cpp includes "W.h": name it from the root, "core/walk/W.h"'),
        ("the fast total's inside from a room that uses the core",
         {"core/fasttotal/F.h": "", "ui/U.cpp": '#include "core/fasttotal/F.h"\n'},
         "ui/U.cpp includes core/fasttotal/F.h, inside the core: only core/, tests/core/, bench/, fuzz/ "
         "include core/fasttotal/"),
        ("the fast total's inside from a test of the window",
         {"core/fasttotal/F.h": "", "tests/ui/T.cpp": '#include "core/fasttotal/F.h"\n'},
         "tests/ui/T.cpp includes core/fasttotal/F.h, inside the core"),
        ("the fast total's inside from the core, its tests, benchmarks and fuzz targets",
         {"core/fasttotal/F.h": "", "core/returns/R.cpp": '#include "core/fasttotal/F.h"\n',
          "tests/core/T.cpp": '#include "core/fasttotal/F.h"\n', "bench/B.cpp": '#include "core/fasttotal/F.h"\n',
          "fuzz/z.cpp": '#include "core/fasttotal/F.h"\n'}, None),
    ]

    def test_rules(self):
        for name, files, message in self.RULES:
            self.assert_checked(name, files, message and f"include-check: {message}")

    def test_the_project(self):
        result = run(ROOT)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
