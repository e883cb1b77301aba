"""scripts/check-docs.py on small trees of its own, each with or without a drift, and on the
project's own documents with the built program.

Usage: check_docs.py SORVANTA   (the built program, whose --help the project's documents follow)
"""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

from file_tree import write_tree

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-docs.py")
PROGRAM = None

HELP = """Usage: sorvanta [options] [SLIP]

Options:
  -h, --help              Displays help on commandline options.
  --report                Print the analysis as JSON.
  --per-bet <K>           Events in each bet.
"""

MANUAL = r""".TH SORVANTA 1
.SH OPTIONS
.TP
.BR \-h ", " \-\-help
Lists the options.
.TP
.B \-\-report
Prints the analysis.
.TP
.BI \-\-per\-bet " K"
The events in each bet.
.SH REPORT
.TP
.B bets
The number of bets.
.TP
.B whatIf
One object per number of lost events, with the keys
.BR losing ,
.B minReturn
and
.BR maxReturn .
"""

COMMAND_LINE = """# The command line

`--help`, `--report` and `--per-bet K`; see [the keys](#the-reports-keys).

## The report's keys

| key | value |
|---|---|
| `bets` | the number of bets |
| `whatIf` | `losing`, `minReturn`, `maxReturn` |
"""

GOOD = {
    "README.md": "# Sorvanta\n\n![A picture](docs/a.png) [The command line](docs/command-line.md#the-reports-keys)\n",
    "CONTRIBUTING.md": "# Contributing\n\nSee [the README](README.md) and [a heading](#contributing).\n",
    "docs/a.png": "",
    "docs/command-line.md": COMMAND_LINE,
    "data/sorvanta.1": MANUAL,
}


def tree(changes=None):
    """The good tree with some of its files replaced."""
    return dict(GOOD, **(changes or {}))


class CheckDocs(unittest.TestCase):
    # (what the tree shows, its files, the faults the check names, or [] for none)
    CASES = [
        ("documents in step with the program", tree(), []),
        ("a link to a file that does not exist",
         tree({"CONTRIBUTING.md": "# Contributing\n\n[The guide](docs/guide.md)\n"}),
         ["CONTRIBUTING.md: the link docs/guide.md names no file"]),
        ("a picture that does not exist",
         tree({"README.md": "# Sorvanta\n\n![Gone](docs/gone.png)\n"}),
         ["README.md: the link docs/gone.png names no file"]),
        ("an anchor that no heading of the page makes",
         tree({"README.md": "# Sorvanta\n\n[The keys](docs/command-line.md#the-report-keys)\n"}),
         ["README.md: the link docs/command-line.md#the-report-keys names no heading of docs/command-line.md"]),
        ("links in a fenced block, in code and to the web are no links to check",
         tree({"README.md": "# Sorvanta\n\n```\n[x](gone.md)\n```\n`[y](gone.md)` [z](https://sorvanta.example/)\n"}),
         []),
        ("an option --help lists that the manual page lacks",
         tree({"data/sorvanta.1": MANUAL.replace(".BI \\-\\-per\\-bet \" K\"", ".BI \\-\\-perbet \" K\"")}),
         ["data/sorvanta.1 has no entry for --per-bet"]),
        ("an option --help lists that the command-line document lacks",
         tree({"docs/command-line.md": COMMAND_LINE.replace("`--per-bet K`", "`--per-bets`")}),
         ["docs/command-line.md does not name --per-bet"]),
        ("a key of the document that the manual page names outside its REPORT section only",
         tree({"docs/command-line.md": COMMAND_LINE + "| `stake` | the stake as typed |\n",
              "data/sorvanta.1": MANUAL.replace("Prints the analysis.", "Prints the analysis, with\n.B stake\n")}),
         ["data/sorvanta.1's REPORT section lacks the key stake"]),
        ("a key of the manual page that the document lacks",
         tree({"data/sorvanta.1": MANUAL + ".TP\n.B profit\nThe profit.\n"}),
         ["docs/command-line.md's table of the report's keys lacks profit"]),
        ("a key of whatIf the manual page lacks",
         tree({"docs/command-line.md": COMMAND_LINE.replace("`maxReturn` |", "`maxReturn`, `maxProfit` |")}),
         ["data/sorvanta.1's REPORT section does not name maxProfit"]),
    ]

    def test_trees(self):
        for name, files, faults in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                program = os.path.join(root, "sorvanta")
                with open(program, "w") as f:
                    f.write("#!/bin/sh\ncat <<'HELP'\n" + HELP + "HELP\n")
                os.chmod(program, os.stat(program).st_mode | stat.S_IXUSR)
                result = subprocess.run([sys.executable, CHECK, root, program],
                                        capture_output=True, text=True)
                self.assertEqual(result.stderr.splitlines(), faults)
                self.assertEqual(result.returncode, 1 if faults else 0)

    def test_the_project(self):
        result = subprocess.run([sys.executable, CHECK, ROOT, PROGRAM], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
