#!/bin/sh
# Every benchmark of the project, run once each, one after another, on this
# machine, then one markdown table of their figures against their goals.
#   bench/run-all.sh [BUILD] [--soak-minutes N]
#     BUILD: a built tree relative to the source folder (default build); the
#     script builds nothing and names the targets to build when one is missing.
#     The soak is skipped unless N > 0 (the soak's own default is 10 minutes).
#     Without the soak the run takes about 10 minutes.
#   bench/run-all.sh --from DIR
#     the table of an earlier run, from the outputs it kept in DIR.
# The outputs of a run are kept in BUILD/bench-results (the table in table.md).
# Exit status: 0 when every benchmark ran, whether or not it met its goal
# ("no" in the table); 1 when a benchmark failed to run or gave no figure;
# 2 for a wrong call or something missing.
set -eu
cd "$(dirname "$0")/.."

usage() {
  echo "usage: bench/run-all.sh [BUILD] [--soak-minutes N] | bench/run-all.sh --from DIR" >&2
  exit 2
}

BUILD=build
SOAK=0
FROM=""
while [ $# -gt 0 ]; do
  case "$1" in
    --soak-minutes) [ $# -ge 2 ] || usage; SOAK=$2; shift 2 ;;
    --soak-minutes=*) SOAK=${1#*=}; shift ;;
    --from) [ $# -ge 2 ] || usage; FROM=$2; shift 2 ;;
    -*) usage ;;
    *) BUILD=$1; shift ;;
  esac
done
case "$SOAK" in '' | *[!0-9]*) usage ;; esac
command -v jq >/dev/null 2>&1 || { echo "run-all: jq is missing (scripts/install-deps installs it)" >&2; exit 2; }

# ---------------------------------------------------------------- running

# Runs one benchmark with its output kept as NAME.log; the exit status is
# kept as NAME.rc. The time limit stops a hung benchmark with its children.
run_step() {
  name=$1 limit=$2
  shift 2
  echo "run-all: $name" >&2
  t0=$(date +%s)
  rc=0
  timeout --kill-after=10 "$limit" "$@" >"$OUT/$name.log" 2>&1 </dev/null || rc=$?
  echo "$rc" >"$OUT/$name.rc"
  echo "run-all: $name: exit status $rc, $(($(date +%s) - t0)) s" >&2
}

run_all() {
  case "$BUILD" in /*) BUILD=$(realpath --relative-to=. "$BUILD") ;; esac
  [ -f "$BUILD/CMakeCache.txt" ] || {
    echo "run-all: $BUILD is not a build folder (scripts/dev build makes one)" >&2
    exit 2
  }
  missing=""
  for target in q905 q905ctl q905_map_timer q905_bench_device q905_bench_skin q905_bench_keyboard \
    q905_bench_firmware q905_bench_games q905_bench_pages q905_bench_bus q905_bench_openrgb; do
    [ -x "$BUILD/bin/$target" ] || missing="$missing $target"
  done
  if [ -n "$missing" ]; then
    echo "run-all: missing in $BUILD/bin:$missing" >&2
    echo "run-all: build them with: cmake --build $BUILD -j 6 --target$missing" >&2
    echo "run-all: (the q905_bench_* targets exist when Google Benchmark, libbenchmark-dev, was found)" >&2
    exit 2
  fi
  for tool in Xvfb icewm xdotool xwininfo bc timeout dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || { echo "run-all: $tool is missing (scripts/install-deps)" >&2; exit 2; }
  done

  OUT="$BUILD/bench-results"
  rm -rf "$OUT"
  mkdir -p "$OUT"
  command="bench/run-all.sh $BUILD"
  [ "$SOAK" -gt 0 ] && command="$command --soak-minutes $SOAK"
  started=$(date +%s)
  {
    echo "date=$(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "nproc=$(nproc)"
    echo "cpu=$(sed -n 's/^model name[[:space:]]*: *//p' /proc/cpuinfo | head -n 1)"
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
    echo "build_type=${type:-RelWithDebInfo (the default)}"
    echo "load=$(cut -d ' ' -f 1 /proc/loadavg)"
    echo "command=$command"
  } >"$OUT/meta"

  # The /proc scan counts what the processes of the machine do; where the
  # user may have a process namespace of its own (unshare) it runs in one,
  # with only its own 700 processes, so that its figure is the scan's.
  games_filter=.
  if unshare -Urpf --mount-proc true >/dev/null 2>&1; then
    games_filter=BM_WindowToSwitchSent
    run_step games-proc 120 unshare -Urpf --mount-proc "$BUILD/bin/q905_bench_games" \
      --benchmark_filter=BM_ProcScanAtCadence "--benchmark_out=$OUT/games-proc.json" --benchmark_out_format=json
  fi
  for bench in device skin keyboard firmware games pages openrgb; do
    filter=.
    [ "$bench" = games ] && filter=$games_filter
    run_step "$bench" 300 "$BUILD/bin/q905_bench_$bench" "--benchmark_filter=$filter" \
      "--benchmark_out=$OUT/$bench.json" --benchmark_out_format=json
  done
  # On a session bus of its own.
  run_step bus 120 dbus-run-session -- "$BUILD/bin/q905_bench_bus" "--benchmark_out=$OUT/bus.json" --benchmark_out_format=json
  run_step app_start 300 sh bench/app_start.sh "$BUILD" 60 7
  run_step pages-cpu 360 sh bench/pages-cpu.sh "$BUILD"
  run_step memory 120 sh bench/memory.sh "$BUILD"
  run_step openrgb-cpu 200 sh bench/openrgb-cpu.sh "$BUILD" 60
  [ "$SOAK" -gt 0 ] && run_step soak $((SOAK * 60 + 180)) sh bench/soak.sh "$BUILD" "$SOAK"
  echo "seconds=$(($(date +%s) - started))" >>"$OUT/meta"
}

# ---------------------------------------------------------------- the table

failed=0

# One google benchmark output as lines "NAME<tab>ARG<tab>FIELD<tab>VALUE",
# read once: the run's fields and counters, and its times in ms whatever
# unit they came in as "real_time_ms" and "cpu_time_ms".
flat() {
  [ -f "$FLAT/$1" ] && return 0
  jq -r '
    def in_ms(t): t * ({"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[.time_unit] // 1);
    .benchmarks[]? | select((.run_type // "iteration") == "iteration")
    | (.name | split("/")) as $p
    | . + {real_time_ms: in_ms(.real_time // 0), cpu_time_ms: in_ms(.cpu_time // 0)}
    | to_entries[] | select(.value | type != "object" and type != "array")
    | [$p[0], ($p[1] // ""), .key, (.value | tostring)] | @tsv' "$OUT/$1.json" >"$FLAT/$1" 2>/dev/null ||
    : >"$FLAT/$1"
}

# A field of one google benchmark run: FILE NAME ARG FIELD, where NAME is
# the function's name and ARG its argument ("" for none). Prints "error" for
# a run that failed, nothing when the run or the field is not there.
bm() {
  ran "$1" 0 || return 0
  [ -f "$OUT/$1.json" ] || return 0
  flat "$1"
  awk -F '\t' -v name="$2" -v arg="$3" -v field="$4" '
    $1 == name && (arg == "" || $2 == arg) {
      if (seen == "") seen = $2
      if ($2 != seen) next
      if ($3 == "error_occurred" && $4 == "true") failed = 1
      if ($3 == field) value = $4
    }
    END { if (failed) print "error"; else if (value != "") print value }' "$FLAT/$1"
}

# The message a google benchmark run ended with when it failed.
bm_error() {
  [ -f "$OUT/$1.json" ] || return 0
  flat "$1"
  awk -F '\t' -v name="$2" '$1 == name && $3 == "error_message" { print $4; exit }' "$FLAT/$1"
}

# Whether STEP ended with one of the given exit statuses (STEP S...); a run
# kept without its statuses counts as ended well.
ran() {
  [ -f "$OUT/$1.rc" ] || return 0
  rc=$(cat "$OUT/$1.rc")
  shift
  for ok in "$@"; do [ "$rc" = "$ok" ] && return 0; done
  return 1
}

# A value of a "result:" line of a shell benchmark: STEP KEY. The soak ends
# with 1 when it misses its goal, with its figures printed.
result() {
  if [ "$1" = soak ]; then ran soak 0 1 || return 0; else ran "$1" 0 || return 0; fi
  [ -f "$OUT/$1.log" ] || return 0
  sed -n 's/^result: //p' "$OUT/$1.log" | tail -n 1 | tr ' ' '\n' | sed -n "s/^$2=//p"
}

# Arithmetic on figures as jq prints them, exponents included.
calc() { awk "BEGIN { printf \"%.12g\", $1 }"; }
fmt() { awk -v v="$2" "BEGIN { printf \"%.$1f\", v }"; }
# "yes" when the comparison of two numbers holds: A OP B.
met() { awk -v a="$1" -v b="$3" "BEGIN { print (a $2 b) ? \"yes\" : \"no\" }"; }
is_number() { case "$1" in '' | error | *[!0-9.e+-]*) return 1 ;; esac; }

row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4"; }

# A row whose figures could not be read: the run counts as failed.
failed_row() {
  failed=1
  why="no figure in $OUT/$2.log"
  if ! ran "$2" 0 && ! { [ "$2" = soak ] && ran soak 1; }; then
    why="exit status $(cat "$OUT/$2.rc"), see $OUT/$2.log"
  fi
  [ -n "${3:-}" ] && why="$3"
  row "$1" "failed: $why" "$4" "—"
}

# All values given must be numbers, else the row fails.
numbers() {
  for v in "$@"; do is_number "$v" || return 1; done
}

google_rows() {
  label='`q905_bench_device` `BM_SendCommandWithoutAnswer`: one `SendCommand` to the emulated keyboard that never answers, on the Qt event pump'
  goal="below 2 % of the wait"
  cpu=$(bm device BM_SendCommandWithoutAnswer "" cpu_ms)
  share=$(bm device BM_SendCommandWithoutAnswer "" cpu_share_pct)
  wall=$(bm device BM_SendCommandWithoutAnswer "" real_time_ms)
  if numbers "$cpu" "$share" "$wall"; then
    row "$label" "$(fmt 2 "$cpu") ms of CPU during the $(fmt 1 "$(calc "$wall / 1000")") s wait ($(fmt 3 "$share") %)" \
      "$goal" "$(met "$share" '<' 2)"
  else failed_row "$label" device "$(bm_error device BM_SendCommandWithoutAnswer)" "$goal"; fi

  label='`q905_bench_device` `BM_SendCommandAnswered`: a command answered at once'
  real=$(bm device BM_SendCommandAnswered "" real_time_ms)
  cpu=$(bm device BM_SendCommandAnswered "" cpu_time_ms)
  if numbers "$real" "$cpu"; then
    row "$label" "$(fmt 2 "$real") ms per command (the 2 ms transfer gap), $(fmt 0 "$(calc "$cpu * 1000")") µs of CPU" "—" "—"
  else failed_row "$label" device "$(bm_error device BM_SendCommandAnswered)" "—"; fi

  label='`q905_bench_skin` `BM_HandleMouseStep`: one `HandleMouse` step moving the pointer from one button to the next on a 1000 x 650 skin with 150 items'
  engine=$(bm skin BM_HandleMouseStep 0 real_time_ms)
  copied=$(bm skin BM_HandleMouseStep 1 real_time_ms)
  if numbers "$engine" "$copied"; then
    row "$label" "$(fmt 0 "$(calc "$engine * 1000")") µs in the engine (only the two changed items recomposed); $(fmt 0 "$(calc "$copied * 1000")") µs including the surface's copy of the 2 MB composition" "—" "—"
  else failed_row "$label" skin "$(bm_error skin BM_HandleMouseStep)" "—"; fi

  label='`q905_bench_skin` `BM_LoadSkin`: loading that skin with five state pictures'
  real=$(bm skin BM_LoadSkin "" real_time_ms)
  if numbers "$real"; then row "$label" "$(fmt 1 "$real") ms" "—" "—"
  else failed_row "$label" skin "$(bm_error skin BM_LoadSkin)" "—"; fi

  # The keyboard protocol against its transfer floor; the apply figures must
  # keep the floor's transfers and stay within 1.1 x its time, quiet and with
  # the machine made busy by the benchmark (median of 20 runs, worst given).
  for case in "BM_ClaimToSettingsLoaded||claim of a keyboard that takes 1 ms per transfer, to settings loaded (no write needed)|" \
    "BM_ApplyOneKeyChange|0|one key change applied|1.1" \
    "BM_ApplyOneKeyChange|1|one key change applied, the machine busy (a busy loop on all cores but one, a writer flushing to disk)|1.1" \
    "BM_ApplyFullProfileChange|0|header, user key table and all 24 blocks changed, applied|1.1" \
    "BM_ApplyFullProfileChange|1|the same, the machine busy|1.1"; do
    name=${case%%|*}
    rest=${case#*|}
    arg=${rest%%|*}
    rest=${rest#*|}
    what=${rest%|*}
    limit=${rest##*|}
    label="\`q905_bench_keyboard\` \`$name${arg:+/$arg}\`: $what"
    transfers=$(bm keyboard "$name" "$arg" transfers)
    floor_transfers=$(bm keyboard "$name" "$arg" floor_transfers)
    floor_ms=$(bm keyboard "$name" "$arg" floor_ms)
    real=$(bm keyboard "$name" "$arg" real_time_ms)
    median=$(bm keyboard "$name" "$arg" median_ms)
    worst=$(bm keyboard "$name" "$arg" worst_ms)
    if numbers "$transfers" "$floor_transfers" "$floor_ms" "$real"; then
      per=$(fmt 0 "$(calc "$floor_ms / $floor_transfers")")
      floor="$(fmt 0 "$floor_transfers") transfers x $per ms (2 ms gap + 1 ms) = $(fmt 0 "$floor_ms") ms"
      if numbers "$median" "$worst"; then
        ratio=$(fmt 2 "$(calc "$median / $floor_ms")")
        figure="$(fmt 0 "$transfers") transfers, median $(fmt 1 "$median") ms ($ratio x), worst $(fmt 1 "$worst") ms ($(fmt 2 "$(calc "$worst / $floor_ms")") x) of 20"
      else
        ratio=$(fmt 2 "$(calc "$real / $floor_ms")")
        figure="$(fmt 0 "$transfers") transfers, $(fmt 1 "$real") ms ($ratio x)"
      fi
      if [ -n "$limit" ]; then
        ok=$(met "$ratio" '<=' "$limit")
        [ "$(fmt 0 "$transfers")" = "$(fmt 0 "$floor_transfers")" ] || ok=no
        row "$label" "$figure" "median at most $limit x the floor of $floor, the transfers unchanged" "$ok"
      else
        row "$label" "$figure" "floor $floor" "—"
      fi
    else failed_row "$label" keyboard "$(bm_error keyboard "$name")" "floor"; fi
  done

  label='`q905_bench_firmware` `BM_FirmwareUpdate`: whole firmware update of the 55808-byte image (180 packets of 128 bytes written and verified) against an emulator taking 1 ms per transfer, to the keyboard'"'"'s return'
  transfers=$(bm firmware BM_FirmwareUpdate "" transfers)
  floor_transfers=$(bm firmware BM_FirmwareUpdate "" floor_transfers)
  ms=$(bm firmware BM_FirmwareUpdate "" ms)
  floor_ms=$(bm firmware BM_FirmwareUpdate "" floor_ms)
  goal="at most 1.2 x the floor"
  if numbers "$transfers" "$floor_transfers" "$ms" "$floor_ms"; then
    ratio=$(fmt 2 "$(calc "$ms / $floor_ms")")
    goal="at most 1.2 x the floor of $(fmt 0 "$floor_transfers") transfers (9 unlock sends, 362 packets sent and answered, the restart sent) x 1 ms = $(fmt 0 "$floor_ms") ms"
    row "$label" "$(fmt 0 "$transfers") transfers, $(fmt 0 "$ms") ms ($ratio x)" "$goal" "$(met "$ratio" '<=' 1.2)"
  else failed_row "$label" firmware "$(bm_error firmware BM_FirmwareUpdate)" "$goal"; fi

  label='`q905_bench_games` `BM_WindowToSwitchSent`: a bound program'"'"'s window entering `_NET_CLIENT_LIST` (private Xvfb) to the profile switch sent to the emulated keyboard'
  real=$(bm games BM_WindowToSwitchSent "" real_time_ms)
  match=$(bm games BM_WindowToSwitchSent "" to_match_ms)
  if numbers "$real" "$match"; then
    row "$label" "$(fmt 1 "$match") ms to the match, $(fmt 1 "$real") ms to the switch written (select, apply without making active)" \
      "below 100 ms" "$(met "$real" '<' 100)"
  else failed_row "$label" games "$(bm_error games BM_WindowToSwitchSent)" "below 100 ms"; fi

  label='`q905_bench_games` `BM_ProcScanAtCadence`: the `/proc` fallback at its own cadence (once a second, for 20 s, never warm) with 700 processes'
  file=games
  if [ -f "$OUT/games-proc.json" ] || [ -f "$OUT/games-proc.rc" ]; then
    file=games-proc
    label="$label, in a process namespace of its own (\`unshare -Urpf --mount-proc\`)"
  else
    label="$label, with what else the machine starts meanwhile"
  fi
  scan=$(bm $file BM_ProcScanAtCadence "" scan_pct)
  thread=$(bm $file BM_ProcScanAtCadence "" thread_pct)
  per=$(bm $file BM_ProcScanAtCadence "" scan_us)
  processes=$(bm $file BM_ProcScanAtCadence "" processes)
  reported=$(bm $file BM_ProcScanAtCadence "" reported)
  if numbers "$scan" "$thread" "$per" "$processes" "$reported"; then
    row "$label" "$(fmt 3 "$scan") % of one core ($(fmt 0 "$per") µs a scan, $(fmt 0 "$processes") processes, $(fmt 0 "$reported") started meanwhile and matched); the thread $(fmt 3 "$thread") %" \
      "at most 0.02 % of one core" "$(met "$scan" '<=' 0.02)"
  else failed_row "$label" $file "$(bm_error $file BM_ProcScanAtCadence)" "at most 0.02 % of one core"; fi

  label='`q905_bench_pages` `BM_LedFrame`: one LED frame of a moving effect, from the emulated keyboard'"'"'s report to the repainted keyboard view (offscreen)'
  real=$(bm pages BM_LedFrame "" real_time_ms)
  if numbers "$real"; then row "$label" "$(fmt 2 "$real") ms" "under 2 ms" "$(met "$real" '<' 2)"
  else failed_row "$label" pages "$(bm_error pages BM_LedFrame)" "under 2 ms"; fi

  label='`q905_bench_pages` `BM_PageSwitch`: a page switch (prepared, shown, filled, repainted; offscreen)'
  real=$(bm pages BM_PageSwitch "" real_time_ms)
  if numbers "$real"; then row "$label" "$(fmt 1 "$real") ms" "—" "—"
  else failed_row "$label" pages "$(bm_error pages BM_PageSwitch)" "—"; fi
}

bus_rows() {
  label='`q905_bench_bus` `BM_PropertyReadRoundTrip`: the `ActiveProfile` property read from another connection over the session bus (`dbus-run-session`)'
  real=$(bm bus BM_PropertyReadRoundTrip "" real_time_ms)
  if numbers "$real"; then row "$label" "$(fmt 2 "$real") ms" "under 2 ms" "$(met "$real" '<' 2)"
  else failed_row "$label" bus "$(bm_error bus BM_PropertyReadRoundTrip)" "under 2 ms"; fi

  label='`q905_bench_bus` `BM_SetKeyAction`: one key change written, over the session bus and called directly, against an emulator taking 1 ms per transfer'
  transfers=$(bm bus BM_SetKeyAction 1 transfers)
  floor_transfers=$(bm bus BM_SetKeyAction 1 floor_transfers)
  floor_ms=$(bm bus BM_SetKeyAction 1 floor_ms)
  bus=$(bm bus BM_SetKeyAction 1 real_time_ms)
  direct=$(bm bus BM_SetKeyAction 0 real_time_ms)
  goal="at most 1.1 x the floor, the bus adding at most 2 ms, the transfers unchanged"
  if numbers "$transfers" "$floor_transfers" "$floor_ms" "$bus" "$direct"; then
    ratio=$(fmt 2 "$(calc "$bus / $floor_ms")")
    added=$(calc "$bus - $direct")
    goal="at most 1.1 x the floor of $(fmt 0 "$floor_transfers") transfers x 3 ms = $(fmt 0 "$floor_ms") ms, the bus adding at most 2 ms, the transfers unchanged"
    ok=$(met "$ratio" '<=' 1.1)
    [ "$(met "$added" '<=' 2)" = yes ] || ok=no
    [ "$(fmt 0 "$transfers")" = "$(fmt 0 "$floor_transfers")" ] || ok=no
    row "$label" "$(fmt 0 "$transfers") transfers, $(fmt 1 "$bus") ms over the bus ($ratio x), $(fmt 1 "$direct") ms directly: the bus adds $(fmt 2 "$added") ms" "$goal" "$ok"
  else failed_row "$label" bus "$(bm_error bus BM_SetKeyAction)" "$goal"; fi
}

app_start_rows() {
  tray=$(result app_start tray_ms)
  window=$(result app_start window_ms)
  idle=$(result app_start idle_s)
  hz=$(result app_start hz)
  hidden=$(result app_start idle_hidden_ticks)
  shown=$(result app_start idle_shown_ticks)
  runs=$(result app_start runs)
  label='`bench/app_start.sh`: `q905 --emulate Hide` on Xvfb with icewm, exec to tray icon mapped (MapNotify, `q905_map_timer`)'
  if numbers "$tray" "$runs"; then row "$label" "$tray ms (median of $runs)" "at most 50 ms" "$(met "$tray" '<=' 50)"
  else failed_row "$label" app_start "" "at most 50 ms"; fi
  label='`bench/app_start.sh`: `q905 --emulate`, exec to main window mapped (keyboard claimed, MapNotify)'
  if numbers "$window" "$runs"; then row "$label" "$window ms (median of $runs)" "at most 150 ms" "$(met "$window" '<=' 150)"
  else failed_row "$label" app_start "" "at most 150 ms"; fi
  for case in "hidden|window hidden (\`Hide\`)|0.1|$hidden" "shown|window shown (the pages open, so the LED timer runs)|2|$shown"; do
    what=$(echo "$case" | cut -d '|' -f 2)
    limit=$(echo "$case" | cut -d '|' -f 3)
    ticks=$(echo "$case" | cut -d '|' -f 4)
    label="\`bench/app_start.sh\`: CPU time over ${idle:-60} s idle, $what"
    if numbers "$ticks" "$idle" "$hz"; then
      share=$(calc "$ticks * 100 / $hz / $idle")
      step=$(fmt 3 "$(calc "100 / $hz / $idle")")
      row "$label" "$(fmt 3 "$share") % of one core ($ticks clock ticks; one is $step %)" "under $limit %" "$(met "$share" '<' "$limit")"
    else failed_row "$label" app_start "" "under $limit %"; fi
  done
}

# The whole program with each page shown, then its wakeups with the window
# minimised and closed to the tray.
pages_cpu_rows() {
  what='of `q905 --emulate` on Xvfb with icewm (the keyboard view repaints at its 50 ms timer on every page)'
  for case in "lighting page shown|the lighting page showing the factory (moving) effect" \
    "assignment page shown|the assignment page shown" "performance page shown|the performance page shown"; do
    key=${case%%|*}
    label="\`bench/pages-cpu.sh\`: CPU $what over 30 s, ${case#*|}"
    [ "$key" = "lighting page shown" ] || label="\`bench/pages-cpu.sh\`: the same, ${case#*|}"
    share=""
    if ran pages-cpu 0 && [ -f "$OUT/pages-cpu.log" ]; then
      share=$(sed -n "s/^$key:.*= *\([0-9.]*\) *% of one core.*/\1/p" "$OUT/pages-cpu.log" | tail -n 1)
    fi
    if numbers "$share"; then row "$label" "$(fmt 2 "$share") % of one core" "at most 0.8 %" "$(met "$share" '<=' 0.8)"
    else failed_row "$label" pages-cpu "" "at most 0.8 %"; fi
  done
  for case in "window minimised|minimised" "closed to the tray|closed to the tray after the pages were shown"; do
    key=${case%%|*}
    label="\`bench/pages-cpu.sh\`: wakeups of the program (context switches of all its threads) over 60 s, the window ${case#*|}"
    rate=""
    share=""
    if ran pages-cpu 0 && [ -f "$OUT/pages-cpu.log" ]; then
      rate=$(sed -n "s/^$key:.* = *\([0-9.]*\) a second.*/\1/p" "$OUT/pages-cpu.log" | tail -n 1)
      share=$(sed -n "s/^$key:.*= *\([0-9.]*\) *% of one core.*/\1/p" "$OUT/pages-cpu.log" | tail -n 1)
    fi
    if numbers "$rate" "$share"; then
      row "$label" "$(fmt 2 "$rate") a second, CPU $(fmt 2 "$share") % of one core" "0 a second" "$(met "$rate" '==' 0)"
    else failed_row "$label" pages-cpu "" "0 a second"; fi
  done
}

# RssAnon of /proc/PID/status: the program's own anonymous pages.
memory_rows() {
  hidden=$(result memory hidden_kb)
  closed=$(result memory closed_kb)
  label='`bench/memory.sh`: private anonymous memory (`RssAnon`) of `q905 --emulate Hide` on Xvfb with icewm, hidden in the tray after the start'
  if numbers "$hidden"; then
    again=""
    numbers "$closed" && again=" ($(fmt 1 "$(calc "$closed / 1024")") MB once the window was shown and closed again)"
    row "$label" "$(fmt 1 "$(calc "$hidden / 1024")") MB$again" "at most 20 MB" "$(met "$hidden" '<=' 20480)"
  else failed_row "$label" memory "" "at most 20 MB"; fi
  worst=""
  figure=""
  for page in performance lighting assignment; do
    kb=$(result memory "${page}_kb")
    numbers "$kb" || { worst=""; break; }
    figure="$figure${figure:+, }$page $(fmt 1 "$(calc "$kb / 1024")") MB"
    if [ -z "$worst" ] || [ "$kb" -gt "$worst" ]; then worst=$kb; fi
  done
  label='`bench/memory.sh`: `RssAnon` with the main window shown on each page (read once the page left is past its release delay)'
  if numbers "$worst"; then row "$label" "$figure" "at most 30 MB on any page" "$(met "$worst" '<=' 30720)"
  else failed_row "$label" memory "" "at most 30 MB on any page"; fi
}

openrgb_rows() {
  label='`q905_bench_openrgb` `BM_UpdateModeToLiveChange`: an SDK client'"'"'s `UpdateMode` over a loopback socket until the emulated keyboard (1 ms per transfer) has taken the live change'
  transfers=$(bm openrgb BM_UpdateModeToLiveChange "" transfers)
  floor_transfers=$(bm openrgb BM_UpdateModeToLiveChange "" floor_transfers)
  floor_ms=$(bm openrgb BM_UpdateModeToLiveChange "" floor_ms)
  real=$(bm openrgb BM_UpdateModeToLiveChange "" real_time_ms)
  goal="at most 1.1 x the live change's floor"
  if numbers "$transfers" "$floor_transfers" "$floor_ms" "$real"; then
    ratio=$(fmt 2 "$(calc "$real / $floor_ms")")
    goal="at most 1.1 x the floor of $(fmt 0 "$floor_transfers") transfers x 3 ms (2 ms gap + 1 ms) = $(fmt 0 "$floor_ms") ms, the transfers unchanged"
    ok=$(met "$ratio" '<=' 1.1)
    [ "$(fmt 0 "$transfers")" = "$(fmt 0 "$floor_transfers")" ] || ok=no
    row "$label" "$(fmt 0 "$transfers") transfers, $(fmt 1 "$real") ms ($ratio x)" "$goal" "$ok"
  else failed_row "$label" openrgb "$(bm_error openrgb BM_UpdateModeToLiveChange)" "$goal"; fi

  label='`bench/openrgb-cpu.sh`: CPU of `q905 --emulate` (offscreen) over 60 s with an SDK client sending 60 `UpdateLEDs` a second, a new colour each (20 live changes a second), against 60 s idle'
  idle=$(result openrgb-cpu idle_pct)
  busy=$(result openrgb-cpu busy_pct)
  if numbers "$idle" "$busy"; then
    above=$(calc "$busy - $idle")
    row "$label" "$(fmt 2 "$busy") % of one core, idle $(fmt 2 "$idle") %: $(fmt 2 "$above") % above idle" \
      "under 1 % above idle" "$(met "$above" '<' 1)"
  else failed_row "$label" openrgb-cpu "" "under 1 % above idle"; fi
}

soak_rows() {
  what="\`q905 --emulate\` on Xvfb with icewm, the lighting page showing the factory (moving) effect, every 5 s the game mode switched on the assignment page and applied; RSS sampled every 10 s"
  if [ ! -f "$OUT/soak.log" ]; then
    row "\`bench/soak.sh\`: $what" "not run (\`--soak-minutes 10\` runs it)" \
      "RSS growth after the first minute under 2 MB; CPU under 1 %" "—"
    return
  fi
  minutes=$(result soak minutes)
  seconds=$(result soak seconds)
  changes=$(result soak changes)
  saved=$(result soak saved)
  expected=$(result soak expected)
  rss1=$(result soak rss_1min_kb)
  rss_end=$(result soak rss_end_kb)
  limit=$(result soak growth_limit_kb)
  cpu=$(result soak cpu_pct)
  first_min=$(result soak cpu_first_min_pct)
  last_min=$(result soak cpu_last_min_pct)
  label="\`bench/soak.sh\` for ${minutes:-?} minutes: $what"
  goal="RSS growth after the first minute under ${limit:-2048} kB (\`GROWTH_KB\`), the last change saved"
  if numbers "$changes" "$rss_end" "$limit" "$cpu" "$seconds" && [ -n "$saved" ]; then
    checked="$changes changes, the last one saved in the emulator"
    [ "$saved" = "$expected" ] || checked="$changes changes, but the last one did not reach the emulator (game mode $saved, expected $expected)"
    if numbers "$rss1"; then
      growth=$((rss_end - rss1))
      ok=$(met "$growth" '<=' "$limit")
      [ "$saved" = "$expected" ] || ok=no
      row "$label" "RSS $rss1 kB at 1 min, $rss_end kB at the end ($growth kB more); $checked" "$goal" "$ok"
    else
      row "$label" "RSS $rss_end kB at the end (the run was shorter than a minute); $checked" "$goal" "—"
    fi
    minutes_cpu=""
    numbers "$first_min" "$last_min" && minutes_cpu=" (the first minute $first_min %, the last $last_min %)"
    row "\`bench/soak.sh\`: CPU over that run" "$(fmt 2 "$cpu") % of one core over $seconds s$minutes_cpu" \
      "under 1 % of one core" "$(met "$cpu" '<' 1)"
  else failed_row "$label" soak "" "$goal"; fi
}

meta() { sed -n "s/^$1=//p" "$OUT/meta" 2>/dev/null | head -n 1; }

table() {
  echo "| benchmark | figure | goal | met? |"
  echo "|---|---|---|---|"
  google_rows
  bus_rows
  app_start_rows
  pages_cpu_rows
  memory_rows
  openrgb_rows
  soak_rows
  echo
  took=$(meta seconds)
  echo "Measured $(meta date) in one run of \`$(meta command)\`${took:+ ($took s)}," \
    "one benchmark after another, on $(meta nproc) cores ($(meta cpu)), $(meta build_type) build," \
    "load average $(meta load) at the start."
}

FLAT=$(mktemp -d)
trap 'rm -rf "$FLAT"' EXIT
if [ -n "$FROM" ]; then
  OUT=$FROM
  [ -f "$OUT/meta" ] || { echo "run-all: $OUT holds no run (no meta file)" >&2; exit 2; }
  table
else
  run_all
  # Not through a pipe: the table's rows set the exit status.
  table >"$OUT/table.md"
  cat "$OUT/table.md"
  echo "run-all: the table is in $OUT/table.md" >&2
fi
exit "$failed"
