#!/bin/sh
# CPU of the whole program while each page is shown for 30 s (the lighting
# page with the factory (moving) effect; the keyboard view repaints at its
# timer's rate on every page), then its wakeups and CPU over 60 s with the
# window minimised and over 60 s closed to the tray. The tray spell starts
# 12 s after the close, once the window's pictures have gone (10 s after it
# hides), so it measures the program idle in the tray; a minimised window
# keeps its pictures. Runs the program with
# the emulated keyboard on a private Xvfb with icewm; the shown window is
# painted through the real X server.
#   bench/pages-cpu.sh [BUILD] [SECONDS]   (defaults: build, 30; the quiet
#   spells take twice as long)
# A wakeup is a context switch of one of the program's threads, voluntary
# or not (/proc/PID/task/*/status).
set -eu
BUILD=${1:-build}
SECONDS_SHOWN=${2:-30}
SECONDS_QUIET=$((SECONDS_SHOWN * 2))
SKINS="$BUILD/bin/skins"
. "$(dirname "$0")/xsession.sh"
start_x_session 1400x900x24
. "$(dirname "$0")/skinclick.sh"
start_main_window "$BUILD/bin/q905" pages-cpu
program=$pid
sleep 1

# A main window item clicked at its centre, then the pointer away.
click() {
  click_main "$1"
  xdotool mousemove 0 0
}

ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
switches() { cat /proc/"$program"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n }'; }
hz=$(getconf CLK_TCK)
# measure LABEL SECONDS: the CPU and the wakeups over that time.
measure() {
  before=$(ticks)
  woke=$(switches)
  sleep "$2"
  after=$(ticks)
  woken=$(($(switches) - woke))
  echo "$1: $(((after - before) * 1000 / hz)) ms over $2 s = $(awk "BEGIN{printf \"%.2f\", ($after-$before)/$hz/$2*100}") % of one core;" \
    "$woken wakeups = $(awk "BEGIN{printf \"%.2f\", $woken/$2}") a second"
}

# Performance is "Page1", lighting "Page2" and assignment "Page3" of skin_main.ini.
click Page2
sleep 2
measure "lighting page shown" "$SECONDS_SHOWN"
click Page3
sleep 2
measure "assignment page shown" "$SECONDS_SHOWN"
click Page1
sleep 2
measure "performance page shown" "$SECONDS_SHOWN"
click Page2
sleep 1
# Minimised, no timer of the pages runs.
xdotool windowminimize "$window"
sleep 2
measure "window minimised" "$SECONDS_QUIET"
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
sleep 2
# The window's close button hides it: the program stays in the tray.
click Exit
sleep 2
if xdotool search --onlyvisible --name "^Q905$" >/dev/null 2>&1; then
  echo "pages-cpu: the main window did not close to the tray" >&2
  exit 2
fi
# Past the release of the closed window's pictures.
sleep 10
measure "closed to the tray" "$SECONDS_QUIET"
