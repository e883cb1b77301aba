"""A person's session with odds as bookmakers write them: the odds format chosen by keys alone from
the context menus (Shift+F10 in the odds editor, the menu key in the result's pick list), a fraction
typed, a dead heat picked from the list and heard in words, the total of the exact odds, and odds
typed to the thousandth in the exact decimals."""

from desktop import Desktop, Form, main, wait_until
from scenario import expect, expect_shown


def session(program):
    with Desktop(program) as desktop:
        form = Form(desktop)
        d = desktop
        odds = [form.Grid.cell(row, 1) for row in range(6)]
        result = form.Grid.cell(0, 2)

        def through_menu(opening_key, *choice):
            """Opens the context menu of the control with the keyboard and chooses with keys."""
            before = set(d.visible_windows())
            d.keys(opening_key)
            wait_until(lambda: set(d.visible_windows()) - before, f"the menu of {opening_key} to open")
            d.keys(*choice)
            wait_until(lambda: set(d.visible_windows()) == before, f"the menu of {opening_key} to close")

        # Escape leaves the menu and the format as they were.
        d.click_node(odds[0])
        through_menu("shift+F10", "Escape")
        expect([cell.name for cell in odds], ["1.25"] * 6, "the odds after Escape")

        # The editor's menu ends with "Odds format": Up, Right, F for fractional.
        through_menu("shift+F10", "Up", "Right", "f")
        expect_shown(lambda: [cell.name for cell in odds], ["1/4"] * 6, "the odds in fractional")
        d.type("5/2")
        d.keys("Return")
        expect_shown(lambda: odds[0].name, "5/2", "odds of event 1 typed as a fraction")

        # A dead heat of 3, picked from the list after the three results of old.
        d.keys("Right")
        before = set(d.visible_windows())
        d.keys("alt+Down")
        wait_until(lambda: set(d.visible_windows()) - before, "the outcome list to open")
        d.keys(*["Down"] * 6, "Return")
        wait_until(lambda: set(d.visible_windows()) == before, "the outcome list to close")
        d.keys("Return")
        expect_shown(lambda: (result.name, result.description), ("dh3", "Dead heat of 3"), "the dead heat stored")
        expect(form.Grid.cell(0, 3).name, "1.17", "effective odds of a dead heat of 3 at 7/2")

        # The menu key in the pick list reaches the same menu: American.
        through_menu("Menu", "Up", "Right", "a")
        expect_shown(lambda: [cell.name for cell in odds], ["+250"] + ["-400"] * 5, "the odds in American")

        # Calc: 10 bets hold event 1 at 7/6 and four others at 1.5625, 10 bets are 1.25 cubed.
        d.click_node(form.Button1)
        expect_shown(form.total, "37.7604", "total of the exact odds")

        # The odds editor's menu again, E for the exact decimals: 1.825 is kept to the thousandth.
        d.click_node(odds[1])
        through_menu("shift+F10", "Up", "Right", "e")
        expect_shown(lambda: [cell.name for cell in odds], ["3.50"] + ["1.25"] * 5, "the odds in exact decimals")
        d.type("1.825")
        d.keys("Return")
        expect_shown(lambda: odds[1].name, "1.825", "odds of event 2 typed to the thousandth")
        # Worked by hand in fractions: the 20 bets of 7/6, 1.825 and 1.25 sum to 8929/192 = 46.5052….
        d.click_node(form.Button1)
        expect_shown(form.total, "46.5052", "total with the exact decimal")
        d.expect_no_box("after the session")
        d.check_alive()


if __name__ == "__main__":
    main(session)
