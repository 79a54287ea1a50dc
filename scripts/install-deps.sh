#!/usr/bin/env bash
# Installs what Kestrane needs on Debian 12: with "program" (the default) what
# building and running the program takes, with "test" also what the tests,
# the sanitizer build, the fuzzer and the benchmark take. Safe to run again:
# it only calls apt-get when a package is missing.
set -euo pipefail

program_packages=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libcups2-dev
  fonts-liberation fonts-comic-neue fonts-dejavu-core
)

test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  # sanitizer build, fuzzing and the format check
  clang libclang-rt-14-dev clang-format
  # window and print tests
  xvfb xauth openbox xdotool x11-utils x11-xserver-utils xclip imagemagick poppler-utils python3 python3-pytest
  cups cups-client cups-bsd printer-driver-cups-pdf
  # the end-to-end runs read the program's windows as a screen reader does
  dbus-daemon at-spi2-core python3-dbus
)

case "${1:-program}" in
  program) packages=("${program_packages[@]}") ;;
  test) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [program|test]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
