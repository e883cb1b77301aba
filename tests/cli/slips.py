"""Slips and the bet list on the command line: `sorvanta --export OUT.csv [SLIP] [options]` writes
the bet list as CSV, `sorvanta --report [SLIP] [options]` reads a slip too, options override what
the slip holds, and a slip that cannot be read exits 2 naming the file. No display is needed."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1)

ENVIRONMENT = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}

# Four events (1.90 won, 2.35 won, 1.45 lost, 1.75 returned), two per bet, stake 10; the other
# twenty events at their start values.
EVENTS = [{"odds": 190, "outcome": "won"}, {"odds": 235, "outcome": "won"},
          {"odds": 145, "outcome": "lost"}, {"odds": 175, "outcome": "returned"}]
EVENTS += [{"odds": 125, "outcome": "won"}] * 20
SLIP = {"format": "sorvanta-slip", "version": 1, "n": 4, "k": 2, "stake": 10, "events": EVENTS}

# Each figure worked with exact fractions, rounded to 64 bits at every extended step and to 53
# bits where a double is kept, written with 17 significant digits.
HAND_LIST = ("Bet,Event 1,Event 2,Product,Return\r\n"
             "1,1,2,4.4649999999999999,7.4416666666666664\r\n"
             "2,1,3,0,0\r\n"
             "3,1,4,1.8999999999999999,3.1666666666666665\r\n"
             "4,2,3,0,0\r\n"
             "5,2,4,2.3500000000000001,3.916666666666667\r\n"
             "6,3,4,0,0\r\n")


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, env=ENVIRONMENT, timeout=120)


class Slips(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        self.slip = self.path("weekend.sorvanta")
        self.write(self.slip, json.dumps(SLIP, indent=4))

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def write(self, path, text):
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)

    def read(self, path):
        with open(path, encoding="utf-8", newline="") as file:
            return file.read()

    def export(self, *arguments):
        out = self.path("bets.csv")
        result = run("--export", out, *arguments)
        self.assertEqual((result.returncode, result.stderr, result.stdout), (0, "", ""), arguments)
        return self.read(out)

    def test_export_of_a_slip_matches_the_figures_worked_by_hand(self):
        self.assertEqual(self.export(self.slip), HAND_LIST)

    def test_options_override_the_slip(self):
        lines = self.export(self.slip, "--per-bet", "1", "--stake", "", "--odds", "3").split("\r\n")
        self.assertEqual(lines[0], "Bet,Event 1,Product,Return")
        # Event 1 now 3.00, the rest as the slip holds them; no stake, so no returns.
        self.assertEqual(lines[1:], ["1,1,3,", "2,2,2.3500000000000001,", "3,3,0,", "4,4,1,", ""])

    def test_without_a_slip_the_start_values(self):
        lines = self.export().split("\r\n")
        self.assertEqual(len(lines), 1 + 20 + 1)
        self.assertEqual(lines[0], "Bet,Event 1,Event 2,Event 3,Product,Return")
        self.assertEqual(lines[20], "20,4,5,6,1.953125,1.953125")

    def test_report_reads_a_slip(self):
        figures = json.loads(run("--report", self.slip).stdout)
        self.assertEqual((figures["events"], figures["perBet"], figures["bets"], figures["stake"]), (4, 2, 6, 10))
        self.assertEqual(figures["totalReturn"], 14.524999999999999)
        overridden = json.loads(run("--report", self.slip, "--stake", "20", "--events", "5").stdout)
        self.assertEqual((overridden["events"], overridden["bets"], overridden["stake"]), (5, 10, 20))

    def test_a_slip_that_cannot_be_read_exits_2_naming_it(self):
        newer = self.path("newer.sorvanta")
        self.write(newer, json.dumps(dict(SLIP, version=3)))
        cases = [(self.path("missing.sorvanta"), "No such file or directory"),
                 (newer, "written by a newer Sorvanta"),
                 (self.folder.name, "it is a folder")]
        for slip, reason in cases:
            for command in (["--report"], ["--export", self.path("out.csv")]):
                with self.subTest(slip=slip, command=command[0]):
                    result = run(*command, slip)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(result.stderr.count("\n"), 1, result.stderr)
                    self.assertIn(f'"{slip}"', result.stderr)
                    self.assertIn(reason, result.stderr)
                    self.assertFalse(os.path.exists(self.path("out.csv")))

    def test_a_list_that_cannot_be_written_exits_2_and_keeps_the_old_file(self):
        result = run("--export", self.folder.name, self.slip)
        self.assertEqual(result.returncode, 2)
        self.assertIn(f'The bet list "{self.folder.name}" cannot be written: it is a folder.', result.stderr)
        old = self.path("old.csv")
        self.write(old, "an earlier list\n")
        result = run("--export", old, self.slip, "--per-bet", "9")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(self.read(old), "an earlier list\n")

    def test_bad_usage_exits_2(self):
        for arguments in (["--export", self.path("out.csv"), self.slip, self.slip],
                          ["--report", "--export", self.path("out.csv")],
                          ["--export"]):
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertFalse(os.path.exists(self.path("out.csv")))


if __name__ == "__main__":
    unittest.main()
