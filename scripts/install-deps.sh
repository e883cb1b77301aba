#!/usr/bin/env bash
# Installs the Debian 12 packages Sorvanta needs, skipping those present: with --run, only what
# building and running the program needs (scripts/run.sh); without, also what its tests, fuzzing,
# benchmarks, pictures and package need (scripts/test.sh). As root it installs them; as another
# user through sudo, where there is sudo; otherwise it names what is missing and the command to
# run as root, and fails.
set -euo pipefail

run_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-qpa-plugins libxkbcommon-x11-0 libqt6svg6
  fonts-dejavu-core
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth xdotool imagemagick at-spi2-core
  dbus-daemon x11-utils python3-dbus
  dpkg-dev file locales lintian appstream
)

case "${1:-}" in
  --run) packages=("${run_packages[@]}") ;;
  "") packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "Usage: $0 [--run]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
cannot_install() {
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  echo "install-deps: $1; as root, run:" >&2
  echo "  $install" >&2
  exit 1
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || cannot_install "there is no sudo to install them with"
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
if ! { "${sudo[@]}" apt-get update &&
       "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; }; then
  cannot_install "installing them failed"
fi
