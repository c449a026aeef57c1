#!/bin/sh
# Start-up and idle figures of q905 with the embedded emulated keyboard, on a
# private Xvfb with icewm (which has a system tray):
#   exec to tray icon mapped (q905 Hide), exec to main window mapped (a plain
#   start, which opens the window when the keyboard is found), each the
#   median of RUNS starts, heard as MapNotify by q905_map_timer;
#   CPU time over IDLE seconds with the window hidden and with it shown.
# Usage: bench/app_start.sh [BUILD] [IDLE] [RUNS]   (defaults: build, 60, 7)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
IDLE=${2:-60}
RUNS=${3:-7}
Q905="$PWD/$BUILD/bin/q905"
TIMER="$PWD/$BUILD/bin/q905_map_timer"
. "$(dirname "$0")/xsession.sh"
start_x_session

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The median of the numbers on stdin, "none" when one of them is.
median() {
  sort -n | awk '{ v[NR] = $1 } /none/ { bad = 1 }
    END { if (bad || NR == 0) print "none"; else print v[int((NR + 1) / 2)] }'
}
# One start under the timer: WAIT FIELD ARGS...; prints the field's figure.
timed_start() {
  wait=$1 field=$2
  shift 2
  line=$("$TIMER" --wait "$wait" --timeout 20000 -- "$Q905" --emulate "$@" 2>/dev/null || true)
  echo "$line" | tr ' ' '\n' | sed -n "s/^$field=//p" | grep . || echo none
}

: >"$work/tray"
: >"$work/window"
i=0
while [ "$i" -lt "$RUNS" ]; do
  timed_start tray tray_ms Hide >>"$work/tray"
  timed_start window window_ms >>"$work/window"
  i=$((i + 1))
done
tray=$(median <"$work/tray")
window=$(median <"$work/window")
echo "exec to tray icon mapped (Hide): median $tray ms of $RUNS: $(tr '\n' ' ' <"$work/tray")"
echo "exec to main window mapped: median $window ms of $RUNS: $(tr '\n' ' ' <"$work/window")"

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
echo "result: tray_ms=$tray window_ms=$window runs=$RUNS idle_s=$IDLE hz=$hz idle_hidden_ticks=$hidden idle_shown_ticks=$shown"
