"""Slips and the bet list on the command line: `sorvanta --export OUT.csv [SLIP] [options]` writes
the bet list as CSV, `sorvanta --report [SLIP] [options]` reads a slip too, options override what
the slip holds, and a slip that cannot be read exits 2 naming the file. No display is needed."""
import fractions
import json
import os
import signal
import subprocess
import sys
import tempfile
import time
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


def marked_slip(*bankers):
    """The same system as a version 2 slip with the given events marked as bankers."""
    events = [dict(event, banker=number in bankers) for number, event in enumerate(EVENTS, 1)]
    return dict(SLIP, version=2, events=events)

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

    def test_the_exported_returns_added_in_extended_give_the_total(self):
        # 12,870 bets of varied odds: each addition done in extended and rounded to double gives
        # the report's total to the bit, while plain double additions drift a unit in the last place.
        system = ["--events", "16", "--per-bet", "8", "--stake", "37.13", "--odds",
                  "1.05,1.42,1.79,2.16,2.53,2.90,3.27,1.05,1.42,1.79,2.16,2.53,2.90,3.27,1.11,1.37"]
        returns = [float(row.rsplit(",", 1)[1]) for row in self.export(*system).split("\r\n")[1:-1]]
        total = json.loads(run("--report", *system).stdout)["totalReturn"]
        self.assertEqual(len(returns), 12870)
        self.assertEqual(sum_in_extended(returns), total)
        plain = 0.0
        for bet in returns:
            plain += bet
        self.assertNotEqual(plain, total)

    def test_a_slip_that_cannot_be_read_exits_2_naming_it(self):
        newer = self.path("newer.sorvanta")
        self.write(newer, json.dumps(dict(SLIP, version=5)))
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

    def test_a_list_named_dash_goes_to_standard_output(self):
        result = subprocess.run([PROGRAM, "--export", "-", self.slip], capture_output=True, env=ENVIRONMENT,
                                cwd=self.folder.name, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout.decode("ascii"), HAND_LIST)
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["weekend.sorvanta"])
        # Bad input writes nothing there, as for the report.
        result = run("--export", "-", self.slip, "--per-bet", "9")
        self.assertEqual((result.returncode, result.stdout, result.stderr.count("\n")), (2, "", 1))

    def test_a_slip_named_dash_is_read_from_standard_input(self):
        def from_input(data, *arguments):
            return subprocess.run([PROGRAM, *arguments, "-"], input=data, capture_output=True, env=ENVIRONMENT,
                                  cwd=self.folder.name, timeout=120)
        slip = json.dumps(SLIP).encode()
        result = from_input(slip, "--report")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(json.loads(result.stdout), json.loads(run("--report", self.slip).stdout))
        result = from_input(slip, "--export", "-", "--stake", "20")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(result.stdout.decode("ascii"), self.export(self.slip, "--stake", "20"))
        # Standard input that is no slip, and more than a slip may be, named as standard input.
        for data, reason in ((b"", "it is not JSON"), (b"{}", "it is not a Sorvanta slip"),
                             (b" " * (1024 * 1024) + slip, "it is larger than a slip can be")):
            with self.subTest(reason=reason):
                result = from_input(data, "--report")
                self.assertEqual((result.returncode, result.stdout), (2, b""))
                self.assertEqual(result.stderr.decode().count("\n"), 1)
                self.assertIn(f"The slip on standard input cannot be opened: {reason}", result.stderr.decode())

    def test_a_slip_on_standard_input_is_read_no_further_than_its_limit(self):
        # The pipe stays open past the limit: the slip is refused without waiting for its end.
        with subprocess.Popen([PROGRAM, "--report", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=ENVIRONMENT) as process:
            try:
                process.stdin.write(b" " * (1024 * 1024 + 1))
                process.stdin.flush()
            except BrokenPipeError:
                pass
            self.assertEqual(process.wait(timeout=120), 2)
            self.assertIn(b"larger than a slip can be", process.stderr.read())
            process.stdin.close()

    def test_bad_usage_exits_2(self):
        for arguments in (["--export", self.path("out.csv"), self.slip, self.slip],
                          ["--report", "--export", self.path("out.csv")],
                          ["--export"]):
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertFalse(os.path.exists(self.path("out.csv")))

    def test_the_slips_bankers_count_and_bankers_overrides_them(self):
        # Event 2 a banker, and event 20 beyond the slip's four events, kept all the same.
        marked = self.path("marked.sorvanta")
        self.write(marked, json.dumps(marked_slip(2, 20)))
        cases = [([], [2], 3), (["--bankers", "3"], [3], 3), (["--bankers", "1,4"], [1, 4], 1),
                 (["--bankers", ""], [], 6), (["--events", "20"], [2, 20], 1)]
        for options, bankers, bets in cases:
            with self.subTest(options=options):
                result = run("--report", marked, *options)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                figures = json.loads(result.stdout)
                self.assertEqual((figures["bankers"], figures["bets"]), (bankers, bets))
                rows = self.export(marked, *options).split("\r\n")[1:-1]
                self.assertEqual(len(rows), bets)
                for row in rows:
                    self.assertTrue(set(bankers) <= {int(event) for event in row.split(",")[1:-2]}, row)
        # The bets that hold event 2 are the hand-worked list's, numbered anew.
        self.assertEqual([row.split(",")[1:4] for row in self.export(marked).split("\r\n")[1:-1]],
                         [["1", "2", "4.4649999999999999"], ["2", "3", "0"], ["2", "4", "2.3500000000000001"]])
        # Cleared, the list is the slip's without bankers, to the byte.
        self.assertEqual(self.export(marked, "--bankers", ""), HAND_LIST)

    def test_a_slip_of_several_sizes_is_reported_and_listed_with_them(self):
        lucky = self.path("lucky 15.sorvanta")
        self.write(lucky, json.dumps(dict(marked_slip(), version=3, sizes=[1, 2, 3, 4], stakeMode="perBet", stake=0.5)))
        result = run("--report", lucky)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        figures = json.loads(result.stdout)
        self.assertEqual((figures["bets"], figures["sizes"], figures["stakeMode"], figures["totalStake"]),
                         (15, [1, 2, 3, 4], "perBet", 7.5))
        self.assertEqual(len(self.export(lucky).split("\r\n")), 1 + 15 + 1)
        # Fewer events than the slip's largest bets is bad input, not a system without them.
        result = run("--report", lucky, "--events", "3")
        self.assertEqual(result.returncode, 2)
        self.assertIn("--events", result.stderr)

    def test_more_bankers_than_per_bet_give_no_bet(self):
        marked = self.path("three bankers.sorvanta")
        self.write(marked, json.dumps(marked_slip(1, 2, 3)))
        figures = json.loads(run("--report", marked).stdout)
        self.assertEqual((figures["bankers"], figures["bets"], figures["totalReturn"]), ([1, 2, 3], 0, None))
        self.assertEqual(self.export(marked), "Bet,Event 1,Event 2,Product,Return\r\n")

    def test_a_banker_mark_that_is_no_bool_exits_2(self):
        for version, event, reason in [(2, dict(EVENTS[0], banker=1), "the banker mark of event 1 must be true or false"),
                                       (2, EVENTS[0], 'event 1 has no field "banker"'),
                                       (1, dict(EVENTS[0], banker=False), 'event 1 has an unknown field "banker"')]:
            with self.subTest(version=version, event=event):
                slip = marked_slip() if version == 2 else dict(SLIP)
                slip = dict(slip, events=[event] + slip["events"][1:])
                self.write(self.slip, json.dumps(slip))
                result = run("--report", self.slip)
                self.assertEqual(result.returncode, 2)
                self.assertIn(reason, result.stderr)

    def test_a_slip_of_exact_odds_gives_its_format_and_options_read_in_it(self):
        events = [{"odds": [5, 6], "form": "fractional", "outcome": "won", "banker": False},
                  {"odds": [10, 11], "form": "american", "outcome": "half-won", "banker": False},
                  {"odds": 400, "form": "decimal", "outcome": "dead-heat-3", "banker": False}]
        events += [{"odds": 125, "form": "decimal", "outcome": "won", "banker": False}] * 21
        slip = {"format": "sorvanta-slip", "version": 4, "n": 3, "k": 1, "stake": 300, "events": events,
                "sizes": [1], "stakeMode": "total", "oddsFormat": "american"}
        self.write(self.slip, json.dumps(slip))
        figures = json.loads(run("--report", self.slip).stdout)
        self.assertEqual(figures["oddsFormat"], "american")
        # 5/6 won, 10/11 half won, 4.00 in a dead heat of three, 100 on each.
        self.assertAlmostEqual(figures["totalReturn"], 550 / 3 + 50 * (21 / 11 + 1) + 400 / 3, places=10)
        # --odds are read in the slip's format unless --odds-format says otherwise.
        self.assertAlmostEqual(json.loads(run("--report", self.slip, "--odds", "+150").stdout)["maxReturn"],
                               250 + 2100 / 11 + 400, places=10)
        decimal = json.loads(run("--report", self.slip, "--odds", "150", "--odds-format", "decimal").stdout)
        self.assertEqual(decimal["version"], 2)
        self.assertAlmostEqual(decimal["maxReturn"], 15000 + 2100 / 11 + 400, places=8)
        # A newer result in an older version is refused, naming the file.
        self.write(self.slip, json.dumps(dict(marked_slip(), events=[dict(e, outcome="half-won") for e in marked_slip()["events"]])))
        result = run("--report", self.slip)
        self.assertEqual(result.returncode, 2)
        self.assertIn("the outcome of event 1", result.stderr)

    def test_an_interrupted_export_leaves_no_file_and_ends_by_the_signal(self):
        old = self.path("old.csv")
        self.write(old, "an earlier list\n")
        for stop, status in ((signal.SIGINT, -signal.SIGINT), (signal.SIGTERM, -signal.SIGTERM)):
            for target in (self.path("full.csv"), old):
                with self.subTest(signal=stop.name, target=os.path.basename(target)):
                    before = sorted(os.listdir(self.folder.name))
                    program = subprocess.Popen([PROGRAM, "--export", target, "--events", "24", "--per-bet", "12"],
                                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                               env=ENVIRONMENT)
                    self.addCleanup(program.kill)
                    # Signalled once it catches the signal and the list is under way.
                    self.assertTrue(catches(program, stop), "the export ended before it could be stopped")
                    time.sleep(0.2)
                    program.send_signal(stop)
                    out, error = program.communicate(timeout=120)
                    self.assertEqual((program.returncode, out), (status, ""), error)
                    self.assertEqual(error, f'sorvanta: The bet list "{target}" was not written: it was interrupted.\n')
                    self.assertEqual(sorted(os.listdir(self.folder.name)), before)
                    self.assertEqual(self.read(old), "an earlier list\n")


def rounded(value, bits):
    """A whole number rounded to `bits` significant bits, ties to even."""
    shift = abs(value).bit_length() - bits
    if shift <= 0:
        return value
    kept, rest = divmod(abs(value), 1 << shift)
    half = 1 << (shift - 1)
    kept += rest > half or (rest == half and kept & 1)
    return (kept << shift) * (1 if value >= 0 else -1)


def sum_in_extended(doubles):
    """The doubles added in order, each sum rounded to 64 bits (extended), then to 53 (double).
    Whole numbers in units of 2^-1074 hold every double and every sum exactly."""
    units = 1 << 1074
    total = 0
    for value in doubles:
        exact = fractions.Fraction(value) * units
        total = rounded(rounded(total + exact.numerator, 64), 53)
    return float(fractions.Fraction(total, units))


def catches(program, stop):
    """Waits until the running program catches the signal; false when it ended first."""
    while program.poll() is None:
        try:
            with open(f"/proc/{program.pid}/status", encoding="ascii") as status:
                caught = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
        except (FileNotFoundError, ProcessLookupError):
            return False
        if caught & (1 << (stop - 1)):
            return True
        time.sleep(0.001)
    return False


if __name__ == "__main__":
    unittest.main()
