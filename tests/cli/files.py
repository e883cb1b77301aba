"""Files on the command line: a bet list or a report that cannot be written whole fails, names
the real cause and keeps the old file; what is not a regular file is never replaced nor read as a
slip; names that are not UTF-8 reach the file system byte for byte; and an export stopped by
Ctrl+C stops the script that ran it. No display is needed."""
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = sys.argv.pop(1)

ENVIRONMENT = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}

OLD = b"an earlier list\r\n"


def run(*arguments, **options):
    options.setdefault("timeout", 120)
    return subprocess.run([PROGRAM, *arguments], capture_output=True, env=ENVIRONMENT, **options)


def limited_files(size):
    """A child whose files may not grow past size bytes: a write beyond fails as on a full disk."""
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, resource.RLIM_INFINITY))
    return limit


class Files(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def old_file(self, name="old.csv"):
        path = self.path(name)
        with open(path, "wb") as file:
            file.write(OLD)
        return path

    def read(self, path):
        with open(path, "rb") as file:
            return file.read()

    def assertFailsNaming(self, result, status, *parts):
        self.assertEqual((result.returncode, result.stdout), (status, b""), result.stderr)
        self.assertEqual(result.stderr.count(b"\n"), 1, result.stderr)
        for part in parts:
            self.assertIn(part.encode() if isinstance(part, str) else part, result.stderr)

    def test_a_list_that_fails_to_write_in_any_block_keeps_the_old_file(self):
        # The start system is one block of 20 bets; 24 events, 4 per bet, 10,626 bets, are many blocks.
        for options, size in (([], 0), ([], 200), (["--events", "24", "--per-bet", "4"], 100000)):
            with self.subTest(options=options, size=size):
                old = self.old_file()
                result = run("--export", old, *options, preexec_fn=limited_files(size))
                self.assertFailsNaming(result, 2, f'The bet list "{old}" cannot be written: File too large.')
                self.assertEqual(self.read(old), OLD)
                self.assertEqual(os.listdir(self.folder.name), ["old.csv"])

    def test_a_full_disk_is_named(self):
        disk = self.path("disk")
        os.mkdir(disk)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk],
                          capture_output=True).returncode != 0:
            self.skipTest("no tmpfs can be mounted here")
        self.addCleanup(subprocess.run, ["umount", disk])
        old = os.path.join(disk, "old.csv")
        with open(old, "wb") as file:
            file.write(OLD)
        with open(os.path.join(disk, "filler"), "wb", buffering=0) as filler:
            try:
                while True:
                    filler.write(b"\0" * 4096)
            except OSError:
                pass
        result = run("--export", old)
        self.assertFailsNaming(result, 2, f'The bet list "{old}" cannot be written: No space left on device.')
        self.assertEqual(self.read(old), OLD)

    def test_what_is_no_regular_file_is_refused_and_kept(self):
        pipe = self.path("pipe")
        os.mkfifo(pipe)
        for arguments in (["--export", pipe], ["--report", pipe]):
            with self.subTest(arguments=arguments):
                # Reading a pipe with no writer, or replacing it, was what went wrong before.
                result = run(*arguments, timeout=10)
                self.assertFailsNaming(result, 2, f'"{pipe}"', "it is not a regular file")
                self.assertTrue(os.path.exists(pipe) and not os.path.isfile(pipe))

    def test_a_report_that_standard_output_cannot_take_fails(self):
        with open("/dev/full", "wb") as full:
            result = subprocess.run([PROGRAM, "--report"], stdout=full, stderr=subprocess.PIPE, env=ENVIRONMENT,
                                    timeout=60)
        self.assertEqual((result.returncode, result.stderr.count(b"\n")), (1, 1), result.stderr)
        self.assertIn(b"No space left on device", result.stderr)
        closed = subprocess.run(f'exec "{PROGRAM}" --report >&-', shell=True, stderr=subprocess.PIPE,
                                env=ENVIRONMENT, timeout=60)
        self.assertEqual((closed.returncode, closed.stderr.count(b"\n")), (1, 1), closed.stderr)

    def test_names_that_are_not_utf8_are_kept_byte_for_byte(self):
        folder = os.fsencode(self.folder.name)
        listing = folder + b"/caf\xe9.csv"
        result = run(b"--export", listing)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(os.listdir(folder), [b"caf\xe9.csv"])
        slip = folder + b"/r\xe9sultat.sorvanta"
        with open(slip, "w", encoding="utf-8") as file:
            json.dump({"format": "sorvanta-slip", "version": 1, "n": 4, "k": 2, "stake": 10,
                       "events": [{"odds": 190, "outcome": "won"}] * 24}, file)
        result = run(b"--report", slip)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(json.loads(result.stdout)["bets"], 6)

    def test_ctrl_c_during_an_export_stops_the_script_that_runs_it(self):
        target = self.path("full.csv")
        script = subprocess.Popen(["bash", "-c", f'"$0" --export "{target}" --events 24 --per-bet 12; echo next line',
                                   PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENVIRONMENT,
                                  start_new_session=True)
        self.addCleanup(lambda: script.poll() is None and os.killpg(script.pid, signal.SIGKILL))
        deadline = time.monotonic() + 60
        while not any(name.startswith(".sorvanta") for name in os.listdir(self.folder.name)):
            self.assertLess(time.monotonic(), deadline, "the export never began")
            time.sleep(0.01)
        time.sleep(0.2)
        os.killpg(script.pid, signal.SIGINT) # as a terminal sends Ctrl+C to the whole group
        out, error = script.communicate(timeout=120)
        self.assertEqual(out, b"")
        self.assertIn(b"was not written: it was interrupted", error)
        self.assertEqual(os.listdir(self.folder.name), [])


if __name__ == "__main__":
    unittest.main()
