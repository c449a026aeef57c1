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
  '| benchmark | figure | goal | met? |' \
  '| `q905_bench_device` `BM_SendCommandWithoutAnswer`: one `SendCommand` to the emulated keyboard that never answers, on the Qt event pump | 0.22 ms of CPU during the 5.0 s wait (0.004 %) | below 2 % of the wait | yes |' \
  '| `q905_bench_device` `BM_SendCommandAnswered`: a command answered at once | 2.15 ms per command (the 2 ms transfer gap), 72 µs of CPU | — | — |' \
  '| `q905_bench_skin` `BM_HandleMouseStep`: one `HandleMouse` step moving the pointer from one button to the next on a 1000 x 650 skin with 150 items | 91 µs in the engine (only the two changed items recomposed); 246 µs including the surface'"'"'s copy of the 2 MB composition | — | — |' \
  '| `q905_bench_keyboard` `BM_ClaimToSettingsLoaded`: claim of a keyboard that takes 1 ms per transfer, to settings loaded (no write needed) | 30 transfers, 94.2 ms (1.05 x) | floor 30 transfers x 3 ms (2 ms gap + 1 ms) = 90 ms | — |' \
  '| `q905_bench_keyboard` `BM_ApplyOneKeyChange`: one key change applied | 6 transfers, 18.2 ms (1.01 x) | at most 1.1 x the floor of 6 transfers x 3 ms (2 ms gap + 1 ms) = 18 ms, the transfers unchanged | yes |' \
  '| `q905_bench_keyboard` `BM_ApplyFullProfileChange`: header, user key table and all 24 blocks changed, applied | 56 transfers, 198.0 ms (1.18 x) | at most 1.1 x the floor of 56 transfers x 3 ms (2 ms gap + 1 ms) = 168 ms, the transfers unchanged | no |' \
  '| `q905_bench_firmware` `BM_FirmwareUpdate`: whole firmware update of the 55808-byte image (180 packets of 128 bytes written and verified) against an emulator taking 1 ms per transfer, to the keyboard'"'"'s return | 734 transfers, 820 ms (1.12 x) | at most 1.2 x the floor of 734 transfers (9 unlock sends, 362 packets sent and answered, the restart sent) x 1 ms = 734 ms | yes |' \
  '| `q905_bench_games` `BM_WindowToSwitchSent`: a bound program'"'"'s window entering `_NET_CLIENT_LIST` (private Xvfb) to the profile switch sent to the emulated keyboard | 1.1 ms to the match, 18.6 ms to the switch written (select, apply without making active) | below 100 ms | yes |' \
  '| `q905_bench_games` `BM_ProcScanWith500Processes`: one pass of the `/proc` fallback (it runs once a second) with 500 processes | 233 µs of CPU (502 processes), 0.023 % of one core | below 0.1 % of one core | yes |' \
  '| `bench/app_start.sh`: start to main window shown (keyboard claimed, window mapped) | 500 ms | under 0.5 s | no |' \
  '| `bench/app_start.sh`: CPU time over 60 s idle, window hidden (`Hide`) | 0.000 % of one core (0 clock ticks; one is 0.017 %) | under 0.1 % | yes |' \
  '| `bench/app_start.sh`: CPU time over 60 s idle, window shown (the pages open, so the LED timer runs) | 3.633 % of one core (218 clock ticks; one is 0.017 %) | under 2 % | no |' \
  '| `bench/pages-cpu.sh`: CPU of `q905 --emulate` over 30 s while the lighting page shows the factory (moving) effect, on Xvfb with icewm; then with the window minimised (the LED timer holds back) | 3.77 % of one core, minimised 0.27 %: the LED view takes 3.50 % | under 2 % for the LED view | no |' \
  '| `bench/soak.sh` for 10 minutes: `q905 --emulate` on Xvfb with icewm, the lighting page showing the factory (moving) effect, every 5 s the game mode switched on the assignment page and applied; RSS sampled every 10 s | RSS 115908 kB at 1 min, 115920 kB at the end (12 kB more); 119 changes, the last one saved in the emulator | RSS growth after the first minute under 2048 kB (`GROWTH_KB`), the last change saved | yes |' \
  '| `bench/soak.sh`: CPU over that run | 4.58 % of one core over 600 s | under 2 % (the LED view'"'"'s goal) | no |' \
  '| `q905_bench_openrgb` `BM_UpdateModeToLiveChange`: an SDK client'"'"'s `UpdateMode` over a loopback socket until the emulated keyboard (1 ms per transfer) has taken the live change | 4 transfers, 10.7 ms (0.89 x) | at most 1.1 x the floor of 4 transfers x 3 ms (2 ms gap + 1 ms) = 12 ms, the transfers unchanged | yes |' \
  '| `bench/openrgb-cpu.sh`: CPU of `q905 --emulate` (offscreen) over 60 s with an SDK client sending 60 `UpdateLEDs` a second, a new colour each (20 live changes a second), against 60 s idle | 2.20 % of one core, idle 0.80 %: 1.40 % above idle | under 1 % above idle | no |' \
  'Measured 2026-12-20 12:37 UTC in one run of `bench/run-all.sh build --soak-minutes 10` (828 s), one benchmark after another, on 15 cores (AMD EPYC), RelWithDebInfo (the default) build, load average 6.89 at the start.'

# A benchmark that reported an error, a program that ended without its
# figures, and no soak: the other rows stay.
variant "jq '.benchmarks[0].error_occurred = true | .benchmarks[0].error_message = \"the update did not succeed\"' firmware.json >f && mv f firmware.json
  head -n 1 pages-cpu.log >p && mv p pages-cpu.log && echo 1 >pages-cpu.rc && rm soak.log soak.rc"
check "failures" 1 \
  '| `q905_bench_firmware` `BM_FirmwareUpdate`: whole firmware update of the 55808-byte image (180 packets of 128 bytes written and verified) against an emulator taking 1 ms per transfer, to the keyboard'"'"'s return | failed: the update did not succeed | at most 1.2 x the floor | — |' \
  '| `bench/pages-cpu.sh`: CPU of `q905 --emulate` over 30 s while the lighting page shows the factory (moving) effect, on Xvfb with icewm; then with the window minimised (the LED timer holds back) | failed: exit status 1, see '"$work/run"'/pages-cpu.log | under 2 % for the LED view | — |' \
  '| `bench/soak.sh`: `q905 --emulate` on Xvfb with icewm, the lighting page showing the factory (moving) effect, every 5 s the game mode switched on the assignment page and applied; RSS sampled every 10 s | not run (`--soak-minutes 10` runs it) | RSS growth after the first minute under 2 MB; CPU under 2 % | — |' \
  '| `q905_bench_keyboard` `BM_ApplyOneKeyChange`: one key change applied | 6 transfers, 18.2 ms (1.01 x) | at most 1.1 x the floor of 6 transfers x 3 ms (2 ms gap + 1 ms) = 18 ms, the transfers unchanged | yes |'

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
variant "jq '(.benchmarks[] | select(.name | startswith(\"BM_ApplyOneKeyChange\"))) |= (.transfers = 7 | .real_time = 19.0 | .time_unit = \"ms\")' keyboard.json >k && mv k keyboard.json"
check "more transfers" 0 \
  '| `q905_bench_keyboard` `BM_ApplyOneKeyChange`: one key change applied | 7 transfers, 19.0 ms (1.06 x) | at most 1.1 x the floor of 6 transfers x 3 ms (2 ms gap + 1 ms) = 18 ms, the transfers unchanged | no |'

[ "$errors" -eq 0 ] || exit 1
echo "all cases passed"
