#!/bin/sh
# Runs a command on a virtual 1024 x 768 X display managed by openbox, as on a
# desktop: windows get a frame, a title bar and the keyboard focus from the
# window manager. With --dpi N first, the display has N dots per inch and
# Xft.dpi: N in its resources, as a desktop set to that font size does.
# Exits 77 (skipped) when the tools are missing.
dpi=
if [ "$1" = "--dpi" ]; then
  dpi=$2
  shift 2
  command -v xrdb >/dev/null 2>&1 || exit 77
fi
for tool in xvfb-run openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || exit 77
done
exec xvfb-run -a -s "-screen 0 1024x768x24${dpi:+ -dpi $dpi}" sh -c '
  dpi=$1
  shift
  openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
  # Until the window manager has announced itself, windows get no frame.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    [ "$tries" -gt 100 ] && break
    sleep 0.1
  done
  # Only now: the server forgets the resources when its last client leaves.
  if [ -n "$dpi" ]; then
    echo "Xft.dpi: $dpi" | xrdb -nocpp -merge || exit 1
  fi
  "$@"
  status=$?
  kill "$manager" 2>/dev/null
  exit "$status"' under_openbox "$dpi" "$@"
