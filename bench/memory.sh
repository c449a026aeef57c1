#!/bin/sh
# Private anonymous memory of q905 with the emulated keyboard, on a private
# Xvfb with icewm: the figure is RssAnon of /proc/PID/status (the process's
# own anonymous pages: heap, malloc arenas, decoded pictures; not the shared
# backing store nor mapped files). Read after the start has settled with the
# window hidden (`Hide`), then with the main window shown on each page in
# turn (performance, lighting, assignment), each read once the page left
# has been hidden past the skins' release delay (10 s); then once more
# after the window was closed to the tray.
# Usage: bench/memory.sh [BUILD] [SHOTS]   (default build; SHOTS: a folder
# for a screenshot of each page)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
SHOTS=${2:-}
SETTLE=${SETTLE:-4}
PAGE_SETTLE=${PAGE_SETTLE:-12}
case "$BUILD" in /*) Q905="$BUILD/bin/q905" ;; *) Q905="$PWD/$BUILD/bin/q905" ;; esac
. "$(dirname "$0")/xsession.sh"
. "$(dirname "$0")/skinclick.sh"
start_x_session

anon_kb() { awk '/^RssAnon:/ { print $2 }' "/proc/$pid/status"; }

"$Q905" "--emulate=$work/keyboard.state" Hide >/dev/null 2>&1 &
pid=$!
pids="$pids $pid"
sleep "$SETTLE"
hidden=$(anon_kb)
echo "hidden in the tray: RssAnon $hidden kB"

"$Q905" >/dev/null 2>&1 || true # a second start shows the window
wait_main_window memory
eval "$(xdotool getwindowgeometry --shell "$window")"
figures=""
# The page tabs (items Page1..Page3 of skin_main.ini), then the pointer away.
for page in "performance 115" "lighting 311" "assignment 507"; do
  name=${page% *}
  x=${page#* }
  xdotool mousemove $((X + x)) $((Y + 77)) click 1 mousemove 0 0
  sleep "$PAGE_SETTLE"
  kb=$(anon_kb)
  echo "window shown, $name page: RssAnon $kb kB"
  figures="$figures ${name}_kb=$kb"
  [ -n "$SHOTS" ] && import -window "$window" "$SHOTS/$name.png"
done
# The window's close button (item Close of skin_main.ini) sends it back to
# the tray; past the release delay its pictures are gone again.
xdotool mousemove $((X + 1236)) $((Y + 26)) click 1 mousemove 0 0
sleep "$PAGE_SETTLE"
closed=$(anon_kb)
echo "window closed again: RssAnon $closed kB"
"$Q905" Destroy >/dev/null 2>&1 || true
# For bench/run-all.sh.
echo "result: hidden_kb=$hidden$figures closed_kb=$closed"
