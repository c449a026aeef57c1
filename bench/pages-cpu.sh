#!/bin/sh
# CPU of the program while the lighting page shows the factory (moving)
# effect for 30 s: the LED view repaints at its timer's rate. Runs the
# program with the emulated keyboard on a private Xvfb with icewm.
#   bench/pages-cpu.sh [BUILD]   (default build)
set -eu
BUILD=${1:-build}
work=$(mktemp -d)
unset QT_QPA_PLATFORM || true
# The server picks a free display itself, so parallel runs do not collide.
Xvfb -displayfd 3 -screen 0 1400x900x24 3>"$work/display" >/dev/null 2>&1 & xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" HOME="$work" XDG_RUNTIME_DIR="$work"
icewm >/dev/null 2>&1 & wm=$!
sleep 1
"$BUILD/bin/q905" "--emulate=$work/keyboard.state" >/dev/null 2>&1 & program=$!
trap 'kill $program $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 4
window=$(xdotool search --onlyvisible --name "^Q905$" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The "Backlight" tab (item "Page2" of skin_main.ini), then the pointer away.
xdotool mousemove $((X + 290)) $((Y + 77)) click 1 mousemove 0 0
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
hz=$(getconf CLK_TCK)
measure() {
  before=$(ticks)
  sleep 30
  after=$(ticks)
  echo "$1: $(( (after - before) * 1000 / hz )) ms over 30 s = $(awk "BEGIN{printf \"%.2f\", ($after-$before)/$hz/30*100}") % of one core"
}
measure "lighting page shown"
# Minimised, the LED timer holds back: what is left is the rest of the
# program, the emulated keyboard's own effect among it.
xdotool windowminimize "$window"
sleep 2
measure "window minimised"
