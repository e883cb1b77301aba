"""`sorvanta --report` run as a script runs it: good input gives the figures as JSON, bad input
one line on standard error and exit 2, a failure of the calculation its text and exit 1; never a
window, and no display is needed."""
import json
import os
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction

PROGRAM = sys.argv.pop(1)

# No display of any kind: the report must not need one.
ENVIRONMENT = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def run(*arguments):
    return subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, env=ENVIRONMENT, timeout=120)


def report(*arguments):
    result = run("--report", *arguments)
    if result.returncode != 0 or result.stderr:
        raise AssertionError(f"{arguments}: exit {result.returncode}, {result.stderr!r}")
    return json.loads(result.stdout)


KEYS = ["format", "version", "events", "perBet", "sizes", "bankers", "bets", "stake", "stakeMode", "stakePerBet",
        "totalStake", "totalReturn", "totalText", "profit", "returnOnStake", "maxReturn", "negativeOdds", "whatIf",
        "breakEven"]
# The keys of the report before it named its format and version.
FIRST_VERSION_KEYS = ["events", "perBet", "bankers", "bets", "stake", "stakePerBet", "totalReturn", "totalText",
                      "profit", "returnOnStake", "maxReturn", "negativeOdds", "whatIf", "breakEven"]
ROW_KEYS = ["losing", "minReturn", "minLosers", "minWinningBets", "maxReturn", "maxLosers",
            "maxWinningBets", "minProfit", "maxProfit"]


class GoodInput(unittest.TestCase):
    def test_two_of_three_worked_by_hand(self):
        figures = report("--events", "3", "--per-bet", "2", "--stake", "30", "--odds", "3.10,3.20,3.35",
                         "--results", "+,-,+")
        self.assertEqual(list(figures), KEYS)
        self.assertEqual((figures["events"], figures["perBet"], figures["bets"]), (3, 2, 3))
        self.assertEqual((figures["stake"], figures["stakePerBet"]), (30, 10))
        # Only the bet of events 1 and 3 wins: 3.10 × 3.35 × 10.
        self.assertEqual(figures["totalText"], "103.85")
        self.assertAlmostEqual(figures["totalReturn"], 103.85, places=12)
        self.assertAlmostEqual(figures["profit"], 73.85, places=12)
        self.assertAlmostEqual(figures["returnOnStake"], 246.16666666666666, places=10)
        self.assertAlmostEqual(figures["maxReturn"], 310.25, places=12)
        rows = figures["whatIf"]
        self.assertEqual([list(row) for row in rows], [ROW_KEYS] * 4)
        self.assertEqual([(row["minLosers"], row["maxLosers"]) for row in rows],
                         [([], []), ([3], [1]), ([2, 3], [1, 2]), ([1, 2, 3], [1, 2, 3])])
        self.assertEqual([row["minWinningBets"] for row in rows], [3, 1, 0, 0])
        self.assertAlmostEqual(rows[1]["minReturn"], 99.2, places=12)
        self.assertAlmostEqual(rows[1]["maxReturn"], 107.2, places=12)
        self.assertEqual(rows[2]["maxProfit"], -30)
        self.assertEqual(figures["breakEven"], {"possible": 2, "certain": 2})

    def test_numbers_stay_json_in_a_comma_locale(self):
        # A German locale made for this run: the C library then writes decimal commas.
        with tempfile.TemporaryDirectory() as folder:
            made = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8", os.path.join(folder, "de_DE.UTF-8")],
                                  capture_output=True, text=True)
            self.assertEqual(made.returncode, 0, made.stderr)
            german = dict(ENVIRONMENT, LOCPATH=folder, LC_ALL="de_DE.UTF-8")
            arguments = ["--report", "--events", "3", "--per-bet", "2", "--stake", "30", "--odds", "3.10,3.20,3.35",
                         "--results", "+,-,+"]
            result = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, env=german, timeout=120)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        figures = json.loads(result.stdout)
        expected = report(*arguments[1:])
        figures.pop("totalText")
        expected.pop("totalText")
        self.assertEqual(figures, expected)

    def test_left_out_options_take_the_start_values(self):
        figures = report()
        self.assertEqual((figures["events"], figures["perBet"], figures["bets"], figures["stake"]), (6, 3, 20, 20))
        # Twenty bets of 1.25³ at 1 each.
        self.assertEqual(figures["totalReturn"], 39.0625)
        self.assertEqual(figures["totalText"], "39.0625")

    def test_the_start_values_give_the_first_versions_keys_and_figures(self):
        figures = report()
        self.assertEqual(list(figures)[:2], ["format", "version"])
        self.assertEqual((figures["format"], figures["version"]), ("sorvanta-report", 2))
        self.assertEqual((figures["sizes"], figures["stakeMode"], figures["totalStake"]), ([3], "total", 20))
        self.assertEqual([key for key in figures if key in FIRST_VERSION_KEYS], FIRST_VERSION_KEYS)
        # Six events at 1.25, three a bet, 20 bets at 1 each: every winning bet returns 1.25³.
        bet = 1.953125
        rows = [{"losing": j, "minReturn": winning * bet, "minLosers": list(range(7 - j, 7)) if j else [],
                 "minWinningBets": winning, "maxReturn": winning * bet, "maxLosers": list(range(1, j + 1)),
                 "maxWinningBets": winning, "minProfit": winning * bet - 20, "maxProfit": winning * bet - 20}
                for j, winning in enumerate([20, 10, 4, 1, 0, 0, 0])]
        expected = {"events": 6, "perBet": 3, "bankers": [], "bets": 20, "stake": 20, "stakePerBet": 1,
                    "totalReturn": 39.0625, "totalText": "39.0625", "profit": 19.0625, "returnOnStake": 95.3125,
                    "maxReturn": 39.0625, "negativeOdds": False, "whatIf": rows,
                    "breakEven": {"possible": 6, "certain": 6}}
        self.assertEqual({key: figures[key] for key in FIRST_VERSION_KEYS}, expected)

    def test_covers_by_name(self):
        # Each cover's events and bets; a Canadian is also called a Super Yankee.
        for name, events, sizes, bets in [("trixie", 3, [2, 3], 4), ("patent", 3, [1, 2, 3], 7),
                                          ("yankee", 4, [2, 3, 4], 11), ("lucky15", 4, [1, 2, 3, 4], 15),
                                          ("canadian", 5, [2, 3, 4, 5], 26), ("superyankee", 5, [2, 3, 4, 5], 26),
                                          ("lucky31", 5, [1, 2, 3, 4, 5], 31), ("heinz", 6, [2, 3, 4, 5, 6], 57),
                                          ("lucky63", 6, [1, 2, 3, 4, 5, 6], 63),
                                          ("superheinz", 7, list(range(2, 8)), 120),
                                          ("goliath", 8, list(range(2, 9)), 247)]:
            with self.subTest(name=name):
                figures = report("--cover", name)
                self.assertEqual((figures["events"], figures["perBet"], figures["sizes"], figures["bets"]),
                                 (events, None, sizes, bets))

    def test_a_yankee_at_one_a_bet(self):
        arguments = ["--cover", "yankee", "--events", "4", "--stake", "1", "--stake-mode", "per-bet",
                     "--odds", "2.00,3.50,4.00,1.50"]
        figures = report(*arguments)
        self.assertEqual((figures["stake"], figures["stakeMode"], figures["stakePerBet"], figures["totalStake"]),
                         (1, "perBet", 1, 11))
        self.assertEqual((figures["totalReturn"], figures["profit"]), (156.75, 145.75))
        # Lose the 1.50: the doubles 7 + 8 + 14 and the treble 28 are left.
        self.assertEqual(report(*arguments, "--results", "+,+,+,-")["totalReturn"], 57)

    def test_a_lucky_15_at_fifty_pence_a_bet(self):
        arguments = ["--cover", "lucky15", "--stake", "0.50", "--stake-mode", "per-bet", "--odds", "2,3.5,4,1.5"]
        figures = report(*arguments)
        self.assertEqual((figures["bets"], figures["stakePerBet"], figures["totalStake"]), (15, 0.5, 7.5))
        # The same list by sizes, and as a total stake of 7.50 shared out.
        self.assertEqual(report(*arguments[2:], "--events", "4", "--sizes", "1-4")["totalReturn"],
                         figures["totalReturn"])
        self.assertEqual(report("--cover", "lucky15", "--stake", "7.50", "--odds", "2,3.5,4,1.5")["totalReturn"],
                         figures["totalReturn"])
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "bets.csv")
            result = run("--export", path, *arguments)
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            with open(path, "rb") as exported:
                lines = exported.read().split(b"\r\n")
        self.assertEqual(lines[0], b"Bet,Event 1,Event 2,Event 3,Event 4,Product,Return")
        self.assertEqual((lines[1], lines[5], lines[11], lines[15], lines[16]),
                         (b"1,1,,,,2,1", b"5,1,2,,,7,3.5", b"11,1,2,3,,28,14", b"15,1,2,3,4,42,21", b""))

    def test_several_sizes_by_list(self):
        figures = report("--events", "5", "--sizes", "1,3-4", "--stake", "26")
        # 5 singles, 10 trebles and 5 fourfolds: 20 bets at 1.30 each.
        self.assertEqual((figures["perBet"], figures["sizes"], figures["bets"]), (None, [1, 3, 4], 20))
        self.assertEqual((figures["stakePerBet"], figures["totalStake"]), (1.3, 26))
        self.assertEqual([row["maxWinningBets"] for row in figures["whatIf"]], [20, 9, 4, 2, 1, 0])

    def test_numbers_read_back_as_the_same_doubles(self):
        figures = report("--stake", "10", "--odds", "1.37,2.91,1.05,3.33,1.75,7.77")
        result = run("--report", "--stake", "10", "--odds", "1.37,2.91,1.05,3.33,1.75,7.77")
        # 17 significant digits: the text of a figure is never cut short.
        self.assertIn('"stakePerBet": 0.5,', result.stdout)
        self.assertIn('"totalReturn": ' + format(figures["totalReturn"], ".17g") + ",", result.stdout)

    def test_odds_and_results_are_read_as_the_events_grid_reads_them(self):
        # Number entry with "." and spaces around; the outcome is decided by the first character.
        spaced = report("--events", "3", "--per-bet", "1", "--stake", "3", "--odds", " 2.5 ,0,2.125",
                        "--results", "+won,-x,1")
        self.assertEqual(spaced["totalText"], "3.5")   # 2.50 won, 0 lost, 1 returned
        self.assertAlmostEqual(spaced["maxReturn"], 4.62, places=12)  # 2.50 + 0 + 2.12 (a half to even)

    def test_an_empty_stake_gives_no_money_figures(self):
        figures = report("--stake", "")
        for key in ("stake", "stakePerBet", "totalReturn", "totalText", "profit", "returnOnStake", "maxReturn",
                    "breakEven"):
            self.assertIsNone(figures[key], key)
        self.assertEqual(figures["whatIf"][1]["maxLosers"], [1])
        self.assertIsNone(figures["whatIf"][1]["maxReturn"])

    def test_negative_odds_give_no_table(self):
        figures = report("--events", "3", "--per-bet", "2", "--odds", "2,-1.5,3")
        self.assertTrue(figures["negativeOdds"])
        self.assertIsNone(figures["whatIf"])
        self.assertIsNone(figures["breakEven"])

    def test_a_total_beyond_the_double_range_shows_overflow(self):
        figures = report("--events", "24", "--per-bet", "23", "--odds", ",".join(["9e14"] * 24))
        self.assertEqual(figures["totalText"], "Overflow")
        self.assertIsNone(figures["totalReturn"])

    def test_bankers_are_in_every_bet(self):
        # 2 bankers with 2 of 3: bets 1 2 3 4, 1 2 3 5 and 1 2 4 5 at 10 each.
        figures = report("--events", "5", "--per-bet", "4", "--stake", "30", "--odds", "2,1.5,2,3,1.25",
                         "--bankers", "2,1")
        self.assertEqual((figures["bankers"], figures["bets"], figures["stakePerBet"]), ([1, 2], 3, 10))
        self.assertEqual(figures["totalReturn"], 367.5)  # 180 + 75 + 112.5
        rows = figures["whatIf"]
        # The least loses a banker; the greatest loses the lowest odds of the others.
        self.assertEqual((rows[1]["minLosers"], rows[1]["minReturn"], rows[1]["minWinningBets"]), ([1], 0, 0))
        self.assertEqual((rows[1]["maxLosers"], rows[1]["maxReturn"], rows[1]["maxWinningBets"]), ([5], 180, 1))
        self.assertEqual(figures["breakEven"], {"possible": 4, "certain": 5})
        self.assertEqual(report()["bankers"], [])

    def test_more_bankers_than_events_per_bet_give_no_bet(self):
        figures = report("--per-bet", "2", "--bankers", "1,3,5")
        self.assertEqual((figures["bankers"], figures["bets"], figures["totalReturn"], figures["whatIf"]),
                         ([1, 3, 5], 0, None, []))
        # The stake given is still the stake; only the figures of bets are null.
        self.assertEqual(figures["stake"], 20)
        for key in ("stakePerBet", "totalText", "profit", "returnOnStake", "maxReturn", "breakEven"):
            self.assertIsNone(figures[key], key)

    def test_stakes_in_whole_cents_from_the_least_to_the_greatest(self):
        for text, stake in (("0.01", 0.01), (".01", 0.01), ("0.010", 0.01), ("1e-2", 0.01), ("0.29", 0.29),
                            ("999999999.99", 999999999.99), ("1000000000", 1000000000)):
            with self.subTest(stake=text):
                self.assertEqual(report("--stake", text)["stake"], stake)

    def test_every_event_in_one_bet(self):
        # 24 of 24, as the window allows: one bet of 1.25^24 (exact in extended precision, then
        # rounded to double) at the whole stake of 20.
        figures = report("--events", "24", "--per-bet", "24")
        self.assertEqual((figures["events"], figures["perBet"], figures["bets"], figures["stakePerBet"]),
                         (24, 24, 1, 20))
        product = float(Fraction(5, 4) ** 24)
        self.assertEqual(figures["totalReturn"], product * 20)
        self.assertEqual(figures["totalText"], "4235.16")
        self.assertEqual(figures["maxReturn"], product * 20)
        self.assertEqual(figures["breakEven"], {"possible": 24, "certain": 24})

    def test_help_and_version(self):
        for option in ("--help", "-h"):
            result = run(option)
            self.assertEqual(result.returncode, 0)
            self.assertIn("--report", result.stdout)
            for option in ("--per-bet", "--sizes", "--cover", "--stake-mode", "superheinz"):
                self.assertIn(option, result.stdout)
            help_text = " ".join(result.stdout.split())
            self.assertIn("Number of events, 3 to 24 (start value 6).", help_text)
            self.assertIn("Events in each bet, 1 to N (start value 3).", help_text)
        result = run("--version")
        self.assertEqual((result.returncode, result.stdout.split()[0]), (0, "sorvanta"))


class OddsFormats(unittest.TestCase):
    def test_fractions_and_the_newer_results_worked_by_hand(self):
        figures = report("--events", "3", "--per-bet", "1", "--stake", "300", "--odds-format", "fractional",
                         "--odds", "5/6,EVENS,100/30", "--results", "+,h+,dh3")
        keys = KEYS[:KEYS.index("stakeMode") + 1] + ["oddsFormat"] + KEYS[KEYS.index("stakeMode") + 1:]
        self.assertEqual(list(figures), keys)
        self.assertEqual((figures["version"], figures["oddsFormat"]), (3, "fractional"))
        # 100 at 5/6 returns 183.33…, evens half won 150, 100/30 in a dead heat of three 144.44….
        self.assertAlmostEqual(figures["totalReturn"], 550 / 3 + 150 + 1300 / 9, places=10)
        # The what-if rows count every event won at its exact odds.
        self.assertAlmostEqual(figures["maxReturn"], 550 / 3 + 200 + 1300 / 3, places=10)
        self.assertEqual(figures["whatIf"][1]["maxLosers"], [1])

    def test_american_prices_are_no_negative_odds(self):
        figures = report("--events", "3", "--per-bet", "1", "--stake", "3", "--odds-format", "american",
                         "--odds", "-110,+150,-200", "--results", "+,h-,1")
        self.assertEqual((figures["oddsFormat"], figures["negativeOdds"]), ("american", False))
        self.assertAlmostEqual(figures["totalReturn"], 21 / 11 + 0.5 + 1, places=12)
        self.assertAlmostEqual(figures["maxReturn"], 21 / 11 + 2.5 + 1.5, places=12)
        # In decimal, -200 stays odds of -200.00.
        self.assertTrue(report("--events", "3", "--odds", "1.5,1.5,-200")["negativeOdds"])

    def test_american_prices_with_decimals_are_the_prices(self):
        # +150.0 is +150 (100 returns 250), not decimal odds of 150; -110.0 is -110, not odds of -110.
        written = report("--events", "3", "--per-bet", "1", "--stake", "300", "--odds-format", "american",
                         "--odds", "+150.0,-110.0,150.00")
        self.assertEqual(written["totalReturn"], float(Fraction(250) + Fraction(100 * 21, 11) + Fraction(250)))
        self.assertFalse(written["negativeOdds"])
        whole = report("--events", "3", "--per-bet", "1", "--stake", "300", "--odds-format", "american",
                       "--odds", "+150,-110,150")
        self.assertEqual(written, whole)
        # Below 100 and unsigned, a number with decimals is still decimal odds.
        self.assertEqual(report("--events", "3", "--per-bet", "1", "--stake", "3", "--odds-format", "american",
                                "--odds", "1.5,2.75,99.0")["totalReturn"], 1.5 + 2.75 + 99)

    def test_exact_decimals_keep_their_thousandths_worked_by_hand(self):
        # 100 on 1.825 half won returns 100 × (1.825 + 1)/2 = 141.25, on 1.975 won 197.50; the
        # decimal format stores 1.82 and 1.98 (hundredths, halves to even from the binary values).
        arguments = ["--events", "3", "--per-bet", "1", "--stake", "300", "--odds", "1.825,1.975,2.075",
                     "--results", "h+,+,-"]
        exact = report("--odds-format", "decimal-exact", *arguments)
        self.assertEqual((exact["version"], exact["oddsFormat"]), (3, "decimalExact"))
        odds = [Fraction(1825, 1000), Fraction(1975, 1000), Fraction(2075, 1000)]
        self.assertEqual(exact["totalReturn"], float(100 * (odds[0] + 1) / 2 + 100 * odds[1]))
        self.assertEqual(exact["totalReturn"], 338.75)
        self.assertEqual(exact["maxReturn"], float(100 * sum(odds)))
        self.assertEqual(report(*arguments)["totalReturn"], 141 + 198)

    def test_text_a_format_cannot_read_is_bad_input(self):
        for odds_format, odds in (("fractional", "5/0"), ("fractional", "abc"), ("fractional", "5/2."),
                                  ("american", "99"), ("american", "+99"), ("american", "+150.5"),
                                  ("american", "-1.5"), ("american", "-1e2"), ("american", "1.5e2"),
                                  ("american", "abc"), ("decimal", "5/6"), ("decimal", ""),
                                  ("decimal-exact", "1.82501"), ("decimal-exact", "evens")):
            for command in (["--report"], ["--export", os.devnull]):
                with self.subTest(odds_format=odds_format, odds=odds, command=command[0]):
                    result = run(*command, "--events", "3", "--per-bet", "1", "--stake", "3", "--odds-format",
                                 odds_format, "--odds", f"2.00,{odds},2.00")
                    self.assertEqual((result.returncode, result.stdout), (2, ""))
                    self.assertEqual(result.stderr, f'sorvanta: --odds: event 2: "{odds}" cannot be read as '
                                                    f'{odds_format} odds\n')

    def test_an_unknown_format_is_one_line_naming_the_option_and_exit_2(self):
        for arguments in (["--odds-format", "Fractional"], ["--odds-format", ""], ["--odds-format", "moneyline"],
                          ["--odds-format"]):
            with self.subTest(arguments=arguments):
                result = run("--report", *arguments)
                self.assertEqual((result.returncode, result.stdout), (2, ""))
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn("--odds-format", result.stderr)

    def test_help_names_the_formats_and_every_result(self):
        help_text = " ".join(run("--help").stdout.split())
        for text in ("--odds-format", '"fractional"', '"american"', '"decimal-exact"', '"h+" half won', '"dh4"'):
            self.assertIn(text, help_text)


class Messages(unittest.TestCase):
    """Bad input named as it is: a range the wrong way round, a size in the singular, a whole number
    written otherwise than in digits, an option given twice."""
    CASES = [
        (["--sizes", "3-1"], '--sizes: the range "3-1" runs backwards; write it "1-3"'),
        (["--sizes", "1,1-2"], "--sizes: 1 event per bet is named twice"),
        (["--sizes", "2,2-3"], "--sizes: 2 events per bet is named twice"),
        (["--events", "6.0"], '--events: "6.0" is not a whole number from 3 to 24'),
        (["--events", "6e0"], '--events: "6e0" is not a whole number from 3 to 24'),
        (["--events", "+6"], '--events: "+6" is not a whole number from 3 to 24'),
        (["--per-bet", "2.0"], '--per-bet: "2.0" is not a whole number from 1 to 6'),
        (["--bankers", "1e0"], '--bankers: "1e0" is not a whole number from 1 to 6'),
        (["--sizes", "+2"], '--sizes: "+2" is not a whole number from 1 to 6'),
        (["--sizes", "1-2.0"], '--sizes: "2.0" is not a whole number from 1 to 6'),
        (["--events", "6", "--events", "7"], "--events: given more than once"),
        (["--odds", "2", "--odds=3"], "--odds: given more than once"),
        (["--stake", "5", "--per-bet", "2", "--stake", "5"], "--stake: given more than once"),
        (["--report"], "--report: given more than once"),
        # A result the grid would take for lost by default is named, not guessed.
        (["--results", "+,won"], '--results: event 2: "won" is not a result (+, -, 1, h+, h-, dh2, dh3 or dh4)'),
        (["--results", "p"], '--results: event 1: "p" is not a result (+, -, 1, h+, h-, dh2, dh3 or dh4)'),
        (["--results", "+,+,dh5"], '--results: event 3: "dh5" is not a result (+, -, 1, h+, h-, dh2, dh3 or dh4)'),
        (["--results", "+,,+"], '--results: event 2: "" is not a result (+, -, 1, h+, h-, dh2, dh3 or dh4)'),
        (["--results", " +"], '--results: event 1: " +" is not a result (+, -, 1, h+, h-, dh2, dh3 or dh4)'),
    ]

    def test_each_named_in_one_line(self):
        for arguments, message in self.CASES:
            with self.subTest(arguments=arguments):
                result = run("--report", *arguments)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (2, "", f"sorvanta: {message}\n"))

    def test_whole_numbers_in_digits_with_spaces_around_them_are_read(self):
        figures = report("--events", " 05 ", "--per-bet", "2 ", "--bankers", "1, 3")
        self.assertEqual((figures["events"], figures["perBet"], figures["bankers"], figures["bets"]),
                         (5, 2, [1, 3], 1))


class WindowOptions(unittest.TestCase):
    """Without --report or --export the window takes the report's options; options it cannot start
    from are refused in one line, exit 2, before any window opens."""

    def test_bad_options_are_refused_before_any_window(self):
        cases = [(["--events", "2"], '--events: "2" is not a whole number from 3 to 24'),
                 (["--events", "24", "--events", "5"], "--events: given more than once"),
                 (["--cover", "lucky15", "--per-bet", "2"], "--cover: it sets the sizes, so --per-bet cannot stand beside it"),
                 (["--colour"], "Unknown option 'colour'."),
                 (["one.sorvanta", "two.sorvanta"], 'unexpected argument "two.sorvanta": one slip at most')]
        with tempfile.TemporaryDirectory() as folder:
            # The offscreen platform: a window that opened would run until the timeout ends it.
            window = dict(ENVIRONMENT, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder, XDG_CONFIG_HOME=folder)
            for arguments, message in cases:
                with self.subTest(arguments=arguments):
                    result = subprocess.run([PROGRAM, *arguments], capture_output=True, text=True, env=window,
                                            timeout=60)
                    self.assertEqual((result.returncode, result.stdout, result.stderr),
                                     (2, "", f"sorvanta: {message}\n"))
            # A slip on standard input, alone, is read as with options.
            result = subprocess.run([PROGRAM, "-"], input="no slip", capture_output=True, text=True, env=window,
                                    timeout=60)
            self.assertEqual((result.returncode, result.stdout), (2, ""))
            self.assertRegex(result.stderr, "^sorvanta: The slip on standard input cannot be opened: it is not JSON "
                                            "[^\n]*\n$")


class BadInput(unittest.TestCase):
    CASES = [
        (["--events", "25"], "--events"),
        (["--events", "2"], "--events"),
        (["--events", "6.5"], "--events"),
        (["--events", "six"], "--events"),
        (["--events"], "--events"),
        (["--per-bet", "0"], "--per-bet"),
        (["--events", "4", "--per-bet", "5"], "--per-bet"),
        (["--events", "23", "--per-bet", "24"], "--per-bet"),
        (["--events", "24", "--per-bet", "25"], "--per-bet"),
        (["--events", "2", "--per-bet", "1"], "--events"),
        (["--stake", "0"], "--stake"),
        (["--stake", "10.005"], "--stake"),
        (["--stake", "0.005"], "--stake"),
        (["--stake", "0.001"], "--stake"),
        (["--stake", "-0.01"], "--stake"),
        (["--stake", "1000000000.01"], "--stake"),
        (["--stake", "2000000000"], "--stake"),
        (["--stake", "lots"], "--stake"),
        (["--odds", "1,2,3,4,5,6,7"], "--odds"),
        (["--events", "3", "--results", "+,+,+,+"], "--results"),
        (["--bankers", "7"], "--bankers"),
        (["--bankers", "0"], "--bankers"),
        (["--bankers", "2,x"], "--bankers"),
        (["--bankers", "2,2"], "--bankers"),
        (["--sizes", ""], "--sizes"),
        (["--sizes", "0"], "--sizes"),
        (["--events", "4", "--sizes", "2-5"], "--sizes"),
        (["--sizes", "4-2"], "--sizes"),
        (["--sizes", "2,2-3"], "--sizes"),
        (["--sizes", "2,"], "--sizes"),
        (["--sizes", "2", "--per-bet", "3"], "--sizes"),
        (["--cover", "yankees"], "--cover"),
        (["--cover", ""], "--cover"),
        (["--cover", "yankee", "--events", "5"], "--events"),
        (["--cover", "yankee", "--sizes", "2"], "--cover"),
        (["--cover", "yankee", "--per-bet", "2"], "--cover"),
        (["--stake-mode", "each"], "--stake-mode"),
        (["--stake-mode", "Total"], "--stake-mode"),
        (["--colour"], "colour"),
        (["extra"], "extra"),
    ]

    def test_one_line_naming_the_option_and_exit_2(self):
        for arguments, named in self.CASES:
            with self.subTest(arguments=arguments):
                result = run("--report", *arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(named, result.stderr)

    def test_odds_beyond_the_stored_range_fail_as_in_the_window(self):
        for odds_format, odds in (("decimal", "1.5,1e30"), ("american", "+150,1e30"),
                                  ("decimal-exact", "1.5,1e30"), ("decimal-exact", "1.5,922337203685477.5801")):
            with self.subTest(odds_format=odds_format, odds=odds):
                result = run("--report", "--odds-format", odds_format, "--odds", odds)
                self.assertEqual((result.returncode, result.stdout), (1, ""))
                self.assertEqual(result.stderr, "sorvanta: --odds: event 2: Invalid floating point operation.\n")


if __name__ == "__main__":
    unittest.main()
