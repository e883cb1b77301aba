"""Thousands of random keys, clicks and wheel turns on the real window, from a fixed seed.

After every action the program must be alive, the only open box may be one of the reports a
person can cause on purpose, and the window must agree with itself: the bet count is C(n, k) for
the numbers the two system edits hold, the events grid has n rows and the combinations grid one
row per bet. SORVANTA_E2E_SEED and SORVANTA_E2E_ACTIONS change the run."""

import collections
import os
import re
from math import comb
from random import Random

import dbus

from desktop import Desktop, Failure, Form, main, wait_until

SEED = int(os.environ.get("SORVANTA_E2E_SEED", "20240611"))
ACTIONS = int(os.environ.get("SORVANTA_E2E_ACTIONS", "2500"))
FULL_CHECK_EVERY = 50

NULL_REPORT = "Could not convert variant of type (Null) into type (Integer)"
EXPECTED_REPORTS = {
    NULL_REPORT,                          # the events-per-combination edit is empty
    "Invalid floating point operation.",  # odds too large to store
    "Error run browser !",                # the link, with no browser to be found
}
TOTAL_TEXT = re.compile(r"^(Overflow|-?\d+(\.\d+)?(E-?\d{4})?)$")


class Run:
    def __init__(self, desktop, form, rng):
        self.d = desktop
        self.form = form
        self.rng = rng
        self.log = collections.deque(maxlen=40)
        self.reports = collections.Counter()
        self.systems = set()
        self.checks = 0
        self.avoided = []
        for control in (form.WWW, form.SlipButton):
            x, y, width, height = control.extents()
            self.avoided.append((x - 4, y - 4, x + width + 4, y + height + 4))
        self.window = desktop.frame.extents()
        self.actions = [
            (30, self.digit), (5, self.separator), (2, self.sign), (1, self.exponent),
            (6, self.erase), (4, self.caret), (10, self.step), (2, self.page), (1, self.far),
            (5, self.tab), (6, self.enter), (3, self.escape), (2, self.select_all), (2, self.open_list),
            (1, self.space), (1, self.long_number),
            (8, self.click_event_cell), (2, self.click_list_button), (3, self.click_combination),
            (8, self.click_edit), (6, self.retype_edit), (3, self.click_calc), (2, self.click_anywhere),
            (4, self.turn_wheel),
        ]
        self.weights = [weight for weight, _ in self.actions]

    # ---- the actions

    def keys(self, *names):
        self.log.append("key " + " ".join(names))
        self.d.keys(*names)

    def digit(self):
        self.keys(str(self.rng.randrange(10)))

    def separator(self):
        self.keys(self.rng.choice(["period", "comma"]))

    def sign(self):
        self.keys(self.rng.choice(["plus", "minus"]))

    def exponent(self):
        self.keys("e")

    def erase(self):
        self.keys(self.rng.choice(["BackSpace", "Delete"]))

    def caret(self):
        self.keys(self.rng.choice(["Left", "Right", "Home", "End"]))

    def step(self):
        self.keys(self.rng.choice(["Up", "Down"]))

    def page(self):
        self.keys(self.rng.choice(["Page_Up", "Page_Down"]))

    def far(self):
        self.keys(self.rng.choice(["ctrl+Home", "ctrl+End"]))

    def tab(self):
        self.keys(self.rng.choice(["Tab", "shift+Tab"]))

    def enter(self):
        self.keys("Return")

    def escape(self):
        self.keys("Escape")

    def select_all(self):
        self.keys("ctrl+a")

    def open_list(self):
        self.keys("alt+Down")

    def space(self):
        self.keys("space")

    def long_number(self):
        digits = str(self.rng.randrange(1, 10)) + "".join(str(self.rng.randrange(10)) for _ in range(15))
        self.log.append(f"type {digits} and Return")
        self.d.type(digits)
        self.d.keys("Return")

    def click_at(self, x, y, what):
        self.log.append(f"click {what} at ({x}, {y})")
        self.d.click(x, y)

    def click_event_cell(self):
        rows = self.form.Grid.table_size()[0]
        row, column = self.rng.randrange(rows), self.rng.randrange(4)
        x, y = self.form.Grid.cell(row, column).centre()
        self.click_at(x, y, f"event cell ({row}, {column})")

    def click_list_button(self):
        rows = self.form.Grid.table_size()[0]
        row = self.rng.randrange(rows)
        x, y, width, height = self.form.Grid.cell(row, 2).extents()
        self.click_at(x + width - 5, y + height // 2, f"the list button of event {row + 1}")

    def random_point(self, node):
        x, y, width, height = node.extents()
        return x + self.rng.randrange(2, width - 2), y + self.rng.randrange(2, height - 2)

    def click_combination(self):
        self.click_at(*self.random_point(self.form.GridV), "the combinations grid")

    def random_edit(self):
        return self.rng.choice([("k", self.form.vrnt), ("n", self.form.strok), ("stake", self.form.Summ)])

    def click_edit(self):
        name, edit = self.random_edit()
        self.click_at(*self.random_point(edit), f"the {name} edit")

    def retype_edit(self):
        name, edit = self.random_edit()
        text = self.rng.choice(["", str(self.rng.randrange(0, 31)), str(self.rng.randrange(1, 25)),
                                f"{self.rng.randrange(0, 100)}.{self.rng.randrange(0, 100)}"])
        self.log.append(f"retype the {name} edit with {text!r}")
        self.form.retype(edit, text)

    def click_calc(self):
        self.click_at(*self.form.Button1.centre(), "Calc")

    def click_anywhere(self):
        left, top, width, height = self.window
        while True:
            x, y = left + self.rng.randrange(width), top + self.rng.randrange(height)
            # The link is left alone: it would only bring up its report. So is the slip button:
            # its menu leads to file dialogs, which are no part of this run.
            if not any(left_ <= x <= right and top_ <= y <= bottom for left_, top_, right, bottom in self.avoided):
                break
        self.click_at(x, y, "the window")

    def turn_wheel(self):
        target = self.rng.choice([("the combinations grid", self.form.GridV), ("the events grid", self.form.Grid),
                                  ("the k edit", self.form.vrnt), ("the n edit", self.form.strok),
                                  ("the stake edit", self.form.Summ)])
        notches = self.rng.choice([-3, -1, 1, 2, 5])
        x, y = self.random_point(target[1])
        self.log.append(f"wheel {notches:+d} over {target[0]} at ({x}, {y})")
        self.d.wheel(x, y, notches)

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
                if box.text == NULL_REPORT and self.form.value(self.form.vrnt) is not None:
                    raise Failure(f"{box} while the events-per-combination edit shows {self.form.vrnt.text()!r}")
                self.reports[box.text] += 1
                self.log.append(f"closed {box}")
                self.d.close_box(box)

    def consistent(self):
        """None when the window agrees with itself, else what disagrees."""
        form = self.form
        k, n = form.value(form.vrnt), form.value(form.strok)
        bets = form.bets()
        problems = []
        if n is not None and form.Grid.table_size()[0] != int(n):
            problems.append(f"{form.Grid.table_size()[0]} event rows for n = {n}")
        if k is None:
            if bets != "0" or form.GridV.table_size() != (0, 0):
                problems.append(f"bets {bets!r} and grid {form.GridV.table_size()} with k empty")
        elif n is not None and k <= n:
            self.systems.add((int(n), int(k)))
            expected = comb(int(n), int(k))
            if bets != str(expected):
                problems.append(f"bets {bets!r} for {int(k)} from {int(n)}, expected {expected}")
            elif form.GridV.table_size() != (expected, int(k) + 3):
                problems.append(f"combinations grid {form.GridV.table_size()} for {int(k)} from {int(n)}")
        total = form.total()
        if total is not None and not TOTAL_TEXT.match(total):
            problems.append(f"total reads {total!r}")
        return "; ".join(problems) or None

    def check(self, full):
        self.checks += 1
        if self.d.sync() > 1 or full:
            self.handle_boxes()
        last = []

        def agrees():
            last[:] = [self.consistent()]
            return last[0] is None

        try:
            wait_until(agrees, "the window to agree with itself")
        except Failure as failure:
            raise Failure(last[0] if last and last[0] else str(failure)) from None

    def go(self, count):
        self.check(full=True)
        for number in range(1, count + 1):
            action = self.rng.choices(self.actions, weights=self.weights)[0][1]
            try:
                action()
                self.check(full=number % FULL_CHECK_EVERY == 0)
            except (Failure, dbus.DBusException) as failure:
                if self.d.app.poll() is not None:
                    failure = f"the program ended, exit status {self.d.app.returncode}"
                steps = "\n  ".join(self.log)
                raise Failure(f"after action {number} of seed {SEED}: {failure}\nlast actions:\n  {steps}") from None
        self.d.check_alive()


def random_input(program):
    with Desktop(program) as desktop:
        run = Run(desktop, Form(desktop), Random(SEED))
        run.go(ACTIONS)
        print(f"{ACTIONS} actions from seed {SEED}, {run.checks} checks, {len(run.systems)} systems seen "
              f"(largest {max(comb(n, k) for n, k in run.systems)} bets)")
        for text, times in sorted(run.reports.items()):
            print(f"  report {text!r} closed {times} times")


if __name__ == "__main__":
    main(random_input)
