# Sourced by the benchmark scripts: a private Xvfb with icewm (which has a
# system tray) and a private home, config and runtime folder in $work.
#   start_x_session [SCREEN]   (default 1366x768x24)
# Sets work, DISPLAY, HOME, XDG_*; every process started into $pids is
# killed, and $work removed, when the script exits.
start_x_session() {
  work=$(mktemp -d)
  pids=""
  trap 'kill $pids 2>/dev/null || true; rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work"
  unset QT_QPA_PLATFORM || true
  # The server picks a free display itself, so parallel runs do not collide.
  Xvfb -displayfd 3 -screen 0 "${1:-1366x768x24}" -nolisten tcp 3>"$work/displayfd" >/dev/null 2>&1 &
  pids="$!"
  while [ ! -s "$work/displayfd" ]; do sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/displayfd")"
  icewm >/dev/null 2>&1 &
  pids="$pids $!"
  # icewm's tray is up by then.
  sleep 1.5
}
