#!/usr/bin/env bash
# Builds the Debian package from a release build, unpacks it into a temporary folder (never
# installing it) and checks what it holds: the program, the desktop entry that declares the
# slip's MIME type, the icon, the MIME type itself, and dependencies read from the binary. Then
# runs the unpacked program there: a report and an export, read from a slip, without a display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"

cmake --preset release
cmake --build --preset release
rm -f "$build"/sorvanta_*.deb
(cd "$build" && cpack -G DEB)
package="$(ls "$build"/sorvanta_*.deb)"

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$package" "$unpacked"

fail() {
  echo "check-package: $*" >&2
  exit 1
}
for file in usr/bin/sorvanta usr/share/applications/sorvanta.desktop \
            usr/share/icons/hicolor/scalable/apps/sorvanta.svg usr/share/mime/packages/sorvanta.xml; do
  [ -f "$unpacked/$file" ] || fail "the package has no $file"
done
grep -qx 'MimeType=application/x-sorvanta-slip;' "$unpacked/usr/share/applications/sorvanta.desktop" ||
  fail "the desktop entry does not declare the slip's MIME type"
grep -q 'Exec=sorvanta %f' "$unpacked/usr/share/applications/sorvanta.desktop" ||
  fail "the desktop entry does not pass the file to open"
grep -q 'type="application/x-sorvanta-slip"' "$unpacked/usr/share/mime/packages/sorvanta.xml" ||
  fail "the MIME type is not the slip's"
depends="$(dpkg-deb -f "$package" Depends)"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] || fail "dependencies not read from the binary: $depends"

# The unpacked program, run where it was unpacked: a slip of four events, two per bet, stake 10.
cd "$unpacked"
python3 - >slip.sorvanta <<'PYTHON'
import json
events = [{"odds": 190, "outcome": "won"}, {"odds": 235, "outcome": "won"},
          {"odds": 145, "outcome": "lost"}, {"odds": 175, "outcome": "returned"}]
events += [{"odds": 125, "outcome": "won"}] * 20
print(json.dumps({"format": "sorvanta-slip", "version": 1, "n": 4, "k": 2, "stake": 10, "events": events}))
PYTHON
env -u DISPLAY -u WAYLAND_DISPLAY ./usr/bin/sorvanta --report slip.sorvanta >report.json
python3 -c 'import json, sys; report = json.load(open("report.json")); sys.exit(report["bets"] != 6)' ||
  fail "the unpacked program's report is not the slip's: $(cat report.json)"
env -u DISPLAY -u WAYLAND_DISPLAY ./usr/bin/sorvanta --export bets.csv slip.sorvanta
[ "$(head -n 2 bets.csv)" = "$(printf 'Bet,Event 1,Event 2,Product,Return\r\n1,1,2,4.4649999999999999,7.4416666666666664\r')" ] ||
  fail "the unpacked program's export is not the slip's: $(head -n 2 bets.csv)"
echo "check-package: $(basename "$package") holds the program, the desktop entry, the icon and the MIME type; it runs unpacked."
