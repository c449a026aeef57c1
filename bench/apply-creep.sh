#!/bin/sh
# Whether the program's cost on the lighting page (the keyboard view
# repainting the factory effect) grows with the soak's key changes: its CPU
# over SECONDS with the page shown, then CYCLES of the soak's change (game
# mode toggled on the assignment page, "Apply", back to lighting) in quick
# succession, then the same SECONDS again. The CPU is the scheduler's run
# time of all the program's threads (ns, /proc/PID/task/*/schedstat), so
# short spells compare without the 10 ms ticks' rounding; on a busy machine
# compare several runs.
#   bench/apply-creep.sh [BUILD] [CYCLES] [SECONDS]   (defaults: build, 200, 30)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
CYCLES=${2:-200}
SECONDS_SHOWN=${3:-30}
SKINS="$PWD/$BUILD/bin/skins"
. "$(dirname "$0")/xsession.sh"
start_x_session 1400x900x24
. "$(dirname "$0")/skinclick.sh"
start_main_window "$PWD/$BUILD/bin/q905" apply-creep
click_main Page2
xdotool mousemove 0 0

run_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ n += $1 } END { printf "%.0f", n }'; }
wakeups() { cat /proc/"$pid"/task/*/status | awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n }'; }
# measure LABEL: the CPU (% of one core) and the wakeups over SECONDS_SHOWN,
# into the variables LABEL_pct and LABEL_wakeups.
measure() {
  sleep 2
  ns=$(run_ns)
  woke=$(wakeups)
  sleep "$SECONDS_SHOWN"
  pct=$(awk "BEGIN { printf \"%.3f\", ($(run_ns) - $ns) / 1e9 / $SECONDS_SHOWN * 100 }")
  woken=$(($(wakeups) - woke))
  echo "$1: $pct % of one core, $woken wakeups over $SECONDS_SHOWN s"
  eval "$1_pct=$pct $1_wakeups=$woken"
}

measure before
mode=On
ns=$(run_ns)
for _ in $(seq "$CYCLES"); do
  apply_game_mode "$mode"
  [ "$mode" = On ] && mode=Off || mode=On
  sleep 0.1
done
cycle_ms=$(awk "BEGIN { printf \"%.1f\", ($(run_ns) - $ns) / 1e6 / $CYCLES }")
echo "$CYCLES key changes, $cycle_ms ms of CPU each (with the frames meanwhile)"
measure after
"$PWD/$BUILD/bin/q905" Destroy >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
growth=$(awk "BEGIN { printf \"%.1f\", ($after_pct - $before_pct) / $before_pct * 100 }")
echo "growth: $growth %"
echo "result: cycles=$CYCLES seconds=$SECONDS_SHOWN before_pct=$before_pct after_pct=$after_pct growth_pct=$growth before_wakeups=$before_wakeups after_wakeups=$after_wakeups cycle_ms=$cycle_ms"
