#!/usr/bin/env bash
# Builds the Debian package from a release build, unpacks it into a temporary folder (never
# installing it) and checks what it holds: the program, the desktop entry that declares the
# slip's MIME type, the icon, the MIME type itself, the software centres' metadata, the manual
# page, the copyright and the changelog, and dependencies read from the binary; and that the build
# has Debian's hardening. lintian must find no error and no warning in the package, and
# appstreamcli no error and no warning in the metadata. Then runs the unpacked program there: a
# report and an export, read from a slip, without a display.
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
# The desktop entry, the metadata and the metadata's component are named by one reverse-DNS id.
id=example.sorvanta.Sorvanta
metainfo=usr/share/metainfo/$id.metainfo.xml
desktop=usr/share/applications/$id.desktop
for file in usr/bin/sorvanta "$desktop" \
            usr/share/icons/hicolor/scalable/apps/sorvanta.svg usr/share/mime/packages/sorvanta.xml \
            usr/share/man/man1/sorvanta.1.gz \
            usr/share/doc/sorvanta/copyright usr/share/doc/sorvanta/changelog.gz "$metainfo"; do
  [ -f "$unpacked/$file" ] || fail "the package has no $file"
done
grep -qx 'MimeType=application/x-sorvanta-slip;' "$unpacked/$desktop" ||
  fail "the desktop entry does not declare the slip's MIME type"
grep -q 'Exec=sorvanta %f' "$unpacked/$desktop" ||
  fail "the desktop entry does not pass the file to open"
grep -q "<id>$id</id>" "$unpacked/$metainfo" && grep -q "<launchable type=\"desktop-id\">$id.desktop<" "$unpacked/$metainfo" ||
  fail "the software centres' metadata is not that of the component $id launched by $id.desktop"
grep -q 'type="application/x-sorvanta-slip"' "$unpacked/usr/share/mime/packages/sorvanta.xml" ||
  fail "the MIME type is not the slip's"
depends="$(dpkg-deb -f "$package" Depends)"
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] || fail "dependencies not read from the binary: $depends"
grep -q '<mediatype>application/x-sorvanta-slip</mediatype>' "$unpacked/$metainfo" ||
  fail "the software centres' metadata does not name the slip's MIME type"

# The latest release the changelog and the metadata name is the package's.
version="$(dpkg-deb -f "$package" Version)"
zcat "$unpacked/usr/share/doc/sorvanta/changelog.gz" >"$unpacked/changelog"
[ "$(dpkg-parsechangelog -l "$unpacked/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's latest entry is not version $version"
grep -q "<release version=\"$version\"" "$unpacked/$metainfo" ||
  fail "the software centres' metadata has no release $version"

# The manual page names every option the program lists.
manual="$(zcat "$unpacked/usr/share/man/man1/sorvanta.1.gz" | sed 's/\\-/-/g')"
for option in $("$build/ui/sorvanta" --help | grep -Eo -- '^ +(-[a-z], )?--[a-z-]+' | grep -Eo -- '--[a-z-]+'); do
  grep -Eq -- "^\.B[IR]* (-[a-z] \", \" )?$option( |\$)" <<<"$manual" ||
    fail "the manual page has no entry for $option"
done

# Every compile of the program has the hardening dpkg-buildflags asks for every flag it can ask
# for (hardening=+all); its link flags are read from the binary by lintian below.
mapfile -t hardening < <(for flags in CPPFLAGS CXXFLAGS; do
  DEB_BUILD_MAINT_OPTIONS='hardening=+all reproducible=-all' DEB_CXXFLAGS_STRIP='-g -O2' dpkg-buildflags --get "$flags"
done | tr ' ' '\n' | sed '/^$/d')
python3 - "$build/compile_commands.json" "$root" "${hardening[@]}" <<'PYTHON' || fail "the release build lacks Debian's hardening"
import json, os, sys
commands, root, wanted = sys.argv[1], sys.argv[2], sys.argv[3:]
program = [c for c in json.load(open(commands))
           if os.path.relpath(c["file"], root).split(os.sep)[0] in ("core", "slips", "cli", "errors", "analysis", "ui")]
lacking = {c["file"]: [flag for flag in wanted if flag not in c["command"].split()] for c in program}
lacking = {f: flags for f, flags in lacking.items() if flags}
for f, flags in sorted(lacking.items()):
    print(f"check-package: {os.path.relpath(f, root)} is compiled without {' '.join(flags)}", file=sys.stderr)
sys.exit(1 if lacking or not wanted or not program else 0)
PYTHON

# lintian: no error and no warning; and of its informational tags, none of the hardening's.
lintian_tags="$(lintian --fail-on warning --display-info "$package")" ||
  fail "lintian finds errors or warnings in $(basename "$package"): $lintian_tags"
! grep -E 'hardening-' <<<"$lintian_tags" || fail "the program is linked without Debian's hardening"
[ -z "$lintian_tags" ] || echo "check-package: lintian: $lintian_tags"
# appstreamcli exits non-zero on any error or warning.
validation="$(appstreamcli validate --no-net "$unpacked/$metainfo" 2>&1)" ||
  fail "the software centres' metadata is not valid: $validation"
echo "check-package: appstreamcli: $validation"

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
echo "check-package: $(basename "$package") holds the program, the desktop entry, the icon, the MIME type, the" \
     "software centres' metadata, the manual page, the copyright and the changelog; it runs unpacked."
