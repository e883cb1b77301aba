"""scripts/install-deps.sh as a user without root, with and without sudo, and as root, against
stand-ins for dpkg-query, apt-get and sudo that say which packages are missing and record what
would be installed; and the configuration scripts/run.sh builds, which asks for no test package."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "install-deps.sh")
NOBODY = 65534

# dpkg-query -W -f=... PACKAGE: installed unless PACKAGE is in $MISSING.
DPKG_QUERY = """#!/bin/bash
for missing in $MISSING; do [ "$missing" = "${@: -1}" ] && exit 1; done
printf 'install ok installed'
"""
# Records each call and succeeds, or fails when $FAIL names it.
RECORDER = """#!/bin/bash
echo "$(basename "$0") $*" >>"$RECORD"
[ "$FAIL" = "$(basename "$0")" ] && exit 1
[ "$(basename "$0")" = sudo ] && exec "$@"
exit 0
"""
TOOLS = ["bash", "env", "grep", "id", "basename"]


def unprivileged():
    """How to run a command as a user without root: as nobody when the tests run as root."""
    if os.getuid() != 0:
        return []
    return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="sorvanta-install-deps-")
        os.chmod(self.folder, 0o777)
        self.record = os.path.join(self.folder, "record")
        # A copy, which nobody can read wherever the source tree is (a root's home is closed).
        self.script = os.path.join(self.folder, "install-deps.sh")
        shutil.copy(SCRIPT, self.script)
        os.chmod(self.script, 0o755)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def bin_folder(self, sudo):
        """A PATH of its own: the stand-ins and the few tools the script runs, so that no sudo of
        this machine is found."""
        folder = os.path.join(self.folder, "bin-sudo" if sudo else "bin")
        if not os.path.isdir(folder):
            os.mkdir(folder)
            for name, text in [("dpkg-query", DPKG_QUERY), ("apt-get", RECORDER)] + ([("sudo", RECORDER)] if sudo else []):
                path = os.path.join(folder, name)
                with open(path, "w") as f:
                    f.write(text)
                os.chmod(path, 0o755)
            for tool in TOOLS:
                os.symlink(shutil.which(tool), os.path.join(folder, tool))
            os.chmod(folder, 0o755)
        return folder

    def run_script(self, arguments, missing, as_root=False, sudo=False, fail=""):
        with open(self.record, "w"):
            pass
        os.chmod(self.record, 0o666)
        environment = {"PATH": self.bin_folder(sudo), "MISSING": " ".join(missing), "RECORD": self.record,
                       "FAIL": fail}
        command = ([] if as_root else unprivileged()) + ["/usr/bin/env", "-i"] + \
            [f"{key}={value}" for key, value in environment.items()] + ["bash", self.script] + arguments
        result = subprocess.run(command, capture_output=True, text=True, cwd=self.folder)
        with open(self.record) as f:
            calls = f.read().splitlines()
        return result, calls

    def test_without_root(self):
        program = ["qt6-base-dev", "fonts-dejavu-core"]
        tests = ["googletest", "clang-format", "lintian"]
        # (what is run, arguments, missing, with sudo, sudo fails, exit status, packages named, calls)
        cases = [
            ("every package, test tools missing", [], tests, False, "", 1, tests, []),
            ("the program's packages, only test tools missing", ["--run"], tests, False, "", 0, None, []),
            ("the program's packages, one of them missing", ["--run"], program[:1] + tests, False, "", 1,
             program[:1], []),
            ("nothing missing", [], [], False, "", 0, None, []),
            ("with sudo", ["--run"], program, True, "", 0, None,
             ["sudo apt-get update", "apt-get update",
              "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends " + " ".join(program),
              "apt-get install -y --no-install-recommends " + " ".join(program)]),
            ("with a sudo that refuses", [], tests, True, "sudo", 1, tests, ["sudo apt-get update"]),
        ]
        for name, arguments, missing, sudo, fail, status, named, calls in cases:
            with self.subTest(name):
                result, recorded = self.run_script(arguments, missing, sudo=sudo, fail=fail)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(recorded, calls)
                self.assertNotIn("command not found", result.stderr)
                if named is None:
                    self.assertEqual(result.stderr, "")
                else:
                    self.assertIn(f"install-deps: these Debian packages are missing: {' '.join(named)}\n",
                                  result.stderr)
                    self.assertIn(f"\n  apt-get update && apt-get install --no-install-recommends {' '.join(named)}\n",
                                  result.stderr)

    @unittest.skipUnless(os.getuid() == 0, "installs as root only when run as root")
    def test_as_root(self):
        result, calls = self.run_script([], ["xvfb", "lintian"], as_root=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(calls, ["apt-get update",
                                 "apt-get install -y --no-install-recommends xvfb lintian"])

    def test_an_unknown_argument(self):
        result, calls = self.run_script(["--everything"], ["xvfb"])
        self.assertEqual((result.returncode, calls), (2, []))
        self.assertIn("Usage:", result.stderr)


class RunConfiguration(unittest.TestCase):
    def test_needs_no_test_package(self):
        # The preset scripts/run.sh builds, configured with GoogleTest and Google Benchmark made
        # impossible to find: it configures, and holds no test.
        with tempfile.TemporaryDirectory(prefix="sorvanta-run-") as build:
            result = subprocess.run(["cmake", "--preset", "run", "-B", build, "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                                     "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
                                    cwd=ROOT, capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            with open(os.path.join(build, "CMakeCache.txt")) as f:
                cache = f.read()
            for package in ("Qt6Test_DIR", "GTest_DIR", "benchmark_DIR", "PYTHON"):
                self.assertNotIn(package, cache)
            tests = subprocess.run(["ctest", "--test-dir", build, "-N"], capture_output=True, text=True)
            self.assertIn("Total Tests: 0", tests.stdout)


if __name__ == "__main__":
    unittest.main()
