#!/bin/sh
# bench/run-all.sh --from on canned outputs of one run: the figures read from
# every benchmark's output, the goals judged, and a benchmark that failed or
# left no figure turns the exit status to 1 without hiding the other rows.
#   run-all-table.sh SOURCE_DIR CANNED_DIR
set -u
root=$1
canned=$2
for tool in jq awk; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
errors=0

# A fresh copy of the canned run, changed by a command run inside it.
variant() {
  rm -rf "$work/run"
  cp -r "$canned" "$work/run"
  (cd "$work/run" && eval "$1")
}

# Runs the table; checks the exit status and that every expected line is
# in the output as a whole line.
check() {
  name=$1 status=$2
  shift 2
  sh "$root/bench/run-all.sh" --from "$work/run" >"$work/out" 2>"$work/err"
  rc=$?
  if [ "$rc" -ne "$status" ]; then
    echo "$name: exit status $rc, expected $status"
    cat "$work/err"
    errors=$((errors + 1))
  fi
  for line in "$@"; do
    if ! grep -qxF -- "$line" "$work/out"; then
      echo "$name: missing line: $line"
      errors=$((errors + 1))
    fi
  done
  [ "$errors" -eq 0 ] || cat "$work/out"
}

variant ":"
check "canned run" 0 \
  '| `q905_bench_bus` `BM_SetKeyAction`: one key change written, over the session bus and called directly, against an emulator taking 1 ms per transfer | 6 transfers, 15.9 ms over the bus (0.88 x), 15.2 ms directly: the bus adds 0.70 ms | at most 1.1 x the floor of 6 transfers x 3 ms = 18 ms, the bus adding at most 2 ms, the transfers unchanged | yes |' \
  '| benchmark | figure | goal | met? |' \
  '| `q905_bench_device` `BM_SendCommandWithoutAnswer`: one `SendCommand` to the emulated keyboard that never answers, on the Qt event pump | 0.22 ms of CPU during the 5.0 s wait (0.004 %) | below 2 % of the wait | yes |' \
  '| `q905_bench_device` `BM_SendCommandAnswered`: a command answered at once | 2.15 ms per command (the 2 ms transfer gap), 72 µs of CPU | — | — |' \
  '| `q905_bench_skin` `BM_HandleMouseStep`: one `HandleMouse` step moving the pointer from one button to the next on a 1000 x 650 skin with 150 items | 91 µs in the engine (only the two changed items recomposed); 246 µs including the surface'"'"'s copy of the 2 MB composition | — | — |' \
  '| `q905_bench_keyboard` `BM_ClaimToSettingsLoaded`: claim of a keyboard that takes 1 ms per transfer, to settings loaded (no write needed) | 30 transfers, 94.2 ms (1.05 x) | floor 30 transfers x 3 ms (2 ms gap + 1 ms) = 90 ms | — |' \
  '| `q905_bench_keyboard` `BM_ApplyOneKeyChange/0`: one key change applied | 6 transfers, median 15.4 ms (0.85 x), worst 30.3 ms (1.68 x) of 20 | median at most 1.1 x the floor of 6 transfers x 3 ms (2 ms gap + 1 ms) = 18 ms, the transfers unchanged | yes |' \
  '| `q905_bench_keyboard` `BM_ApplyOneKeyChange/1`: one key change applied, the machine busy (a busy loop on all cores but one, a writer flushing to disk) | 6 transfers, median 17.9 ms (0.99 x), worst 37.5 ms (2.09 x) of 20 | median at most 1.1 x the floor of 6 transfers x 3 ms (2 ms gap + 1 ms) = 18 ms, the transfers unchanged | yes |' \
  '| `q905_bench_keyboard` `BM_ApplyFullProfileChange/0`: header, user key table and all 24 blocks changed, applied | 56 transfers, median 186.8 ms (1.11 x), worst 295.3 ms (1.76 x) of 20 | median at most 1.1 x the floor of 56 transfers x 3 ms (2 ms gap + 1 ms) = 168 ms, the transfers unchanged | no |' \
  '| `q905_bench_keyboard` `BM_ApplyFullProfileChange/1`: the same, the machine busy | 56 transfers, median 217.8 ms (1.30 x), worst 632.1 ms (3.76 x) of 20 | median at most 1.1 x the floor of 56 transfers x 3 ms (2 ms gap + 1 ms) = 168 ms, the transfers unchanged | no |' \
  '| `q905_bench_firmware` `BM_FirmwareUpdate`: whole firmware update of the 55808-byte image (180 packets of 128 bytes written and verified) against an emulator taking 1 ms per transfer, to the keyboard'"'"'s return | 734 transfers, 820 ms (1.12 x) | at most 1.2 x the floor of 734 transfers (9 unlock sends, 362 packets sent and answered, the restart sent) x 1 ms = 734 ms | yes |' \
  '| `q905_bench_games` `BM_WindowToSwitchSent`: a bound program'"'"'s window entering `_NET_CLIENT_LIST` (private Xvfb) to the profile switch sent to the emulated keyboard | 1.1 ms to the match, 18.6 ms to the switch written (select, apply without making active) | below 100 ms | yes |' \
  '| `q905_bench_games` `BM_ProcScanAtCadence`: the `/proc` fallback at its own cadence (once a second, for 20 s, never warm) with 700 processes, in a process namespace of its own (`unshare -Urpf --mount-proc`) | 0.004 % of one core (42 µs a scan, 700 processes, 0 started meanwhile and matched); the thread 0.010 % | at most 0.02 % of one core | yes |' \
  '| `bench/app_start.sh`: `q905 --emulate Hide` on Xvfb with icewm, exec to tray icon mapped (MapNotify, `q905_map_timer`) | 41 ms (median of 7) | at most 50 ms | yes |' \
  '| `bench/app_start.sh`: `q905 --emulate`, exec to main window mapped (keyboard claimed, MapNotify) | 212 ms (median of 7) | at most 150 ms | no |' \
  '| `bench/app_start.sh`: CPU time over 60 s idle, window hidden (`Hide`) | 0.000 % of one core (0 clock ticks; one is 0.017 %) | under 0.1 % | yes |' \
  '| `bench/app_start.sh`: CPU time over 60 s idle, window shown (the pages open, so the LED timer runs) | 3.633 % of one core (218 clock ticks; one is 0.017 %) | under 2 % | no |' \
  '| `bench/pages-cpu.sh`: CPU of `q905 --emulate` on Xvfb with icewm (the keyboard view repaints at its 50 ms timer on every page) over 30 s, the lighting page showing the factory (moving) effect | 3.77 % of one core | at most 0.8 % | no |' \
  '| `bench/pages-cpu.sh`: the same, the assignment page shown | 0.70 % of one core | at most 0.8 % | yes |' \
  '| `bench/pages-cpu.sh`: the same, the performance page shown | 0.80 % of one core | at most 0.8 % | yes |' \
  '| `bench/pages-cpu.sh`: wakeups of the program (context switches of all its threads) over 60 s, the window minimised | 0.00 a second, CPU 0.00 % of one core | 0 a second | yes |' \
  '| `bench/pages-cpu.sh`: wakeups of the program (context switches of all its threads) over 60 s, the window closed to the tray after the pages were shown | 0.20 a second, CPU 0.02 % of one core | 0 a second | no |' \
  '| `bench/memory.sh`: private anonymous memory (`RssAnon`) of `q905 --emulate Hide` on Xvfb with icewm, hidden in the tray after the start | 59.5 MB (59.8 MB once the window was shown and closed again) | at most 20 MB | no |' \
  '| `bench/memory.sh`: `RssAnon` with the main window shown on each page (read once the page left is past its release delay) | performance 59.6 MB, lighting 59.7 MB, assignment 59.8 MB | at most 30 MB on any page | no |' \
  '| `q905_bench_openrgb` `BM_UpdateModeToLiveChange`: an SDK client'"'"'s `UpdateMode` over a loopback socket until the emulated keyboard (1 ms per transfer) has taken the live change | 4 transfers, 10.7 ms (0.89 x) | at most 1.1 x the floor of 4 transfers x 3 ms (2 ms gap + 1 ms) = 12 ms, the transfers unchanged | yes |' \
  '| `bench/openrgb-cpu.sh`: CPU of `q905 --emulate` (offscreen) over 60 s with an SDK client sending 60 `UpdateLEDs` a second, a new colour each (20 live changes a second), against 60 s idle | 2.20 % of one core, idle 0.80 %: 1.40 % above idle | under 1 % above idle | no |' \
  '| `bench/soak.sh` for 10 minutes: `q905 --emulate` on Xvfb with icewm, the lighting page showing the factory (moving) effect, every 5 s the game mode switched on the assignment page and applied; RSS sampled every 10 s | RSS 115908 kB at 1 min, 115920 kB at the end (12 kB more); 119 changes, the last one saved in the emulator | RSS growth after the first minute under 2048 kB (`GROWTH_KB`), the last change saved | yes |' \
  '| `bench/soak.sh`: CPU over that run | 4.58 % of one core over 600 s | under 1 % of one core | no |' \
  'Measured 2026-12-20 12:37 UTC in one run of `bench/run-all.sh build --soak-minutes 10` (828 s), one benchmark after another, on 15 cores (AMD EPYC), RelWithDebInfo (the default) build, load average 6.89 at the start.'

# A benchmark that reported an error, a program that ended without its
# figures, and no soak: the other rows stay.
variant "jq '.benchmarks[0].error_occurred = true | .benchmarks[0].error_message = \"the update did not succeed\"' firmware.json >f && mv f firmware.json
  head -n 1 pages-cpu.log >p && mv p pages-cpu.log && echo 1 >pages-cpu.rc && rm soak.log soak.rc"
check "failures" 1 \
  '| `q905_bench_firmware` `BM_FirmwareUpdate`: whole firmware update of the 55808-byte image (180 packets of 128 bytes written and verified) against an emulator taking 1 ms per transfer, to the keyboard'"'"'s return | failed: the update did not succeed | at most 1.2 x the floor | — |' \
  '| `bench/pages-cpu.sh`: CPU of `q905 --emulate` on Xvfb with icewm (the keyboard view repaints at its 50 ms timer on every page) over 30 s, the lighting page showing the factory (moving) effect | failed: exit status 1, see '"$work/run"'/pages-cpu.log | at most 0.8 % | — |' \
  '| `bench/pages-cpu.sh`: wakeups of the program (context switches of all its threads) over 60 s, the window minimised | failed: exit status 1, see '"$work/run"'/pages-cpu.log | 0 a second | — |' \
  '| `bench/soak.sh`: `q905 --emulate` on Xvfb with icewm, the lighting page showing the factory (moving) effect, every 5 s the game mode switched on the assignment page and applied; RSS sampled every 10 s | not run (`--soak-minutes 10` runs it) | RSS growth after the first minute under 2 MB; CPU under 1 % | — |' \
  '| `q905_bench_keyboard` `BM_ApplyOneKeyChange/0`: one key change applied | 6 transfers, median 15.4 ms (0.85 x), worst 30.3 ms (1.68 x) of 20 | median at most 1.1 x the floor of 6 transfers x 3 ms (2 ms gap + 1 ms) = 18 ms, the transfers unchanged | yes |'

# The soak ends with 1 when RSS grew: its figures stand, the goal is missed.
variant "sed -i 's/rss_end_kb=115920/rss_end_kb=118500/' soak.log && echo 1 >soak.rc"
check "soak grew" 0 \
  '| `bench/soak.sh` for 10 minutes: `q905 --emulate` on Xvfb with icewm, the lighting page showing the factory (moving) effect, every 5 s the game mode switched on the assignment page and applied; RSS sampled every 10 s | RSS 115908 kB at 1 min, 118500 kB at the end (2592 kB more); 119 changes, the last one saved in the emulator | RSS growth after the first minute under 2048 kB (`GROWTH_KB`), the last change saved | no |'

# The last change missing from the emulator's memory misses the goal too.
variant "sed -i 's/saved=on/saved=off/' soak.log && echo 1 >soak.rc"
check "change lost" 0 \
  '| `bench/soak.sh` for 10 minutes: `q905 --emulate` on Xvfb with icewm, the lighting page showing the factory (moving) effect, every 5 s the game mode switched on the assignment page and applied; RSS sampled every 10 s | RSS 115908 kB at 1 min, 115920 kB at the end (12 kB more); 119 changes, but the last one did not reach the emulator (game mode off, expected on) | RSS growth after the first minute under 2048 kB (`GROWTH_KB`), the last change saved | no |'

# Times in another unit than the one the benchmark chose are converted.
variant "jq '(.benchmarks[] | select(.name | startswith(\"BM_LedFrame\"))) |= (.real_time = 2500000 | .time_unit = \"ns\")' pages.json >p && mv p pages.json"
check "unit" 0 \
  '| `q905_bench_pages` `BM_LedFrame`: one LED frame of a moving effect, from the emulated keyboard'"'"'s report to the repainted keyboard view (offscreen) | 2.50 ms | under 2 ms | no |'

# Apply within 1.1 x but with one transfer more than the floor is not met.
variant "jq '(.benchmarks[] | select(.name | startswith(\"BM_ApplyOneKeyChange/0\"))) |= (.transfers = 7 | .median_ms = 19.0)' keyboard.json >k && mv k keyboard.json"
check "more transfers" 0 \
  '| `q905_bench_keyboard` `BM_ApplyOneKeyChange/0`: one key change applied | 7 transfers, median 19.0 ms (1.06 x), worst 30.3 ms (1.68 x) of 20 | median at most 1.1 x the floor of 6 transfers x 3 ms (2 ms gap + 1 ms) = 18 ms, the transfers unchanged | no |'

# Without a namespace of its own the /proc scan's row comes from the games run.
variant "jq --slurpfile p games-proc.json '.benchmarks += [\$p[0].benchmarks[0] | .scan_pct = 0.05]' games.json >g && mv g games.json && rm games-proc.json games-proc.rc"
check "no namespace" 0 \
  '| `q905_bench_games` `BM_ProcScanAtCadence`: the `/proc` fallback at its own cadence (once a second, for 20 s, never warm) with 700 processes, with what else the machine starts meanwhile | 0.050 % of one core (42 µs a scan, 700 processes, 0 started meanwhile and matched); the thread 0.010 % | at most 0.02 % of one core | no |'

# Within 1.1 x the floor over the bus, but more than 2 ms above the direct call.
variant "jq '(.benchmarks[] | select(.name | startswith(\"BM_SetKeyAction/0\"))) |= (.real_time = 12.5)' bus.json >b && mv b bus.json"
check "bus adds too much" 0 \
  '| `q905_bench_bus` `BM_SetKeyAction`: one key change written, over the session bus and called directly, against an emulator taking 1 ms per transfer | 6 transfers, 15.9 ms over the bus (0.88 x), 12.5 ms directly: the bus adds 3.40 ms | at most 1.1 x the floor of 6 transfers x 3 ms = 18 ms, the bus adding at most 2 ms, the transfers unchanged | no |'

[ "$errors" -eq 0 ] || exit 1
echo "all cases passed"
