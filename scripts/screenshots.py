#!/usr/bin/env python3
"""Retakes the pictures in docs/, which the README and the guide show, from the built program, so
they show it as it is: on a display of its own (Xvfb), the window is opened on a slip, driven with
xdotool as a person would, and captured with ImageMagick's import. Look at each picture before committing it.

Usage: scripts/screenshots.py [PROGRAM]   (default build/dev/ui/sorvanta)"""
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(ROOT, "docs")
PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/dev/ui/sorvanta"))

# Places in the window, in its own pixels (ui/WindowLayout.h), for the clicks.
CALC = (269, 84)
ANALYSIS_LINK = (484, 116)
COMBINATION_CELL = (300, 160)     # a cell of the combinations grid
SIXTH_BET_FIRST_EVENT = (279, 238)
EVENT_COLUMNS = {"Odd": 62, "Result": 117}
# The analysis picture sets the windows on a backdrop of this colour.
BACKDROP = "rgb(93,109,126)"


def event_cell(column, row):
    """The middle of an events grid cell: rows of 17 pixels below a header of 17."""
    return EVENT_COLUMNS[column], 17 + (row - 1) * 17 + 8


def slip(n, k, stake, odds, results="", bankers=()):
    """A slip of n events, k per bet; odds in hundredths and results ("+", "-", "1") for the first
    events, the others at their start values (1.25, won)."""
    word = {"+": "won", "-": "lost", "1": "returned"}
    events = [{"banker": number in bankers,
               "odds": odds[number - 1] if number <= len(odds) else 125,
               "outcome": word[results[number - 1]] if number <= len(results) else "won"}
              for number in range(1, 25)]
    return {"format": "sorvanta-slip", "version": 2, "n": n, "k": k, "stake": stake, "events": events}


def repeated(values, count):
    return [values[i % len(values)] for i in range(count)]


class Display:
    """An Xvfb display, and the program started on it one picture at a time."""

    def __init__(self, folder):
        self.folder = folder
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as stream:
            number = stream.readline().strip()
        # The locale, fonts and settings of a fresh desktop, whatever the caller's are.
        self.env = {"PATH": os.environ["PATH"], "DISPLAY": f":{number}", "HOME": folder,
                    "XDG_RUNTIME_DIR": folder, "XDG_CONFIG_HOME": os.path.join(folder, "config"),
                    "XDG_CACHE_HOME": os.path.join(folder, "cache"), "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
                    "QT_QPA_PLATFORM": "xcb"}
        self.program = None

    def close(self):
        self.stop()
        self.xvfb.terminate()
        self.xvfb.wait()

    def run(self, *command):
        return subprocess.run(command, env=self.env, check=True, capture_output=True, text=True).stdout

    def start(self, slip_text=None):
        """Starts the program, on a slip when given one; returns its main window."""
        arguments = [PROGRAM]
        if slip_text is not None:
            path = os.path.join(self.folder, "picture.sorvanta")
            with open(path, "w", encoding="utf-8") as file:
                json.dump(slip_text, file)
            arguments.append(path)
        self.program = subprocess.Popen(arguments, env=self.env, cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main = self.wait_for(lambda: self.window(lambda name: name == "Sorvanta" or name.startswith("Sorvanta —")))
        time.sleep(1)
        return main

    def stop(self):
        if self.program is not None:
            self.program.terminate()
            self.program.wait()
            self.program = None

    def window(self, named, leaving_out=None):
        """The program's first visible window whose name passes `named`, or None."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid)],
                               env=self.env, capture_output=True, text=True).stdout.split()
        for window in found:
            # A window can close between the search and this question: then it has no name.
            name = subprocess.run(["xdotool", "getwindowname", window], env=self.env, capture_output=True,
                                  text=True).stdout.strip()
            if window != leaving_out and named(name):
                return window
        return None

    @staticmethod
    def wait_for(found, seconds=20):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            result = found()
            if result:
                return result
            time.sleep(0.1)
        raise SystemExit("screenshots: the program did not show what was awaited")

    def click(self, window, place, button=1, settle=0.5):
        self.run("xdotool", "mousemove", "--window", window, str(place[0]), str(place[1]), "click", str(button))
        time.sleep(settle)

    def keys(self, *names, settle=0.5):
        self.run("xdotool", "key", *names)
        time.sleep(settle)

    def away(self):
        """The pointer off the window, so no hover shows."""
        self.run("xdotool", "mousemove", "0", "0")
        time.sleep(0.5)

    def capture(self, window, target):
        self.run("import", "-window", window, target)

    def capture_around(self, window, left, top, width, height, target):
        """The screen around a window: `left` and `top` pixels before its corner, width × height."""
        geometry = self.run("xdotool", "getwindowgeometry", "--shell", window)
        place = dict(line.split("=") for line in geometry.split())
        x, y = int(place["X"]) - left, int(place["Y"]) - top
        self.run("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", target)


def picture(name):
    return os.path.join(DOCS, name)


def take_start(display):
    window = display.start()
    display.capture(window, picture("start.png"))


def take_four_events(display):
    window = display.start(slip(4, 2, 10, [190, 235, 145, 175], "++-1"))
    display.click(window, event_cell("Result", 4))   # as after typing its result
    display.click(window, CALC)
    display.away()
    display.capture(window, picture("four-events.png"))


def take_full_scale(display):
    window = display.start(slip(24, 12, 20, []))
    display.click(window, CALC, settle=3)
    display.click(window, COMBINATION_CELL)
    display.keys("ctrl+End", settle=2)               # the last bet's return
    display.away()
    display.capture(window, picture("full-scale.png"))


def take_bankers(display):
    window = display.start(slip(6, 4, 10, [185, 210, 160, 325, 240, 195], bankers=(1, 2)))
    display.click(window, event_cell("Odd", 6))
    display.click(window, CALC)
    display.away()
    display.capture(window, picture("bankers.png"))


def take_analysis(display):
    window = display.start(slip(8, 3, 50, [145, 180, 210, 165, 240, 320, 155, 195]))
    display.click(window, event_cell("Odd", 8))
    display.click(window, CALC)
    display.click(window, ANALYSIS_LINK, settle=3)
    capture_beside_pane(display, window, "analysis.png")


def capture_beside_pane(display, window, name):
    """The window and its analysis pane, once the pane is open, side by side in one picture."""
    pane = display.wait_for(lambda: display.window(lambda title: title.endswith("analysis")))
    display.away()
    main_picture = os.path.join(display.folder, "main.png")
    pane_picture = os.path.join(display.folder, "pane.png")
    display.capture(window, main_picture)
    display.capture(pane, pane_picture)
    # The pane stands 8 pixels right of the window, top edges level; 10 pixels of backdrop around.
    display.run("convert", "-size", "1200x640", f"xc:{BACKDROP}", main_picture, "-geometry", "+10+10", "-composite",
                pane_picture, "-geometry", "+530+10", "-composite", picture(name))


def take_lucky15(display):
    lucky = slip(4, 1, 10, [210, 185, 240, 165], "+-++")
    lucky.update({"version": 3, "sizes": [1, 2, 3, 4], "stakeMode": "total"})
    window = display.start(lucky)
    display.click(window, ANALYSIS_LINK, settle=3)
    capture_beside_pane(display, window, "lucky15.png")


def take_context_menu(display):
    window = display.start()
    display.run("xdotool", "mousemove", "--window", window, *map(str, SIXTH_BET_FIRST_EVENT))
    time.sleep(1)
    display.click(window, SIXTH_BET_FIRST_EVENT, button=3, settle=1)
    display.capture_around(window, 6, 7, 600, 470, picture("context-menu.png"))


def take_fractional(display):
    """Odds typed as fractions, with a half won and a dead heat of 3; the format chosen by keys."""
    window = display.start(slip(5, 3, 10, []))
    display.click(window, event_cell("Odd", 1))
    display.keys("shift+F10", "Up", "Right", "f")    # the editor's menu, Odds format, Fractional
    for odds, result in [("5/2", "+"), ("8/13", "h+"), ("100/30", "dh3"), ("evens", "+"), ("11/10", "-")]:
        display.run("xdotool", "type", "--delay", "50", "--", odds)
        display.keys("Right")
        display.run("xdotool", "type", "--delay", "50", "--", result)
        display.keys("Down", "Left")
    display.click(window, CALC)
    display.away()
    display.capture(window, picture("fractional.png"))


def take_export_progress(display):
    odds = repeated([105, 142, 179, 216, 253, 290, 327], 24)
    window = display.start(slip(24, 12, 100, odds, "".join(repeated("++1+-++", 24))))
    display.click(window, CALC, settle=3)
    display.keys("ctrl+e")
    file_dialog = display.wait_for(lambda: display.window(lambda name: name == "Export bet list"))
    display.run("xdotool", "type", "x.csv")
    display.run("xdotool", "key", "Return")
    # The progress has the file dialog's title, so it is told apart by its window.
    def progress():
        return display.window(lambda name: name == "Export bet list", leaving_out=file_dialog)

    display.wait_for(progress)
    # Frames while the progress shows, kept only when it shows after the capture too; the middle
    # one is about half way.
    frames = []
    while progress():
        frame = os.path.join(display.folder, f"progress-{len(frames)}.png")
        display.capture_around(window, 6, 17, 560, 480, frame)
        if progress():
            frames.append(frame)
    if not frames:
        raise SystemExit("screenshots: the export's progress never showed")
    os.replace(frames[len(frames) // 2], picture("export-progress.png"))


def main():
    with tempfile.TemporaryDirectory(prefix="sorvanta-screenshots-") as folder:
        os.chmod(folder, 0o700)
        display = Display(folder)
        try:
            takes = (take_start, take_four_events, take_full_scale, take_bankers, take_analysis, take_lucky15,
                     take_context_menu, take_fractional, take_export_progress)
            # SCREENSHOTS=lucky15,bankers retakes only those pictures.
            only = [name for name in os.environ.get("SCREENSHOTS", "").split(",") if name]
            for take in (take for take in takes if not only or take.__name__[len("take_"):] in only):
                take(display)
                display.stop()
                print(f"screenshots: {take.__name__[len('take_'):].replace('_', '-')}.png")
        finally:
            display.close()


if __name__ == "__main__":
    main()
