"""A screen reader's session: it keeps what it has read of the window and reads a control or a
cell again only when the program announces a change, so every figure the window changes must be
announced at once. Covers chosen from the sizes menu by keys, the count heard after each, and
the combinations grid's products heard anew after an event's odds are typed."""

from desktop import Desktop, Form, ScreenReader, main, wait_until
from scenario import expect


def session(program):
    with Desktop(program) as desktop:
        form = Form(desktop)
        d = desktop
        reader = ScreenReader(d)
        expect(reader.name(form.Label3), "20", "the count heard at start")

        def choose_cover(downs, what):
            """Opens the sizes menu with F8 and chooses the entry `downs` steps down."""
            before = set(d.visible_windows())
            d.keys("F8")
            wait_until(lambda: set(d.visible_windows()) - before, "the sizes menu to open")
            d.keys(*["Down"] * downs, "Return")
            wait_until(lambda: set(d.visible_windows()) == before, f"the sizes menu to close on {what}")

        # From 3 of 6: One size, 3 to 6, the two full covers, then Trixie, Patent, Yankee.
        choose_cover(6, "Patent")
        expect(reader.name(form.Label3), "7", "the count heard right after a Patent is chosen")
        # Three singles, three doubles and the treble at 1.25 each, at 20/7 a bet: 29.6875.
        expect(reader.name(form.Label7), "29.6875", "the Patent's total heard")
        # From a Patent (1 of 3): One size, 1 to 3, the two full covers, Trixie, Patent, Yankee.
        choose_cover(7, "Yankee")
        expect(reader.name(form.Label3), "11", "the count heard right after a Yankee is chosen")
        # Six doubles, four trebles and the four-fold: 19.62890625 at 20/11 a bet, 35.68892...
        expect(reader.name(form.Label7), "35.6889", "the Yankee's total heard")

        # The Yankee's first bet is the double of events 1 and 2, at 1.25 each: 1.5625. With the
        # first event's odds typed as 2.00 it is 2.5000.
        product = form.GridV.cell(0, 5)
        effective = form.Grid.cell(0, 3)
        expect((reader.name(effective), reader.name(product)), ("1.25", "1.5625"), "the first event and bet heard")
        d.click_node(form.Grid.cell(0, 1))
        d.type("2.00")
        d.keys("Return")
        expect(reader.name(effective), "2.00", "the first event's odds times its result heard after its odds changed")
        expect(reader.name(product), "2.5000", "the first bet's product heard after its odds changed")
        d.expect_no_box("after the session")
        d.check_alive()


if __name__ == "__main__":
    main(session)
