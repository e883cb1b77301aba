"""A private desktop for one run of the built program: an Xvfb display, a session bus with the
accessibility bus behind it, the program itself, real X input through xdotool, and the window
read back through the accessibility bus, the way a screen reader reads it."""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import dbus

WINDOW_TITLE = "Sorvanta"

ATSPI = "org.a11y.atspi"
ACCESSIBLE = ATSPI + ".Accessible"
PROPERTIES = "org.freedesktop.DBus.Properties"

# Roles and states of the accessibility bus (AtspiRole, AtspiStateType).
ROLE_LABEL = 29
ROLE_TABLE = 55
STATE_SHOWING = 25

# Generous bounds: they only limit how long a broken run waits, never how fast a good one is.
START_TIMEOUT = 30.0
SETTLE_TIMEOUT = 20.0
# A test stops itself, saying where it was, before ctest's limit (600 s) would kill it unheard.
TIME_LIMIT = 560
# Qt's double-click interval (400 ms) and distance (5 pixels) on a desktop without settings, with room.
DOUBLE_CLICK_INTERVAL = 0.5
DOUBLE_CLICK_DISTANCE = 8


class Failure(Exception):
    """A check on the running program failed."""


def exit_status(returncode):
    """How a process ended, in words: its exit status, or the signal that ended it."""
    if returncode is not None and returncode < 0:
        try:
            return f"killed by {signal.Signals(-returncode).name}"
        except ValueError:
            return f"killed by signal {-returncode}"
    return f"exit status {returncode}"


def _die_with_parent():
    # Runs in each child before it starts: a test killed outright takes its desktop with it.
    pr_set_pdeathsig = 1
    ctypes.CDLL(None).prctl(pr_set_pdeathsig, signal.SIGKILL)


def _stop(process, group=False):
    if process is None or process.poll() is not None:
        return
    send = (lambda sig: os.killpg(process.pid, sig)) if group else process.send_signal
    try:
        send(signal.SIGTERM)
        process.wait(timeout=5)
        return
    except (subprocess.TimeoutExpired, ProcessLookupError):
        pass
    try:
        send(signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def wait_until(condition, what, timeout=SETTLE_TIMEOUT):
    """Polls `condition` until it gives a true value, and returns that value."""
    deadline = time.monotonic() + timeout
    delay = 0.005
    last_error = None
    while True:
        try:
            result = condition()
            if result:
                return result
        except dbus.DBusException as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"waited {timeout:.0f} s for {what}{detail}")
        time.sleep(delay)
        delay = min(delay * 2, 0.2)


class Node:
    """One object of the program on the accessibility bus."""

    def __init__(self, bus, owner, path):
        self.bus = bus
        self.owner = str(owner)
        self.path = str(path)
        # False: the object is not first asked to describe its interfaces; they are known.
        self._object = bus.get_object(self.owner, self.path, False)

    def __eq__(self, other):
        return isinstance(other, Node) and (self.owner, self.path) == (other.owner, other.path)

    def __hash__(self):
        return hash((self.owner, self.path))

    def __repr__(self):
        return f"Node({self.path})"

    def _call(self, interface, method, *args):
        return getattr(self._object, method)(*args, dbus_interface=interface)

    def _property(self, interface, name):
        return self._call(PROPERTIES, "Get", interface, name)

    @property
    def name(self):
        return str(self._property(ACCESSIBLE, "Name"))

    @property
    def description(self):
        return str(self._property(ACCESSIBLE, "Description"))

    @property
    def role(self):
        return int(self._call(ACCESSIBLE, "GetRole"))

    def children(self):
        return [Node(self.bus, owner, path) for owner, path in self._call(ACCESSIBLE, "GetChildren")]

    def descendants(self):
        """Every object below this one, without entering tables (their cells can be millions)."""
        found = []
        pending = [self]
        while pending:
            node = pending.pop()
            for child in node.children():
                found.append(child)
                if child.role != ROLE_TABLE:
                    pending.append(child)
        return found

    def states(self):
        low, high = self._call(ACCESSIBLE, "GetState")[:2]
        bits = int(low) | (int(high) << 32)
        return {state for state in range(64) if bits & (1 << state)}

    @property
    def showing(self):
        return STATE_SHOWING in self.states()

    def text(self):
        """The text shown (the Text interface)."""
        return str(self._call(ATSPI + ".Text", "GetText", 0, -1))

    def value(self):
        """The current value (the Value interface)."""
        return float(self._property(ATSPI + ".Value", "CurrentValue"))

    def extents(self):
        """(x, y, width, height) on the screen."""
        x, y, width, height = self._call(ATSPI + ".Component", "GetExtents", dbus.UInt32(0))
        return int(x), int(y), int(width), int(height)

    def centre(self):
        x, y, width, height = self.extents()
        return x + width // 2, y + height // 2

    def cell(self, row, column):
        """One cell of a table."""
        owner, path = self._call(ATSPI + ".Table", "GetAccessibleAt", row, column)
        return Node(self.bus, owner, path)

    def row_texts(self, row, columns=None):
        count = columns if columns is not None else self.table_size()[1]
        return [self.cell(row, column).name for column in range(count)]

    def table_size(self):
        """(rows, columns) of a table."""
        rows = int(self._property(ATSPI + ".Table", "NRows"))
        columns = int(self._property(ATSPI + ".Table", "NColumns"))
        return rows, columns


class Box:
    """A message box the program shows."""

    def __init__(self, node, window, title, text):
        self.node = node
        self.window = window
        self.title = title
        self.text = text

    def __repr__(self):
        return f"box {self.title!r}: {self.text!r}"


class Desktop:
    """Xvfb, a session bus and the program, started together and stopped together, whatever
    happened in between."""

    def __init__(self, program, width=1024, height=768):
        self.program = program
        # The program is known by its file name; its boxes are titled with the application's name.
        self.program_name = os.path.basename(program)
        self.box_title = WINDOW_TITLE
        self.size = (width, height)
        self.directory = None
        self.xvfb = None
        self.session_bus = None
        self.app = None
        self.log = None
        self.env = None
        self.window_id = None
        self.a11y = None
        self.a11y_address = None
        self.root = None
        self.frame = None
        self.last_click = None  # (x, y, time) of the last click of a button

    # ---- starting and stopping

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self._report_output()
            self.close()
            raise
        return self

    def __exit__(self, kind, error, trace):
        if kind is not None:
            self._report_output()
        self.close()
        return False

    def _report_output(self):
        output = self.output()
        if output.strip():
            print(f"The program printed:\n{output}", file=sys.stderr)

    def _start(self):
        for tool in ("Xvfb", "xdotool", "xprop", "dbus-daemon"):
            if shutil.which(tool) is None:
                raise Failure(f"{tool} is not installed (scripts/install-deps.sh installs it)")
        if not os.access(self.program, os.X_OK):
            raise Failure(f"no program at {self.program}")
        self.directory = tempfile.mkdtemp(prefix="sorvanta-e2e-")
        no_programs = os.path.join(self.directory, "bin")
        os.mkdir(no_programs)

        read_end, write_end = os.pipe()
        # No key repeat ("-r"): on a busy machine xdotool's release of a key can come later than
        # the repeat delay, and the server would type the key again on its own.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{self.size[0]}x{self.size[1]}x24",
             "-nolisten", "tcp", "-noreset", "-r"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        display = self._read_line(read_end, "the number of the Xvfb display")
        # Nothing of the caller's desktop reaches the program, and nothing of it is left behind.
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.directory,
            "XDG_RUNTIME_DIR": self.directory,
            "XDG_CONFIG_HOME": os.path.join(self.directory, "config"),
            "XDG_CACHE_HOME": os.path.join(self.directory, "cache"),
            "DISPLAY": f":{display}",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }

        read_end, write_end = os.pipe()
        self.session_bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
            pass_fds=(write_end,), env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, preexec_fn=_die_with_parent)
        os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read_end, "the session bus address")

        program_env = dict(self.env)
        program_env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            # No browser can be found, so the link reports that it could not start one.
            "PATH": no_programs,
        })
        self.log = open(os.path.join(self.directory, "program.log"), "w+b")
        self.app = subprocess.Popen([self.program], env=program_env, stdout=self.log, stderr=subprocess.STDOUT,
                                    preexec_fn=_die_with_parent)
        self.window_id = wait_until(self._main_window, "the window to be mapped", START_TIMEOUT)
        self._connect_accessibility()
        self.focus_window()

    @staticmethod
    def _read_line(fd, what):
        with os.fdopen(fd, "rb") as stream:
            line = stream.readline().decode().strip()
        if not line:
            raise Failure(f"could not read {what}")
        return line

    def close(self):
        _stop(self.app)
        _stop(self.session_bus, group=True)
        _stop(self.xvfb)
        if self.directory:
            self._stop_bus_helpers()
        if self.log is not None:
            self.log.close()
            self.log = None
        if self.directory:
            shutil.rmtree(self.directory, ignore_errors=True)
            self.directory = None

    def _stop_bus_helpers(self):
        # The session bus starts the accessibility bus and its registry in processes of their
        # own; they end by themselves once the session bus is gone. Only processes carrying this
        # run's private directory are waited for, and killed if they stay.
        marker = f"XDG_RUNTIME_DIR={self.directory}".encode()
        deadline = time.monotonic() + 10
        while True:
            left = []
            for pid in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open(f"/proc/{pid}/environ", "rb") as environ:
                        if marker in environ.read().split(b"\0"):
                            left.append(int(pid))
                except OSError:
                    continue
            if not left:
                return
            if time.monotonic() > deadline:
                for pid in left:
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                return
            time.sleep(0.05)

    def output(self):
        """The end of what the program printed (Qt's warnings, a crash message)."""
        if self.log is None:
            return ""
        self.log.flush()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-4000:]

    def check_alive(self):
        if self.app.poll() is not None:
            raise Failure(f"the program ended, {exit_status(self.app.returncode)}")

    # ---- input, through the X server as a person gives it

    def _x(self, program, *args, check=True):
        try:
            result = subprocess.run([program, *map(str, args)], env=self.env, capture_output=True, text=True,
                                    timeout=SETTLE_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"{program} {' '.join(map(str, args))} did not end in {SETTLE_TIMEOUT:.0f} s") from None
        if check and result.returncode != 0:
            raise Failure(f"{program} {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout

    def xdotool(self, *args):
        return self._x("xdotool", *args)

    def keys(self, *names):
        """Presses and releases keys, by their X names (Return, Down, ctrl+End, alt+Down...)."""
        self.xdotool("key", "--delay", 10, *names)

    def type(self, text):
        self.xdotool("type", "--delay", 10, text)

    def click(self, x, y, button=1, repeat=1):
        # A click near the last one, sooner than the double-click interval after it, would be a
        # double click: a click is meant as one, so it waits for the interval to pass.
        if button in (1, 2, 3) and self.last_click is not None:
            last_x, last_y, last_time = self.last_click
            wait = last_time + DOUBLE_CLICK_INTERVAL - time.monotonic()
            if abs(x - last_x) <= DOUBLE_CLICK_DISTANCE and abs(y - last_y) <= DOUBLE_CLICK_DISTANCE and wait > 0:
                time.sleep(wait)
        # The server handles one client's requests in order: the click lands where the pointer went.
        self.xdotool("mousemove", x, y, "click", "--repeat", repeat, "--delay", 20, button)
        if button in (1, 2, 3):
            self.last_click = (x, y, time.monotonic())

    def click_node(self, node, button=1):
        self.click(*node.centre(), button=button)

    def wheel(self, x, y, notches):
        """Turns the wheel over a point; positive notches scroll down."""
        self.click(x, y, button=5 if notches > 0 else 4, repeat=abs(notches))

    def focus_window(self, window=None):
        """Gives the keyboard to a window, as a window manager would."""
        self.xdotool("windowfocus", "--sync", window or self.window_id)

    # ---- windows

    def visible_windows(self):
        """{window id: title} of the program's mapped top-level windows."""
        ids = self._x("xdotool", "search", "--onlyvisible", "--pid", self.app.pid, check=False).split()
        return {int(window): self._x("xdotool", "getwindowname", window, check=False).rstrip("\n")
                for window in ids}

    def _main_window(self):
        self.check_alive()
        for window, title in self.visible_windows().items():
            if title == WINDOW_TITLE:
                return window
        return None

    def dialog_windows(self):
        """{window id: title} of the mapped top-level windows that are dialogs (not pop-up lists)."""
        dialogs = {}
        for window, title in self.visible_windows().items():
            kind = self._x("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", check=False)
            if "_NET_WM_WINDOW_TYPE_DIALOG" in kind:
                dialogs[window] = title
        return dialogs

    # ---- reading, through the accessibility bus

    def _connect_accessibility(self):
        session = dbus.bus.BusConnection(self.env["DBUS_SESSION_BUS_ADDRESS"])
        launcher = session.get_object("org.a11y.Bus", "/org/a11y/bus", False)
        self.a11y_address = str(launcher.GetAddress(dbus_interface="org.a11y.Bus"))
        self.a11y = dbus.bus.BusConnection(self.a11y_address)
        registry = Node(self.a11y, ATSPI + ".Registry", "/org/a11y/atspi/accessible/root")

        def application():
            return next((node for node in registry.children() if node.name == self.program_name), None)

        self.root = wait_until(application, "the program on the accessibility bus", START_TIMEOUT)

        def frame():
            return next((node for node in self.root.children() if node.name == WINDOW_TITLE), None)

        self.frame = wait_until(frame, "the window on the accessibility bus", START_TIMEOUT)

    def sync(self):
        """Returns once the program has handled the input given so far, with the number of its
        top-level windows on the accessibility bus.

        xdotool ends with a round trip, so its events already wait at the program. The first
        call is answered at the latest in the event loop pass that handles them, the second
        in a later pass."""
        self.check_alive()
        self.root.children()
        return len(self.root.children())

    def boxes(self):
        """The message boxes open now: each a dialog window that X shows, with its text read
        from the accessibility bus."""
        self.check_alive()

        def agreeing():
            windows = self.dialog_windows()
            nodes = [node for node in self.root.children() if node != self.frame]
            if len(windows) != len(nodes):
                return None  # one side has not caught up with the other yet
            found = []
            for (window, title), node in zip(sorted(windows.items()), nodes):
                texts = [child.name for child in node.descendants() if child.role == ROLE_LABEL and child.name.strip()]
                found.append(Box(node, window, title, "\n".join(texts)))
            return (found,)

        return wait_until(agreeing, "X and the accessibility bus to agree on the open boxes")[0]

    def close_box(self, box):
        """Closes a box with Return, as a person reads it and presses Enter, and gives the
        keyboard back to the window."""
        self.focus_window(box.window)
        self.keys("Return")
        wait_until(lambda: box.window not in self.visible_windows(), f"{box} to close")
        self.focus_window()

    def expect_no_box(self, context):
        self.sync()
        open_boxes = self.boxes()
        if open_boxes:
            raise Failure(f"{context}: unexpected {open_boxes}")


class ScreenReader:
    """Hears the window as a screen reader does: a name once read is kept, and read again only
    after the program announces on the accessibility bus that it changed. A change the program
    keeps quiet about goes on being heard as it was."""

    def __init__(self, desktop):
        from dbus.mainloop.glib import DBusGMainLoop
        from gi.repository import GLib

        self.desktop = desktop
        self._context = GLib.MainContext.default()
        self._heard = {}
        self._bus = dbus.bus.BusConnection(desktop.a11y_address, mainloop=DBusGMainLoop())
        self._bus.add_signal_receiver(self._changed, signal_name="PropertyChange",
                                      dbus_interface=ATSPI + ".Event.Object", path_keyword="path",
                                      sender_keyword="sender")
        registry = self._bus.get_object(ATSPI + ".Registry", "/org/a11y/atspi/registry", False)
        registry.RegisterEvent("object:property-change:accessible-name", dbus.Array([], signature="s"), "",
                               dbus_interface=ATSPI + ".Registry")
        # The registry tells the program of the listener before it answers; once the program has
        # answered a call after that, it has heard of it.
        desktop.sync()

    def _changed(self, change, *_data, path=None, sender=None):
        if change == "accessible-name":
            self._heard.pop((str(sender), str(path)), None)

    def name(self, node):
        """The node's name as heard: what was read of it last, unless a change was announced since."""
        # Every announcement the program made for the input given so far is in before its answer.
        self.desktop.sync()
        while self._context.iteration(False):
            pass
        key = (node.owner, node.path)
        if key not in self._heard:
            self._heard[key] = node.name
        return self._heard[key]


class Form:
    """The controls of the window, found by what a screen reader announces for them."""

    def __init__(self, desktop):
        self.desktop = desktop
        nodes = desktop.frame.descendants()

        def one(what, match):
            hits = [node for node in nodes if match(node)]
            if len(hits) != 1:
                raise Failure(f"expected one {what} in the window, found {len(hits)}")
            return hits[0]

        self.vrnt = one("events-per-combination edit", lambda n: n.name == "Events per combination")
        self.strok = one("number-of-events edit", lambda n: n.name == "Number of events")
        self.Summ = one("stake edit", lambda n: n.name == "Stake")
        self.Grid = one("events grid", lambda n: n.name == "Events" and n.role == ROLE_TABLE)
        self.GridV = one("combinations grid", lambda n: n.name == "Combinations" and n.role == ROLE_TABLE)
        self.Label3 = one("bet count", lambda n: n.description == "Number of bets")
        self.Label7 = one("total return", lambda n: n.description == "Total return")
        self.Button1 = one("Calc button", lambda n: n.name == "Calc")
        self.WWW = one("web link", lambda n: n.role == ROLE_LABEL and n.name.startswith("http"))
        self.analysisLink = one("analysis link", lambda n: n.name == "Analysis")
        self.SlipButton = one("slip button", lambda n: n.name == "Slip and bet list")

    @staticmethod
    def value(edit):
        """An edit's number, or None while it is empty."""
        if not edit.text().strip():
            return None
        return edit.value()

    def bets(self):
        return self.Label3.name

    def total(self):
        """The total as shown, or None while it is hidden."""
        return self.Label7.name if self.Label7.showing else None

    def retype(self, edit, text):
        """Clicks an edit, selects all its text and types over it."""
        self.desktop.click_node(edit)
        self.desktop.keys("ctrl+a")
        if text:
            self.desktop.type(text)
        else:
            self.desktop.keys("BackSpace")


def main(body):
    """Runs a test body on the program named on the command line; a failure exits non-zero."""
    # Whatever ends the run, it says why: a signal from outside or the run's own time limit
    # becomes a failure where the test is (a test adds its last steps), and the desktop is still
    # taken down. Lines are written out at once, so nothing is lost if the run is killed outright.
    sys.stdout.reconfigure(line_buffering=True)

    def stop(number, _frame):
        if number == signal.SIGALRM:
            raise Failure(f"the test ran out of its {TIME_LIMIT} s")
        raise Failure(f"stopped from outside by {signal.Signals(number).name}")

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(TIME_LIMIT)
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} PATH-TO-SORVANTA")
    started = time.monotonic()
    try:
        body(os.path.abspath(sys.argv[1]))
    except Failure as failure:
        print(f"FAIL after {time.monotonic() - started:.1f} s: {failure}", file=sys.stderr)
        sys.exit(1)
    print(f"passed in {time.monotonic() - started:.1f} s")
