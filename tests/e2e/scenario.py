"""A person's session with the real window: the default system, four events typed in with their
outcomes picked from the list, the system and stake stepped and typed, Calc, the link, the
largest system of 24 events, scrolling through its 2,704,156 combinations, and a banker marked
and unmarked."""

from fractions import Fraction
from math import comb, isclose

from desktop import Desktop, Failure, Form, main, wait_until

ROW_PITCH = 17  # one row of either grid, in pixels, at the window's font


def expect(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def expect_shown(read, expected, what):
    """Waits for a read-back to show the expected text; a recalculation ends before the next
    event is handled, so this is reached at once unless something is wrong."""
    last = []

    def shown():
        last[:] = [read()]
        return last[0] == expected

    try:
        wait_until(shown, what)
    except Failure:
        raise Failure(f"{what}: expected {expected!r}, the window shows {last[0] if last else None!r}") from None


def total_of(odds, k, stake):
    """The total return of a system: every k-combination's product of effective odds, at an
    equal share of the stake."""
    # The sum of the products over all k-subsets is the k-th elementary symmetric polynomial.
    sums = [Fraction(1)] + [Fraction(0)] * k
    for value in odds:
        for j in range(k, 0, -1):
            sums[j] += sums[j - 1] * value
    return float(sums[k] * Fraction(stake) / comb(len(odds), k))


def top_row(grid):
    """The first row of a table that is on screen, worked out from where row 0 is drawn."""
    grid_top = grid.extents()[1]
    row0_top = grid.cell(0, 0).extents()[1]
    header_and_frame = ROW_PITCH + 1
    return (grid_top + header_and_frame - row0_top) // ROW_PITCH


def scenario(program):
    with Desktop(program) as desktop:
        form = Form(desktop)
        d = desktop

        # The window opens on 3 from 6 at a stake of 20, every event 1.25 and won.
        expect((form.vrnt.text(), form.strok.text(), form.Summ.text()), ("3", "6", "20"), "the edits at start")
        expect(form.bets(), "20", "bets at start")
        expect(form.total(), "39.0625", "total at start")
        expect(form.Grid.table_size(), (6, 4), "events grid at start")
        expect(form.GridV.table_size(), (20, 6), "combinations grid at start")
        expect(form.GridV.row_texts(0), ["1", "1", "2", "3", "1.9531", "1.9531"], "first combination")
        d.expect_no_box("at start")

        # Four events: stepping the count down with the arrow keys.
        d.click_node(form.strok)
        d.keys("Down")
        expect_shown(form.bets, str(comb(5, 3)), "bets at 3 from 5")
        d.keys("Down")
        expect_shown(form.bets, str(comb(4, 3)), "bets at 3 from 4")
        expect(form.Grid.table_size()[0], 4, "event rows at 4 events")

        # Two per combination: typed over, stepped up and back.
        form.retype(form.vrnt, "2")
        expect_shown(form.bets, "6", "bets at 2 from 4")
        d.keys("Up")
        expect_shown(form.bets, "4", "bets after stepping up to 3 from 4")
        d.keys("Down")
        expect_shown(form.bets, "6", "bets after stepping back to 2 from 4")
        expect(form.GridV.table_size(), (6, 5), "combinations grid at 2 from 4")

        # A stake of 10, then one more and one less.
        form.retype(form.Summ, "10")
        expect_shown(form.total, "15.625", "total at a stake of 10")  # 6 bets of 1.5625 at 10/6
        d.keys("Up")
        expect_shown(form.total, "17.1875", "total at a stake of 11")
        d.keys("Down")
        expect_shown(form.total, "15.625", "total at a stake of 10 again")
        d.expect_no_box("after setting the system and the stake")

        # The odds, typed into the grid: Return stores, Down moves on to the next event.
        d.click_node(form.Grid.cell(0, 1))
        d.type("1.90")
        d.keys("Return")
        expect_shown(lambda: form.Grid.cell(0, 1).name, "1.90", "odds of event 1 after Return")
        expect_shown(lambda: form.GridV.cell(0, 3).name, "2.3750", "product of events 1 and 2")  # 1.90 × 1.25
        for odds in ("2.35", "1.45", "1.75"):
            d.keys("Down")
            d.type(odds)
        d.keys("Return")
        expect_shown(lambda: [form.Grid.cell(row, 1).name for row in range(4)], ["1.90", "2.35", "1.45", "1.75"],
                     "odds typed in")
        expect(form.total(), None, "total after the current cell moved")  # hidden until Calc

        # The outcomes. Event 1 keeps "+", typed into the editable list.
        d.click_node(form.Grid.cell(0, 2))
        d.type("+")
        d.keys("Return")
        expect_shown(lambda: form.Grid.cell(0, 2).name, "+", "outcome of event 1")
        # Event 3 is lost: the list opened with Alt+Down, "-" chosen with the keys.
        windows_before = set(d.visible_windows())
        d.click_node(form.Grid.cell(2, 2))
        d.keys("alt+Down")
        wait_until(lambda: set(d.visible_windows()) - windows_before, "the outcome list to open")
        d.keys("Down", "Return")
        wait_until(lambda: set(d.visible_windows()) == windows_before, "the outcome list to close")
        expect(form.Grid.cell(2, 2).name, "+", "outcome of event 3 chosen but not yet stored")
        d.keys("Return")
        expect_shown(lambda: form.Grid.cell(2, 2).name, "-", "outcome of event 3 stored")
        expect(form.Grid.cell(2, 3).name, "0.00", "effective odds of a lost event")
        # Event 4 has its stake returned: the list opened with its button, "1" chosen with the keys.
        d.click_node(form.Grid.cell(3, 2))
        x, y, width, height = form.Grid.cell(3, 2).extents()
        d.click(x + width - 5, y + height // 2)
        wait_until(lambda: set(d.visible_windows()) - windows_before, "the outcome list to open from its button")
        d.keys("Down", "Down", "Return")
        wait_until(lambda: set(d.visible_windows()) == windows_before, "the outcome list to close")
        d.keys("Return")
        expect_shown(lambda: form.Grid.cell(3, 2).name, "1", "outcome of event 4 stored")
        expect(form.Grid.cell(3, 3).name, "1.00", "effective odds of a returned event")
        d.expect_no_box("after entering the events")

        # Calc: the worked example of four events.
        d.click_node(form.Button1)
        expect_shown(form.total, "14.525", "total of the four-event example")
        expect(form.bets(), "6", "bets of the four-event example")
        expect(form.GridV.row_texts(0), ["1", "1", "2", "4.4650", "7.4417"], "combination (1, 2)")
        expect(form.GridV.row_texts(2), ["3", "1", "4", "1.9000", "3.1667"], "combination (1, 4)")
        for row in (1, 3, 5):
            expect(form.GridV.row_texts(row)[3:], ["0.0000", "0.0000"], f"combination {row + 1}, holding the lost event")
        d.expect_no_box("after Calc")

        # The link, with no browser to be found, says so in a plain box that Return closes.
        d.click_node(form.WWW)
        d.sync()
        boxes = wait_until(d.boxes, "the link's report")
        expect([(box.title, box.text) for box in boxes], [(d.box_title, "Error run browser !")], "the link's report")
        d.close_box(boxes[0])
        d.expect_no_box("after closing the link's report")

        # The largest system: 24 events, typed over, then 12 per combination.
        form.retype(form.strok, "24")
        expect_shown(form.bets, str(comb(24, 2)), "bets at 2 from 24")
        expect(form.Grid.table_size()[0], 24, "event rows at 24 events")
        form.retype(form.vrnt, "12")
        expect_shown(form.bets, "2704156", "bets at 12 from 24")
        expect(form.GridV.table_size(), (2704156, 15), "combinations grid at 12 from 24")
        shown_total = float(wait_until(form.total, "the total at 12 from 24"))
        odds = [Fraction("1.90"), Fraction("2.35"), Fraction(0), Fraction(1)] + [Fraction("1.25")] * 20
        expected_total = total_of(odds, 12, 10)
        # The label shows six significant digits.
        if not isclose(shown_total, expected_total, rel_tol=1e-5):
            raise Failure(f"total at 12 from 24: expected about {expected_total}, the window shows {shown_total}")
        d.expect_no_box("at 12 from 24")

        # Scrolling the combinations: Ctrl+End to the last one, Ctrl+Home back, the wheel, PageDown.
        grid = form.GridV
        d.click_node(grid.cell(0, 1))
        d.keys("ctrl+End")
        # Ctrl+End goes to the last cell of the last row, so the grid also scrolls to the right.
        last = grid.cell(2704155, 14)
        wait_until(lambda: last.showing, "the last combination to scroll into view")
        expect(grid.row_texts(2704155, 4), ["2704156", "13", "14", "15"], "the last combination")
        expect(grid.cell(0, 14).showing, False, "the first combination after Ctrl+End")
        d.keys("ctrl+Home")
        wait_until(lambda: grid.cell(0, 0).showing, "the first combination to scroll back into view")
        expect(top_row(grid), 0, "top row after Ctrl+Home")
        d.wheel(*grid.centre(), notches=4)
        wheeled = wait_until(lambda: top_row(grid), "the wheel to scroll the combinations")
        d.keys("Page_Down", "Page_Down")
        wait_until(lambda: top_row(grid) > wheeled, "PageDown to scroll further")
        d.wheel(*grid.centre(), notches=-1)
        d.sync()
        d.expect_no_box("after scrolling")

        # A banker: a click on the first event's number puts it in every bet, and a screen reader
        # hears it; Ctrl+B on the same row takes it out again.
        number = form.Grid.cell(0, 0)
        d.click_node(number)
        expect_shown(form.bets, str(comb(23, 11)), "bets at 12 from 24 with event 1 a banker")
        expect((number.name, number.description), ("1 B", "Banker"), "the banker's number")
        d.keys("ctrl+b")
        expect_shown(form.bets, "2704156", "bets at 12 from 24 with the banker unmarked")
        expect((number.name, number.description), ("1", ""), "the number unmarked")
        d.expect_no_box("after marking a banker")
        d.check_alive()


if __name__ == "__main__":
    main(scenario)
