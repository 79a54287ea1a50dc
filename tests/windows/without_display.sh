#!/bin/sh
# The program started where no display can be opened says so in one plain
# line and exits with status 1; an explicit platform such as offscreen still
# runs. Usage: without_display.sh <program>
program=$1
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A display number that no X server on this machine serves.
free_display=4242
while [ -e "/tmp/.X11-unix/X$free_display" ] || [ -e "/tmp/.X$free_display-lock" ]; do
  free_display=$((free_display + 1))
done

# expect_refusal <case> <expected line> <env arguments...>
expect_refusal() {
  case_name=$1
  expected=$2
  shift 2
  errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "$case_name: exit status $status, not 1"
  [ "$errors" = "$expected" ] || fail "$case_name: standard error was
$errors
instead of
$expected"
  case $errors in
    *Reinstalling*) fail "$case_name: Qt's advice to reinstall is shown" ;;
  esac
}

needs="Kestrane needs an X11 or Wayland display to run."
expect_refusal "no display" \
  "kestrane: no graphical display was found (DISPLAY is not set); $needs"
expect_refusal "a display name that names no server" \
  "kestrane: the graphical display could not be opened (DISPLAY=:unreachable); $needs" \
  DISPLAY=:unreachable
expect_refusal "a display that nobody serves" \
  "kestrane: the graphical display could not be opened (DISPLAY=:$free_display); $needs" \
  DISPLAY=":$free_display"
expect_refusal "a Wayland display and no Wayland support" \
  "kestrane: the graphical display could not be opened (DISPLAY is not set, WAYLAND_DISPLAY=wayland-unreachable); $needs" \
  WAYLAND_DISPLAY=wayland-unreachable XDG_SESSION_TYPE=wayland
expect_refusal "an X11 platform asked for" \
  "kestrane: no graphical display was found (DISPLAY is not set, QT_QPA_PLATFORM=xcb); $needs" \
  QT_QPA_PLATFORM=xcb
# A platform that Qt has no plugin for is named, whatever the display.
expect_refusal "a platform that does not exist" \
  "kestrane: the display platform \"nosuch\" was not found (DISPLAY=:$free_display, QT_QPA_PLATFORM=nosuch); $needs" \
  DISPLAY=":$free_display" QT_QPA_PLATFORM=nosuch
expect_refusal "a platform that does not exist, without a display" \
  "kestrane: the display platform \"nosuch\" was not found (DISPLAY is not set, QT_QPA_PLATFORM=nosuch); $needs" \
  QT_QPA_PLATFORM=nosuch
expect_refusal "two platforms that do not exist" \
  "kestrane: the display platforms \"nosuch\", \"alsonot\" were not found (DISPLAY is not set, QT_QPA_PLATFORM=nosuch;alsonot); $needs" \
  "QT_QPA_PLATFORM=nosuch;alsonot"
# When a platform that exists is also asked for, the missing display is why.
expect_refusal "a platform that does not exist, then X11" \
  "kestrane: no graphical display was found (DISPLAY is not set, QT_QPA_PLATFORM=nosuch;xcb); $needs" \
  "QT_QPA_PLATFORM=nosuch;xcb"

# Offscreen needs no display: the splash window draws its captions (its
# Comic Sans MS stand-in is then mapped) and the program goes on running.
errors_file=$(mktemp)
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen "$program" 2>"$errors_file" &
pid=$!
tries=0
until grep -q ComicNeue "/proc/$pid/maps" 2>/dev/null; do
  tries=$((tries + 1))
  if [ "$tries" -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
    break
  fi
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  grep -q ComicNeue "/proc/$pid/maps" || fail "offscreen: the splash window drew nothing within 30 seconds"
  kill "$pid"
  wait "$pid" 2>/dev/null
else
  wait "$pid"
  fail "offscreen: the program ended with status $?"
fi
grep -q "^kestrane:" "$errors_file" && fail "offscreen: the program complained of a missing display"
# Qt's own messages from start-up still reach standard error.
grep -q "XDG_RUNTIME_DIR not set" "$errors_file" || fail "offscreen: Qt's start-up warning went missing"
rm -f "$errors_file"

[ "$failures" -eq 0 ]
