#!/bin/sh
# CPU of the program with an SDK client sending 60 UpdateLEDs a second,
# against the same program idle. The program runs offscreen on the emulated
# keyboard with the SDK server on a free port.
#   bench/openrgb-cpu.sh [BUILD] [SECONDS] [same]   (default build, 60 s each)
# With "same", every update sends the same colour; otherwise the colour
# changes with every update, so every 50 ms brings a live change.
set -eu
BUILD=${1:-build}
SECONDS_EACH=${2:-60}
SAME=${3:-}
work=$(mktemp -d)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/config/q905" "$work/runtime"
chmod 700 "$work/runtime"
printf '[OpenRGB]\nServer=1\nPort=%s\n' "$port" > "$work/config/q905/config_main.ini"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" "$BUILD/bin/q905" "--emulate=$work/keyboard.state" >/dev/null 2>&1 &
program=$!
trap 'kill $program 2>/dev/null; wait $program 2>/dev/null; rm -rf "$work"' EXIT
sleep 4
ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
hz=$(getconf CLK_TCK)
percent() { awk "BEGIN{printf \"%.2f\", ($2-$1)/$hz/$SECONDS_EACH*100}"; }
before=$(ticks); sleep "$SECONDS_EACH"; after=$(ticks)
idle=$(percent "$before" "$after")
before=$(ticks)
python3 - "$port" "$SECONDS_EACH" "$SAME" <<'PY'
import socket, struct, sys, time
port, seconds = int(sys.argv[1]), float(sys.argv[2])
s = socket.create_connection(("127.0.0.1", port))
s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
start, i = time.time(), 0
while time.time() - start < seconds:
    colour = 0x0000FF if sys.argv[3] == "same" else (0x0000FF, 0x00FF00, 0xFF0000)[i % 3]
    s.sendall(b"ORGB" + struct.pack("<III", 0, 1050, 10) + struct.pack("<IHI", 10, 1, colour))
    i += 1
    time.sleep(max(0.0, start + i / 60 - time.time()))
PY
after=$(ticks)
busy=$(percent "$before" "$after")
echo "idle: $idle % of one core"
echo "60 UpdateLEDs a second: $busy % of one core"
echo "above idle: $(awk "BEGIN{printf \"%.2f\", $busy-$idle}") % (goal: under 1 %)"
echo "result: idle_pct=$idle busy_pct=$busy"
