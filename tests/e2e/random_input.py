"""Thousands of random keys, clicks and wheel turns on the real window, from a fixed seed, checked
against a record the run keeps itself.

The record holds what every action should do to the data: each event's odds and outcome, the
bankers (a click or Space on an event's number marks or unmarks one, and recalculates as Calc
does), the number of events n, the events per combination k, the stake, and the text typed into
the events grid's open editor. Where the keyboard focus is and which cell is current are read from the window
before each action (they decide where a key goes); what the key then does to the data comes from
the record alone. A key that only moves must change nothing; a move, Enter, or the focus leaving
the grid stores the editor's text as typed; only a choice from the pick list replaces an outcome.

After every action the events grid's texts, its row count, the bet count and the three edits'
values must agree with the record; after every recalculation the total must be the record's total,
computed here from the odds in exact fractions, within a relative 1e-9; a move of the current cell
must hide the total. The number edits' own typing rules (signs, exponents, erasing) are tested by
tst_NumberEdit: for those keys the run takes the values the edits show and checks that everything
else follows from them. SORVANTA_E2E_SEED and SORVANTA_E2E_ACTIONS change the run."""

import collections
import copy
import os
import re
import time
import traceback
from decimal import Decimal, ROUND_HALF_UP, localcontext
from fractions import Fraction
from math import comb
from random import Random

import dbus

from desktop import Desktop, Failure, Form, exit_status, main, wait_until

SEED = int(os.environ.get("SORVANTA_E2E_SEED", "20240611"))
ACTIONS = int(os.environ.get("SORVANTA_E2E_ACTIONS", "1500"))
FULL_CHECK_EVERY = 50
PROGRESS_EVERY = 250
SCROLL_BAR_ROOM = 24  # a scroll bar and the grid's frame, in pixels

NULL_REPORT = "Could not convert variant of type (Null) into type (Integer)"
ODDS_REPORT = "Invalid floating point operation."
EXPECTED_REPORTS = {
    NULL_REPORT,          # the events-per-combination edit is empty
    ODDS_REPORT,          # odds too large to store
    "Error run browser !",  # the link, with no browser to be found
}

STATE_FOCUSED = 12
ITEMS = ["+", "-", "1"]
OUTCOME_TEXT = {1: "+", 0: "1", -1: "-"}
NUMBER, ODDS, OUTCOME, EFFECTIVE = range(4)
INT64_MAX = 2**63 - 1
DOUBLE_MAX = Fraction(2**1024 - 2**971)
RELATIVE = Fraction(1, 10**9)


# ---- the rules the record follows, written out here rather than asked of the program

def round_extended(value):
    """The nearest 80-bit extended value (64-bit mantissa, ties to even)."""
    if value == 0:
        return Fraction(0)
    sign = -1 if value < 0 else 1
    magnitude = abs(value)
    shift = magnitude.numerator.bit_length() - magnitude.denominator.bit_length() - 64
    while magnitude / Fraction(2) ** shift >= 2**64:
        shift += 1
    while magnitude / Fraction(2) ** shift < 2**63:
        shift -= 1
    mantissa = round(magnitude / Fraction(2) ** shift)  # round() of a Fraction: ties to even
    return sign * mantissa * Fraction(2) ** shift


NUMBER_TEXT = re.compile(r"^ *([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?)(\d*))? *$")


def number_entry(text):
    """An odds text as the program reads it, with "." as the separator; 0 when it is no number."""
    match = NUMBER_TEXT.match(text)
    if not match or (not match.group(2) and match.group(3) is None):
        return Fraction(0)
    sign, whole, fraction, exponent_sign, exponent_digits = match.groups()
    fraction = fraction or ""
    exponent = 0
    for digit in exponent_digits or "":
        if exponent >= 500:
            return Fraction(0)
        exponent = exponent * 10 + int(digit)
    if exponent_sign == "-":
        exponent = -exponent
    value = Fraction(int(whole + fraction or "0")) * Fraction(10) ** (exponent - len(fraction))
    return round_extended(-value if sign == "-" else value)


def odds_hundredths(value):
    """Odds rounded to hundredths as stored: x × 100 in extended precision, ties to even; None
    when they cannot be stored."""
    hundredths = round(round_extended(value * 100))
    return hundredths if abs(hundredths) * 100 <= INT64_MAX else None


def odds_text(hundredths):
    sign = "-" if hundredths < 0 else ""
    return f"{sign}{abs(hundredths) // 100}.{abs(hundredths) % 100:02d}"


def parse_outcome(text):
    return {"+": 1, "1": 0}.get(text[:1], -1)


def effective_hundredths(event):
    hundredths, outcome = event
    return {1: hundredths, 0: 100, -1: 0}[outcome]


def significant(value, digits):
    """Rounds a Decimal to `digits` significant digits, halves away from zero."""
    if value == 0:
        return value
    return value.quantize(Decimal(1).scaleb(value.adjusted() - digits + 1), rounding=ROUND_HALF_UP)


def general_text(value):
    """The total's text: 6 significant digits, scientific beyond them."""
    with localcontext() as context:
        context.prec = 80
        number = Decimal(value.numerator) / Decimal(value.denominator)
        number = significant(significant(number, 18), 6)
        if number == 0:
            return "0"
        sign, digits, exponent = number.as_tuple()
        digits = "".join(map(str, digits)).rstrip("0") or "0"
        power = number.adjusted() + 1  # the value is 0.d1d2... × 10^power
        minus = "-" if sign else ""
        if power > 6 or power < -3:
            rest = "." + digits[1:] if len(digits) > 1 else ""
            shown = power - 1
            return f"{minus}{digits[0]}{rest}E{'-' if shown < 0 else ''}{abs(shown):04d}"
        if power > 0:
            whole = digits[:power].ljust(power, "0")
            rest = digits[power:]
            return minus + whole + ("." + rest if rest else "")
        return f"{minus}0.{'0' * -power}{digits}"


def symmetric_sum(values, k):
    """The sum over every k of `values` of their product (the elementary symmetric sum)."""
    sums = [Fraction(1)] + [Fraction(0)] * k
    for value in values:
        for size in range(k, 0, -1):
            sums[size] += sums[size - 1] * value
    return sums[k]


class NumberRules:
    """What a number edit does with a value typed or stepped: rounded to its decimals (halves to
    even), then held within its limits."""

    def __init__(self, decimals, minimum, maximum):
        self.decimals = decimals
        self.minimum = Fraction(minimum)
        self.maximum = Fraction(maximum)

    def adjust(self, value):
        scale = 10**self.decimals
        value = Fraction(round(value * scale), scale)
        if self.minimum < self.maximum:
            value = min(max(value, self.minimum), self.maximum)
        return value

    def typed(self, text):
        return self.adjust(Fraction(text.rstrip("."))) if text else None

    def stepped(self, value, step):
        return self.adjust(value + step if value is not None else Fraction(1))


class Editor:
    """The events grid's open editor: its text, caret and whether its whole text is selected."""

    def __init__(self, cell, text):
        self.cell = cell
        self.text = text
        self.caret = len(text)
        self.all_selected = True

    def selected(self):
        return self.all_selected and self.text != ""

    def type(self, characters):
        for character in characters:
            if self.selected():
                self.text, self.caret = "", 0
            self.text = self.text[:self.caret] + character + self.text[self.caret:]
            self.caret += 1
            self.all_selected = False

    def erase(self, forward):
        if self.selected():
            self.text, self.caret = "", 0
        elif forward:
            self.text = self.text[:self.caret] + self.text[self.caret + 1:]
        elif self.caret > 0:
            self.text = self.text[:self.caret - 1] + self.text[self.caret:]
            self.caret -= 1
        self.all_selected = False

    def arrow_leaves(self, right):
        """Whether Left (or Right) moves the cell rather than the caret."""
        if self.selected():
            return True
        return self.caret == (len(self.text) if right else 0)

    def arrow(self, right):
        self.caret += 1 if right else -1
        self.all_selected = False

    def edge(self, end):
        self.caret = len(self.text) if end else 0
        self.all_selected = False

    def replace(self, text):
        """A choice from the pick list: its text, the caret after it."""
        self.text, self.caret, self.all_selected = text, len(text), False


class Record:
    """What the window should hold."""

    def __init__(self):
        self.events = [[125, 1] for _ in range(24)]
        self.bankers = set()  # event numbers, kept while a smaller n hides them
        self.rules = {"k": NumberRules(0, 1, 6), "n": NumberRules(0, 3, 24), "stake": NumberRules(2, "0.01", 1000000000)}
        self.values = {"k": Fraction(3), "n": Fraction(6), "stake": Fraction(20)}
        self.n = 6        # the events grid's rows: the last n the edit held
        self.count = 20   # the bets of the last recalculation
        self.recalculations = 0
        self.editor = None

    def set_value(self, name, value):
        """An edit's new value, and what its change handler does with it: an empty n is ignored;
        a new n sets the rows and holds k within it; every other change recalculates."""
        if value == self.values[name]:
            return
        self.values[name] = value
        if name == "n":
            if value is None:
                return
            self.n = int(value)
            self.rules["k"].maximum = value
            if self.values["k"] is not None and self.values["k"] > value:
                self.values["k"] = value
        self.recalculate()

    def toggle_banker(self, event):
        self.bankers ^= {event}
        self.recalculate()

    def counted_bankers(self):
        """The bankers among the events of the system: every bet holds them."""
        n = self.values["n"]
        return sorted(event for event in self.bankers if n is not None and event <= int(n))

    def too_many_bankers(self):
        k = self.values["k"]
        return k is not None and self.values["n"] is not None and len(self.counted_bankers()) > int(k)

    def recalculate(self):
        self.recalculations += 1
        k, n = self.values["k"], self.values["n"]
        b = len(self.counted_bankers())
        self.count = comb(int(n) - b, int(k) - b) if k is not None and n is not None and b <= int(k) else 0

    def cell_text(self, row, column):
        event = self.events[row]
        if column == ODDS:
            return odds_text(event[0])
        if column == OUTCOME:
            return OUTCOME_TEXT[event[1]]
        if column == EFFECTIVE:
            return odds_text(effective_hundredths(event))
        return str(row + 1)

    def commit(self, cell, text):
        row, column = cell
        if row >= self.n:
            return
        if column == ODDS:
            hundredths = odds_hundredths(number_entry(text))
            if hundredths is not None:  # else the report, and the odds are kept
                self.events[row][0] = hundredths
        elif column == OUTCOME:
            self.events[row][1] = parse_outcome(text)

    def bets(self):
        return self.count

    def total(self):
        """(the total, the sum of the bets' magnitudes) for the record's system, or None without a stake."""
        k, stake = self.values["k"], self.values["stake"]
        if stake is None:
            return None
        if self.count == 0:
            return Fraction(0), Fraction(0)
        # Every bet holds the bankers and k - b of the other events.
        bankers = self.counted_bankers()
        banker_odds = [Fraction(effective_hundredths(self.events[event - 1]), 100) for event in bankers]
        odds = [Fraction(effective_hundredths(event), 100) for number, event in enumerate(self.events[:self.n], 1)
                if number not in bankers]
        chosen = int(k) - len(bankers)
        share = stake / self.bets()
        for value in banker_odds:
            share *= value
        total = share * symmetric_sum(odds, chosen)
        magnitude = abs(share) * symmetric_sum([abs(value) for value in odds], chosen)
        largest = abs(share)
        for value in sorted(map(abs, odds), reverse=True)[:chosen]:
            largest *= value
        if largest > DOUBLE_MAX or abs(total) > DOUBLE_MAX:
            return "Overflow", None
        return total, magnitude


# ---- the run

class Run:
    def __init__(self, desktop, form, rng):
        self.d = desktop
        self.form = form
        self.rng = rng
        self.record = Record()
        self.log = collections.deque(maxlen=60)
        self.started = time.monotonic()
        self.reports = collections.Counter()
        self.systems = set()
        self.counts = collections.Counter()
        self.edits = {"k": form.vrnt, "n": form.strok, "stake": form.Summ}
        self.focus = "Grid"
        self.cell = (0, 0)
        # What the action in progress says: the cell must move or stay, the editor commits
        # although the cell stays, the edits' values are taken as shown; and whether the record
        # was recalculated.
        self.expect_move = None
        self.explicit_commit = False
        self.recalculated = False
        self.pending_end = False  # End follows a click on a cell whose editor opens with it
        self.adopt = False
        x, y, width, height = form.WWW.extents()
        self.link = (x - 4, y - 4, x + width + 4, y + height + 4)
        self.window = desktop.frame.extents()
        _, self.grid_top, _, self.grid_height = form.Grid.extents()
        self.actions = [
            (24, self.digit), (4, self.separator), (3, self.sign), (1, self.exponent), (2, self.letter),
            (5, self.erase), (8, self.arrow), (3, self.home_end), (8, self.up_down), (4, self.page),
            (2, self.far), (4, self.tab), (5, self.enter), (3, self.escape), (2, self.select_all),
            (4, self.pick_list), (1, self.space), (1, self.long_number),
            (12, self.click_event_cell), (1, self.click_below_the_events), (3, self.click_combination),
            (4, self.click_edit), (8, self.retype_edit), (4, self.click_calc), (2, self.click_anywhere),
            (5, self.turn_wheel),
        ]
        self.weights = [weight for weight, _ in self.actions]

    # ---- where a key goes, as the window shows it

    def observe(self):
        """Reads which control has the focus and which cell of the events grid is current."""
        controls = {"k": self.form.vrnt, "n": self.form.strok, "stake": self.form.Summ, "Calc": self.form.Button1,
                    "Grid": self.form.Grid, "GridV": self.form.GridV}
        self.focus = next((name for name, node in controls.items() if STATE_FOCUSED in node.states()), "editor")
        rows = self.form.Grid.table_size()[0]
        candidates = [self.cell] + [(row, column) for row in range(rows) for column in range(4)]
        for row, column in candidates:
            if row < rows and STATE_FOCUSED in self.form.Grid.cell(row, column).states():
                self.cell = (row, column)
                return
        raise Failure("no current cell in the events grid")

    def commit_fails(self):
        """Whether leaving the open editor now brings up the report of odds too large to store."""
        editor = self.record.editor
        return self.in_editor(ODDS) and odds_hundredths(number_entry(editor.text)) is None

    def leave_grid(self):
        """The focus goes to another control before anything else happens: the editor commits first."""
        if self.in_editor():
            self.record.commit(self.record.editor.cell, self.record.editor.text)
            self.counts["commits"] += 1
            self.record.editor = None
            self.focus = "elsewhere"

    def in_editor(self, column=None):
        return self.focus == "editor" and self.record.editor is not None and (column is None or self.cell[1] == column)

    # ---- the actions

    def keys(self, *names):
        self.log.append(f"key {' '.join(names)} ({self.focus}, cell {self.cell})")
        self.d.keys(*names)

    def typing(self, key, characters):
        """A key that types: into the grid's editor, or into a number edit (whose rules are its own)."""
        self.keys(key)
        if self.in_editor():
            self.record.editor.type(characters)
        elif self.focus in self.edits:
            self.adopt = True
        elif self.focus == "Calc" and characters == " ":
            self.record.recalculate()
        elif self.focus == "Grid" and characters == " " and self.cell[1] == NUMBER:
            self.record.toggle_banker(self.cell[0] + 1)
            self.counts["banker marks"] += 1

    def digit(self):
        digit = str(self.rng.randrange(10))
        self.typing(digit, digit)

    def separator(self):
        key = self.rng.choice(["period", "comma"])
        self.typing(key, "." if key == "period" else ",")

    def sign(self):
        key = self.rng.choice(["plus", "minus"])
        self.typing(key, "+" if key == "plus" else "-")

    def exponent(self):
        self.typing("e", "e")

    def letter(self):
        self.typing("x", "x")

    def space(self):
        self.typing("space", " ")

    def long_number(self):
        digits = str(self.rng.randrange(1, 10)) + "".join(str(self.rng.randrange(10)) for _ in range(15))
        self.log.append(f"type {digits} ({self.focus}, cell {self.cell})")
        self.d.type(digits)
        if self.in_editor():
            self.record.editor.type(digits)
        elif self.focus in self.edits:
            self.adopt = True

    def erase(self):
        key = self.rng.choice(["BackSpace", "Delete"])
        self.keys(key)
        if self.in_editor():
            self.record.editor.erase(key == "Delete")
        elif self.focus in self.edits:
            self.adopt = True

    def select_all(self):
        self.keys("ctrl+a")
        if self.in_editor():
            self.record.editor.all_selected = True
            self.record.editor.caret = len(self.record.editor.text)

    def arrow(self):
        key = self.rng.choice(["Left", "Right", "KP_Left", "KP_Right"])
        right = key.endswith("Right")
        self.keys(key)
        if self.in_editor():
            editor = self.record.editor
            self.expect_move = editor.arrow_leaves(right)
            if not self.expect_move:
                editor.arrow(right)

    def home_end(self):
        key = self.rng.choice(["Home", "End"])
        self.keys(key)
        if self.in_editor():
            self.expect_move = False
            self.record.editor.edge(key == "End")

    def up_down(self):
        key = self.rng.choice(["Up", "Down", "ctrl+Up", "ctrl+Down", "alt+Up", "alt+Down"])
        if key.startswith("alt") and self.in_editor(OUTCOME):
            key = key[4:]  # Alt opens the pick list there: pick_list does that
        self.keys(key)
        self.expect_vertical_move(key.endswith("Up"))
        self.step(+1 if key.endswith("Up") else -1)

    def step(self, step):
        if self.focus in self.edits:
            name = self.focus
            self.record.set_value(name, self.record.rules[name].stepped(self.record.values[name], step))
            self.value_action = True

    def in_grid(self):
        return self.focus == "Grid" or self.in_editor()

    def expect_vertical_move(self, up):
        """In the events grid a key that moves up or down moves unless the current cell is at that edge."""
        if self.in_grid():
            row = self.cell[0]
            self.expect_move = row > 0 if up else row < self.record.n - 1

    def page(self):
        key = self.rng.choice(["Page_Up", "Page_Down", "KP_Page_Up", "KP_Page_Down"])
        self.keys(key)
        self.expect_vertical_move(key.endswith("Up"))

    def far(self):
        key = self.rng.choice(["ctrl+Home", "ctrl+End"])
        self.keys(key)
        if self.in_grid():
            self.expect_move = self.cell != ((0, NUMBER) if key.endswith("Home") else (self.record.n - 1, EFFECTIVE))

    def tab(self):
        self.keys(self.rng.choice(["Tab", "shift+Tab"]))

    def enter(self):
        self.keys(self.rng.choice(["Return", "KP_Enter"]))
        if self.focus == "Calc":
            self.record.recalculate()  # Enter presses the focused button, as Space does
        elif self.in_editor():
            self.explicit_commit = True
            self.expect_move = False

    def escape(self):
        self.keys("Escape")
        if self.in_editor():
            row, column = self.cell
            self.record.editor = Editor(self.cell, self.record.cell_text(row, column))
            self.expect_move = False
        elif self.focus in self.edits:
            self.adopt = True

    def pick_list(self):
        """Opens the outcome's pick list and chooses an item (or closes it with Escape)."""
        if not self.in_editor(OUTCOME):
            return self.up_down()
        opener = self.rng.choice(["alt+Down", "alt+Up", "F4", "button"])
        choice = self.rng.randrange(len(ITEMS) + 1)
        then = ["Home"] + ["Down"] * choice + ["Return"] if choice < len(ITEMS) else ["Escape"]
        self.log.append(f"open the pick list with {opener}, then {' '.join(then)} (cell {self.cell})")
        if opener == "button" and not self.visible(self.cell):
            opener = "alt+Down"
        if opener == "button":
            x, y, width, height = self.form.Grid.cell(*self.cell).extents()
            self.d.click(x + width - 5, y + height // 2)
        else:
            self.d.keys(opener)
        # The list is a window of its own on the X server (the accessibility bus may not list it).
        wait_until(lambda: len(self.d.visible_windows()) > 1, "the pick list to open")
        self.d.keys(*then)
        wait_until(lambda: len(self.d.visible_windows()) == 1, "the pick list to close")
        if choice < len(ITEMS):
            self.record.editor.replace(ITEMS[choice])
        else:
            self.record.editor.all_selected = False  # the list took the selection with it; the caret stays
        self.expect_move = False

    def click_at(self, x, y, what):
        self.log.append(f"click {what} at ({x}, {y}) ({self.focus}, cell {self.cell})")
        self.d.click(x, y)

    def visible(self, cell):
        """Whether a cell of the events grid is in view, below the header."""
        x, y, width, height = self.form.Grid.cell(*cell).extents()
        top, bottom = self.grid_top + height, self.grid_top + self.grid_height - 2
        return top <= y and y + height <= bottom

    def click_event_cell(self):
        rows = self.form.Grid.table_size()[0]
        row, column = self.rng.randrange(rows), self.rng.randrange(4)
        # A click on a number while the open editor holds odds too large to store would bring up
        # the report in the middle of the click: the run leaves that to Calc.
        if not self.visible((row, column)) or (column == NUMBER and self.commit_fails()):
            return self.click_combination()
        x, y = self.form.Grid.cell(row, column).centre()
        self.click_at(x, y, f"event cell ({row}, {column})")
        if column == NUMBER:
            self.record.toggle_banker(row + 1)
            self.counts["banker marks"] += 1
            self.value_action = True  # the total the marking shows comes after the move
        if column in (ODDS, OUTCOME):
            # A click inside an open editor puts the caret where it lands: End makes it known.
            # A report that the click brought up (leaving an edit recalculates) is closed first.
            if self.d.sync() > 1:
                self.handle_boxes()
            self.d.keys("End")
            if self.in_editor() and (row, column) == self.cell:
                self.record.editor.edge(True)
            else:
                self.pending_end = True

    def click_below_the_events(self):
        x, y, width, height = self.form.Grid.extents()
        rows = self.form.Grid.table_size()[0]
        last = self.form.Grid.cell(rows - 1, 0).extents()
        # Just below the last row: the grid's bottom edge can be a scroll bar (odds too wide for
        # their column scroll the grid sideways), and a click there only scrolls.
        below = last[1] + last[3] + 4
        if below + SCROLL_BAR_ROOM >= y + height:
            return self.click_combination()
        self.click_at(x + 10, below, "the events grid below its rows")
        if self.in_editor():
            self.explicit_commit = True

    def random_point(self, node):
        x, y, width, height = node.extents()
        return x + self.rng.randrange(2, width - 2), y + self.rng.randrange(2, height - 2)

    def click_combination(self):
        self.click_at(*self.random_point(self.form.GridV), "the combinations grid")

    def random_edit(self):
        return self.rng.choice(list(self.edits))

    def click_edit(self):
        name = self.random_edit()
        self.click_at(*self.random_point(self.edits[name]), f"the {name} edit")
        self.leave_grid()
        self.adopt = True  # the click may land on the up/down buttons

    def retype_edit(self):
        name = self.random_edit()
        if name == "stake":
            text = self.rng.choice(["", str(self.rng.randrange(0, 1000)), f"{self.rng.randrange(0, 100)}.{self.rng.randrange(0, 100)}",
                                    f"{self.rng.randrange(0, 10)}.{self.rng.randrange(0, 10)}"])
        else:
            text = self.rng.choice(["", str(self.rng.randrange(0, 31)), str(self.rng.randrange(1, 25)), str(self.rng.randrange(1, 10))])
        self.log.append(f"retype the {name} edit with {text!r} ({self.focus}, cell {self.cell})")
        # The click commits the events grid's editor; a report of odds too large to store is
        # closed before the typing, which the modal report would otherwise take.
        self.d.click_node(self.edits[name])
        if self.d.sync() > 1:
            self.handle_boxes()
        self.d.keys("ctrl+a")
        if text:
            self.d.type(text)
        else:
            self.d.keys("BackSpace")
        self.leave_grid()
        # Every keystroke changes the value and runs the handlers, from the emptied text on.
        if name == "n" and self.record.values["k"] is None:
            # With k empty, the first digit's recalculation reports; the modal report takes the rest.
            text = text[:1]
        if not text:
            self.record.set_value(name, None)
        for end in range(1, len(text) + 1):
            self.record.set_value(name, self.record.rules[name].typed(text[:end]))
        self.value_action = True

    def click_calc(self):
        # A report of odds too large to store, brought up as the click takes the focus, takes the click.
        fails = self.commit_fails()
        self.click_at(*self.form.Button1.centre(), "Calc")
        if not fails:
            self.record.recalculate()

    def click_anywhere(self):
        """A click on the window's bare background, which must change nothing."""
        left, top, width, height = self.window
        controls = [self.link] + [self.box(node) for node in (
            self.form.analysisLink, self.form.SlipButton, self.form.Grid, self.form.GridV, self.form.vrnt, self.form.strok, self.form.Summ, self.form.Button1)]
        for _ in range(50):
            x, y = left + self.rng.randrange(width), top + self.rng.randrange(height)
            if not any(x0 <= x <= x1 and y0 <= y <= y1 for x0, y0, x1, y1 in controls):
                return self.click_at(x, y, "the window")

    @staticmethod
    def box(node):
        x, y, width, height = node.extents()
        return x - 2, y - 2, x + width + 2, y + height + 2

    def turn_wheel(self):
        name = self.rng.choice(["GridV", "Grid", "editor", "k", "n", "stake"])
        notches = self.rng.choice([-3, -1, 1, 2, 5])
        if name == "editor" and self.in_editor() and self.visible(self.cell):
            x, y = self.form.Grid.cell(*self.cell).centre()
        else:
            node = {"GridV": self.form.GridV, "Grid": self.form.Grid, "editor": self.form.Grid}.get(name) or self.edits[name]
            x, y = self.random_point(node)
        self.log.append(f"wheel {notches:+d} over {name} at ({x}, {y}) ({self.focus}, cell {self.cell})")
        self.d.wheel(x, y, notches)
        if name in self.edits:
            # The edit takes the focus and steps once per notch; down subtracts. A report of odds
            # too large to store, brought up as the edit takes the focus, takes the turns with it.
            if self.commit_fails():
                self.adopt = True
                return self.leave_grid()
            self.leave_grid()
            self.focus = name
            if name == "n" and self.record.values["k"] is None:
                notches = min(notches, 1, key=abs) if notches > 0 else -1  # the report takes the rest
            for _ in range(abs(notches)):
                self.step(-1 if notches > 0 else +1)

    # ---- the checks

    def handle_boxes(self):
        """Reads every open box; an expected report is closed with Return, anything else fails."""
        while True:
            boxes = self.d.boxes()
            if not boxes:
                return
            for box in boxes:
                if box.title != self.d.box_title or box.text not in EXPECTED_REPORTS:
                    raise Failure(f"unexpected {box}")
                self.reports[box.text] += 1
                self.log.append(f"closed {box}")
                self.d.close_box(box)

    def compare(self):
        """None when the window shows the record, else what differs."""
        record, form = self.record, self.form
        problems = []
        for name, node in self.edits.items():
            shown = form.value(node)
            expected = record.values[name]
            if (shown is None) != (expected is None) or (shown is not None and abs(shown - float(expected)) > 1e-9 * abs(shown)):
                problems.append(f"the {name} edit holds {shown} (text {node.text()!r}), the record {expected}")
        rows = form.Grid.table_size()[0]
        if rows != record.n:
            problems.append(f"{rows} event rows for n = {record.n}")
        else:
            for row in range(rows):
                shown = [form.Grid.cell(row, column).name for column in (ODDS, OUTCOME, EFFECTIVE)]
                expected = [record.cell_text(row, column) for column in (ODDS, OUTCOME, EFFECTIVE)]
                if shown != expected:
                    problems.append(f"event {row + 1} shows {shown}, the record {expected}")
        # A text that changes without changing the value (typing 39 where k is held at 3, leaving
        # an edit that showed 30 for 24) recalculates too; the count is then the same, except while
        # n is empty, when a recalculation finds no combinations. Then 0 is right as well.
        if form.bets() != str(record.bets()) and not (record.values["n"] is None and form.bets() == "0"):
            problems.append(f"bets {form.bets()!r}, the record {record.bets()}")
        return "; ".join(problems) or None

    def check_total(self):
        record = self.record
        if record.values["k"] is None:
            return None  # the recalculation stopped at the empty k, leaving the total as it was
        total = self.form.total()
        if record.too_many_bankers():
            return None if total is None else f"total {total!r} stands with more bankers than events per bet"
        expected = record.total()
        if expected is None:
            # While the stake is empty the total shows no figure: one left over would belong to
            # another system.
            return None if total is None else f"total {total!r} stands while the stake is empty"
        if total is None:
            return "the total is hidden after a recalculation"
        value, magnitude = expected
        if value == "Overflow":
            return None if total == "Overflow" else f"total {total!r}, the record Overflow"
        tolerance = RELATIVE * magnitude
        allowed = {general_text(value), general_text(value - tolerance), general_text(value + tolerance)}
        self.counts["totals compared"] += 1
        return None if total in allowed else f"total {total!r}, the record {sorted(allowed)} ({float(value)!r})"

    def settle(self, before_focus, before_cell, action_name, full, recalculations):
        """Brings the record up to what the action did, then compares it with the window.

        What the action did depends on where the focus and the current cell went, read from the
        window. On a busy machine the program can answer the accessibility bus before it has
        handled the last input, so a reading can be early: the record is brought up to date again
        from a new reading until the window agrees with it and a second reading, after another
        round trip, finds the focus and the cell where the first found them."""
        if self.d.sync() > 1 or full:
            self.handle_boxes()
        before = copy.deepcopy((self.record, self.counts, self.systems, self.value_action, self.pending_end))
        deadline = time.monotonic() + 5
        delay = 0.005
        while True:
            self.record, self.counts, self.systems, self.value_action, self.pending_end = copy.deepcopy(before)
            try:
                self.observe()
                seen = (self.focus, self.cell)
                self.follow(before_focus, before_cell, action_name, recalculations)
                problem = self.compare()
                if problem is None:
                    if self.d.sync() > 1:
                        self.handle_boxes()
                    self.observe()
                    if (self.focus, self.cell) == seen:
                        break
                    problem = f"the focus and current cell went on changing, from {seen} to {(self.focus, self.cell)}"
            except (Failure, dbus.DBusException) as failure:
                problem = str(failure)
            if time.monotonic() > deadline:
                raise Failure(f"{problem} (the focus on {self.focus}, cell {self.cell})")
            time.sleep(delay)
            delay = min(delay * 2, 0.2)
            if self.d.sync() > 1:
                self.handle_boxes()
        record = self.record
        editor = record.editor
        values = ", ".join(f"{name} {'empty' if value is None else format(float(value), 'g')}" for name, value in record.values.items())
        self.log.append(f"   now {self.focus}, cell {self.cell}, {values}"
                        + (f", editor {editor.text!r} caret {editor.caret}{' all selected' if editor.selected() else ''}" if editor else ""))
        if self.recalculated:
            problem = self.check_total()
            if problem:
                raise Failure(problem)

    def follow(self, before_focus, before_cell, action_name, recalculations):
        """Brings the record up to what the action did, given where the focus and the cell are now."""
        record = self.record
        moved = self.cell != before_cell
        if self.expect_move is not None and moved != self.expect_move:
            raise Failure(f"{action_name} {'moved' if moved else 'did not move'} the current cell "
                          f"from {before_cell} to {self.cell}")
        if before_focus == "editor" and record.editor is not None and (self.focus != "editor" or moved or self.explicit_commit):
            record.commit(record.editor.cell, record.editor.text)
            self.counts["commits"] += 1
        if self.focus == "editor" and (before_focus != "editor" or moved or record.editor is None):
            record.editor = Editor(self.cell, record.cell_text(*self.cell))
            if self.pending_end:
                record.editor.edge(True)
        elif self.focus != "editor":
            record.editor = None
        self.pending_end = False  # End follows a click on a cell whose editor opens with it
        if self.adopt:
            self.value_action = True
            for name in ("n", "k", "stake"):
                shown = self.form.value(self.edits[name])
                record.set_value(name, None if shown is None else Fraction(shown).limit_denominator(1000))
        self.recalculated = record.recalculations != recalculations
        if moved and not self.value_action:
            # A move hides the total, after any recalculation that leaving an edit made on the way
            # (an edit shows its value in place of a text that reads otherwise, a change of text).
            if self.form.total() is not None:
                raise Failure(f"{action_name} moved the current cell and the total still shows {self.form.total()!r}")
            self.recalculated = False
        if record.values["k"] is not None and record.values["n"] is not None:
            self.systems.add((record.n, int(record.values["k"])))

    def go(self, count):
        self.observe()
        for number in range(1, count + 1):
            action = self.rng.choices(self.actions, weights=self.weights)[0][1]
            before_focus, before_cell = self.focus, self.cell
            recalculations = self.record.recalculations
            self.expect_move, self.explicit_commit, self.adopt, self.value_action = None, False, False, False
            try:
                self.log.append(f"{number}: {action.__name__}")
                action()
                self.settle(before_focus, before_cell, action.__name__, number % FULL_CHECK_EVERY == 0, recalculations)
            except Exception as failure:  # whatever stops the run is told with the actions before it
                if not isinstance(failure, (Failure, dbus.DBusException)):
                    failure = traceback.format_exc()
                if self.d.app.poll() is not None:
                    ended = f"the program ended, {exit_status(self.d.app.returncode)}"
                    failure = failure if ended in str(failure) else f"{ended} ({failure})"
                steps = "\n  ".join(self.log)
                raise Failure(f"after action {number} of seed {SEED}: {failure}\nlast actions:\n  {steps}") from None
            if number % PROGRESS_EVERY == 0:
                print(f"{number} actions in {time.monotonic() - self.started:.0f} s")
        self.d.check_alive()


def random_input(program):
    started = time.monotonic()
    with Desktop(program) as desktop:
        run = Run(desktop, Form(desktop), Random(SEED))
        run.go(ACTIONS)
        print(f"{ACTIONS} actions from seed {SEED} in {time.monotonic() - started:.0f} s, {len(run.systems)} systems seen "
              f"(largest {max(comb(n, k) for n, k in run.systems)} bets)")
        for what, times in sorted(run.counts.items()):
            print(f"  {what}: {times}")
        for text, times in sorted(run.reports.items()):
            print(f"  report {text!r} closed {times} times")


if __name__ == "__main__":
    main(random_input)
