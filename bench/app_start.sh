#!/bin/sh
# Start-up and idle figures of q905 with the embedded emulated keyboard, on a
# private Xvfb with icewm (which has a system tray):
#   start to tray icon shown, start to main window shown,
#   CPU time over IDLE seconds with the window hidden and with it shown.
# Usage: bench/app_start.sh [BUILD] [IDLE]   (defaults: build, 60)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
IDLE=${2:-60}
Q905="$PWD/$BUILD/bin/q905"
work=$(mktemp -d)
pids=""
trap 'kill $pids 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work"
unset QT_QPA_PLATFORM
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
pids="$!"
sleep 1
export DISPLAY=":$(cat "$work/displayfd")"
icewm >/dev/null 2>&1 &
pids="$pids $!"
sleep 1.5

now_ms() { date +%s%3N; }
visible_small() {
  for w in $(xdotool search --onlyvisible --classname q905 2>/dev/null); do
    width=$(xwininfo -id "$w" | sed -n 's/.*Width: //p')
    [ "$width" -le 64 ] && return 0
  done
  return 1
}
visible_main() { xdotool search --onlyvisible --name "^Q905$" >/dev/null 2>&1; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start=$(now_ms)
"$Q905" --emulate >/dev/null 2>&1 &
pid=$!
pids="$pids $pid"
tray=""
window=""
while [ -z "$window" ] && [ $(( $(now_ms) - start )) -lt 20000 ]; do
  [ -z "$tray" ] && visible_small && tray=$(( $(now_ms) - start ))
  visible_main && window=$(( $(now_ms) - start ))
  sleep 0.005
done
echo "start to tray icon: ${tray:-none} ms"
echo "start to main window: ${window:-none} ms"
"$Q905" Destroy >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true

hz=$(getconf CLK_TCK)
"$Q905" --emulate Hide >/dev/null 2>&1 &
pid=$!
pids="$pids $pid"
sleep 3
before=$(cpu_ticks "$pid")
sleep "$IDLE"
after=$(cpu_ticks "$pid")
hidden=$((after - before))
echo "idle hidden: $(echo "scale=3; $hidden * 100 / $hz / $IDLE" | bc) % of one core over $IDLE s"
"$Q905" >/dev/null 2>&1 || true  # a second start shows the window
sleep 3
before=$(cpu_ticks "$pid")
sleep "$IDLE"
after=$(cpu_ticks "$pid")
shown=$((after - before))
echo "idle shown: $(echo "scale=3; $shown * 100 / $hz / $IDLE" | bc) % of one core over $IDLE s"
"$Q905" Destroy >/dev/null 2>&1 || true
# For bench/run-all.sh.
echo "result: tray_ms=${tray:-none} window_ms=${window:-none} idle_s=$IDLE hz=$hz idle_hidden_ticks=$hidden idle_shown_ticks=$shown"
