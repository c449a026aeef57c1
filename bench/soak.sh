#!/bin/sh
# Soak run: q905 with the emulated keyboard on a private Xvfb with icewm, the
# lighting page showing the factory (moving) effect, and every 5 s a key
# change a user makes (the game mode switch on the assignment page, toggled)
# written with "Apply". RSS is sampled every 10 s; CPU is taken over the run
# and over each minute, so a cost that creeps up shows as well.
#   bench/soak.sh [BUILD] [MINUTES]   (defaults: build, 10)
# RSS may not grow by more than GROWTH_KB (default 2048) between the first
# minute and the end; the exit status is 1 when it does.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
MINUTES=${2:-10}
GROWTH_KB=${GROWTH_KB:-2048}
Q905="$PWD/$BUILD/bin/q905"
SKINS="$PWD/$BUILD/bin/skins"
. "$(dirname "$0")/xsession.sh"
start_x_session 1400x900x24

. "$(dirname "$0")/skinclick.sh"
start_main_window "$Q905" soak
click_main Page2
xdotool mousemove 0 0

hz=$(getconf CLK_TCK)
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
now() { date +%s; }

start=$(now)
end=$((start + MINUTES * 60))
ticks0=$(cpu_ticks)
next_change=$((start + 5))
next_sample=$((start + 10))
rss_1min=""
next_minute=$((start + 60))
minute_ticks=$ticks0
cpu_first_min=""
cpu_last_min=""
changes=0
mode=On
while [ "$(now)" -lt "$end" ]; do
  kill -0 "$pid" 2>/dev/null || { echo "soak: q905 ended during the run" >&2; exit 2; }
  t=$(now)
  if [ "$t" -ge "$next_change" ]; then
    apply_game_mode "$mode"
    [ "$mode" = On ] && mode=Off || mode=On
    changes=$((changes + 1))
    next_change=$((next_change + 5))
  fi
  if [ "$t" -ge "$next_sample" ]; then
    rss=$(rss_kb)
    echo "$((t - start)) s: RSS $rss kB"
    [ -z "$rss_1min" ] && [ $((t - start)) -ge 60 ] && rss_1min=$rss
    next_sample=$((next_sample + 10))
  fi
  if [ "$t" -ge "$next_minute" ]; then
    ticks=$(cpu_ticks)
    cpu_last_min=$(awk "BEGIN { printf \"%.2f\", ($ticks - $minute_ticks) / $hz / 60 * 100 }")
    [ -z "$cpu_first_min" ] && cpu_first_min=$cpu_last_min
    echo "minute $(((next_minute - start) / 60)): CPU $cpu_last_min %"
    minute_ticks=$ticks
    next_minute=$((next_minute + 60))
  fi
  sleep 0.2
done
ticks1=$(cpu_ticks)
# The loop ends on the last minute's boundary, before it takes that minute.
tail_seconds=$(($(now) - (next_minute - 60)))
if [ "$tail_seconds" -ge 30 ]; then
  cpu_last_min=$(awk "BEGIN { printf \"%.2f\", ($ticks1 - $minute_ticks) / $hz / $tail_seconds * 100 }")
  [ -z "$cpu_first_min" ] && cpu_first_min=$cpu_last_min
  echo "minute $(((next_minute - 60 - start) / 60 + 1)): CPU $cpu_last_min %"
fi
rss_end=$(rss_kb)
seconds=$(($(now) - start))
"$Q905" Destroy >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true

# The last change must have reached the emulated keyboard's memory.
expected=off
[ $((changes % 2)) -eq 1 ] && expected=on
saved=$("$PWD/$BUILD/bin/q905ctl" "--emulate=$work/keyboard.state" status | sed -n 's/^game mode: //p')
echo "key changes applied: $changes (game mode saved: $saved, expected: $expected)"
echo "RSS at 1 min: ${rss_1min:-n/a} kB, at the end: $rss_end kB (limit: +$GROWTH_KB kB)"
cpu=$(awk "BEGIN { printf \"%.2f\", ($ticks1 - $ticks0) / $hz / $seconds * 100 }")
echo "CPU: $cpu % of one core over $seconds s"
# For bench/run-all.sh.
echo "result: minutes=$MINUTES seconds=$seconds changes=$changes saved=${saved:-none} expected=$expected rss_1min_kb=${rss_1min:-none} rss_end_kb=$rss_end growth_limit_kb=$GROWTH_KB cpu_pct=$cpu cpu_first_min_pct=${cpu_first_min:-none} cpu_last_min_pct=${cpu_last_min:-none}"
[ "$saved" = "$expected" ] || { echo "soak: the key changes did not reach the keyboard" >&2; exit 1; }
if [ -n "$rss_1min" ] && [ $((rss_end - rss_1min)) -gt "$GROWTH_KB" ]; then
  echo "soak: RSS grew by $((rss_end - rss_1min)) kB after the first minute" >&2
  exit 1
fi
