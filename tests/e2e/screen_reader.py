"""A screen reader's session: it keeps what it has read of the window and reads a control or a
cell again only when the program announces a change, so every figure the window changes must be
announced at once. Covers chosen from the sizes menu by keys, the count heard after each, the
combinations grid's products heard anew after an event's odds are typed, and the analysis's
what-if table after the stake is."""

from desktop import Desktop, Form, ScreenReader, main, wait_until
from scenario import expect


def session(program):
    # A screen wide enough for the analysis beside the window, which has no window manager to move.
    with Desktop(program, width=1600, height=900) as desktop:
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

        # The analysis beside the window: the what-if table's first row, every event won, is the
        # total of that Yankee, 27.421875 at 20/11 a bet (49.85795...), and twice that at a stake of 40.
        known = set(d.root.children())
        d.keys("F9")
        pane = wait_until(lambda: next((node for node in d.root.children()
                                        if node not in known and node.name == "Sorvanta: analysis"), None),
                          "the analysis to open")
        nodes = pane.descendants()
        table = next(node for node in nodes if node.name == "What if")
        status = next(node for node in nodes if node.description == "Analysis status")
        stake = next(node for node in nodes if node.description == "Total stake")

        def fresh():
            d.sync()  # the keys given so far are handled, so the analysis of them has started
            wait_until(lambda: status.name == "", "the analysis to be fresh")

        fresh()
        least = table.cell(0, 1)
        expect((reader.name(least), reader.name(stake)), ("49.858", "20"), "the least return with every event won heard")
        d.focus_window()
        form.retype(form.Summ, "40")
        fresh()
        expect((reader.name(least), reader.name(stake)), ("99.7159", "40"), "the least return heard after the stake changed")
        d.sync()
        expect(d.dialog_windows(), {}, "boxes after the session")  # the pane is no box
        d.check_alive()


if __name__ == "__main__":
    main(session)
