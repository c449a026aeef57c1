#!/usr/bin/env python3
"""An OpenRGB SDK client written from the protocol's documentation, against
a real q905 on the emulated keyboard: the exchange checked byte by byte.

Usage: sdk_client.py Q905 Q905CTL
"""

import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

HEADER = struct.Struct("<4sIII")
COUNT, DATA, VERSION, NAME, LIST_UPDATED, PROFILES = 0, 1, 40, 50, 100, 150
LEDS, ZONE_LEDS, SINGLE_LED, UPDATE_MODE, SAVE_MODE = 1050, 1051, 1052, 1101, 1102
# The start of a live change: the keyboard's "begin live" command.
LIVE_LINE = re.compile(r"OUT id=0x08 len=64 ok: 08 21 ")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


class Client:
    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def send(self, packet_id, payload=b"", device=0):
        self.sock.sendall(HEADER.pack(b"ORGB", device, packet_id, len(payload)) + payload)

    def exact(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("closed")
            data += chunk
        return data

    def receive(self):
        magic, device, packet_id, size = HEADER.unpack(self.exact(16))
        assert magic == b"ORGB", magic
        return device, packet_id, self.exact(size)

    def ask(self, packet_id, payload=b"", device=0):
        self.send(packet_id, payload, device)
        while True:
            got = self.receive()
            if got[1] != LIST_UPDATED:
                return got

    def closed(self):
        try:
            self.sock.settimeout(5)
            return self.sock.recv(1) == b""
        except (ConnectionResetError, socket.timeout):
            return True


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize("<" + fmt)
        return values[0] if len(values) == 1 else values

    def string(self):
        n = self.take("H")
        raw = self.data[self.pos:self.pos + n]
        self.pos += n
        assert raw.endswith(b"\0"), raw
        return raw[:-1].decode()


def parse_controller(data, version):
    r = Reader(data)
    c = {"size": r.take("I"), "type": r.take("i"), "name": r.string()}
    c["vendor"] = r.string() if version >= 1 else None
    for key in ("description", "version", "serial", "location"):
        c[key] = r.string()
    num_modes = r.take("H")
    c["active"] = r.take("i")
    c["modes"] = []
    for _ in range(num_modes):
        m = {"name": r.string(), "value": r.take("i"), "flags": r.take("I")}
        m["speed_range"] = r.take("II")
        if version >= 3:
            m["brightness_range"] = r.take("II")
        m["colors_range"] = r.take("II")
        m["speed"] = r.take("I")
        if version >= 3:
            m["brightness"] = r.take("I")
        m["direction"], m["color_mode"] = r.take("II")
        m["colors"] = [r.take("I") for _ in range(r.take("H"))]
        c["modes"].append(m)
    zones = []
    for _ in range(r.take("H")):
        z = {"name": r.string(), "type": r.take("i"), "leds": r.take("III")}
        matrix = r.take("H")
        r.pos += matrix
        if version >= 4:
            check(r.take("H") == 0, "no segments")
        zones.append(z)
    c["zones"] = zones
    c["leds"] = [(r.string(), r.take("I")) for _ in range(r.take("H"))]
    c["colors"] = [r.take("I") for _ in range(r.take("H"))]
    check(r.pos == len(data), "controller data v%d: every byte read (%d of %d)" % (version, r.pos, len(data)))
    check(c["size"] == len(data), "controller data v%d: its size field" % version)
    return c


def mode_payload(version, index, speed, brightness, color_mode, colors):
    name = b"x\0"
    m = struct.pack("<H", len(name)) + name + struct.pack("<iIII", index, 0, 0, 5)
    if version >= 3:
        m += struct.pack("<II", 0, 5)
    m += struct.pack("<III", 1, 1, speed)
    if version >= 3:
        m += struct.pack("<I", brightness)
    m += struct.pack("<IIH", 0, color_mode, len(colors)) + b"".join(struct.pack("<I", c) for c in colors)
    body = struct.pack("<i", index) + m
    return struct.pack("<I", len(body) + 4) + body


def wait_for(condition, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        try:
            if condition():
                return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def live_ticks(trace_path):
    """The program's millisecond tick of each live change in the trace."""
    ticks = []
    with open(trace_path, errors="replace") as f:
        for line in f:
            if LIVE_LINE.search(line):
                found = re.search(r"\[(\d+)\]", line)
                ticks.append(int(found.group(1)) if found else 0)
    return ticks


def live_changes(trace_path):
    return len(live_ticks(trace_path))


def main(q905, q905ctl):
    home = tempfile.mkdtemp(prefix="q905-sdk-")
    config = os.path.join(home, "config", "q905")
    os.makedirs(config)
    port = free_port()
    with open(os.path.join(config, "config_main.ini"), "w") as f:
        f.write("[OpenRGB]\nServer=1\nPort=%d\n" % port)
    state = os.path.join(home, "keyboard.state")
    trace = os.path.join(home, "trace.txt")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    with open(trace, "w") as err:
        program = subprocess.Popen([q905, "--emulate=" + state, "--debug"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=err)
    try:
        run(port, program, trace)
    finally:
        if program.poll() is None:
            program.send_signal(signal.SIGTERM)
        try:
            code = program.wait(20)
        except subprocess.TimeoutExpired:
            program.kill()
            code = None
        check(code == 0, "q905 quits normally (%s)" % code)
    ctl_env = dict(env)
    status = subprocess.run([q905ctl, "--emulate=" + state, "--config", config, "status"], env=ctl_env,
                            capture_output=True, text=True, timeout=30).stdout
    check("mode 1 effect: 4 " in status, "the saved effect after quitting:\n" + status)
    check("speed: 3\n" in status and "brightness: 2\n" in status, "the saved speed and brightness")
    check("colour: 4\n" in status, "the saved colour, green")


def run(port, program, trace):
    check(wait_for(lambda: Client(port).sock is not None), "the server listens")
    main_client = Client(port)
    main_client.send(NAME, b"sdk test\0")
    check(main_client.ask(VERSION, struct.pack("<I", 3))[2] == struct.pack("<I", 3), "version 3 negotiated")
    check(wait_for(lambda: main_client.ask(COUNT)[2] == struct.pack("<I", 1)), "the keyboard is listed")

    # Version negotiation and the controller data of each version.
    for version in (0, 3, 4, 7):
        c = Client(port)
        agreed = min(version, 4)
        if version > 0:
            check(c.ask(VERSION, struct.pack("<I", version))[2] == struct.pack("<I", agreed),
                  "version %d answered with %d" % (version, agreed))
        device, packet_id, data = c.ask(DATA, struct.pack("<I", agreed) if version > 0 else b"")
        check(packet_id == DATA and device == 0, "controller data answered")
        info = parse_controller(data, agreed)
        check(info["type"] == 5 and info["name"] == "Q905" and info["location"] == "emulated", "controller fields")
        check(info["version"] == "1.03", "firmware version as the controller's: " + info["version"])
        check(len(info["modes"]) == 7 and all(m["name"] for m in info["modes"]), "seven named modes")
        check(info["zones"][0]["name"] == "Keyboard" and len(info["leds"]) == 1 and len(info["colors"]) == 1,
              "one zone of one LED")
        if agreed >= 3:
            check(all(m["brightness_range"] == (0, 5) for m in info["modes"]), "brightness 0..5")
        check(c.ask(PROFILES)[2] == struct.pack("<IH", 6, 0), "an empty profile list")

    # UpdateMode to each effect, live.
    before = live_changes(trace)
    for effect in range(7):
        main_client.send(UPDATE_MODE, mode_payload(3, effect, 1, 4, 2, [0x0000FF]))
        check(wait_for(lambda: parse_controller(main_client.ask(DATA, struct.pack("<I", 3))[2], 3)["active"] == effect,
                       3), "UpdateMode to effect %d" % effect)
    check(wait_for(lambda: live_changes(trace) >= before + 7, 5), "each UpdateMode is a live change in the trace")

    # 200 LED updates in one second: at most 20 live changes, the last colour wins.
    before = live_changes(trace)
    start = time.time()
    for i in range(200):
        colour = 0xFF0000 if i == 199 else (0x00FF00 if i % 2 else 0x00FFFF)
        main_client.send(LEDS, struct.pack("<IHI", 10, 1, colour))
        time.sleep(max(0.0, start + (i + 1) * 0.005 - time.time()))
    time.sleep(0.3)
    check(wait_for(lambda: parse_controller(main_client.ask(DATA, struct.pack("<I", 3))[2], 3)["colors"] == [0xFF0000],
                   3), "the last colour wins")
    ticks = live_ticks(trace)[before:]
    gaps = [later - earlier for earlier, later in zip(ticks, ticks[1:])]
    # One live change per 50 ms at the most, so at most 20 in a second. The
    # trace shows when a change's transfers began, which may wait for the
    # keyboard on a busy machine: hence the window's slack (the spacing
    # itself is tested on the virtual clock).
    in_second = max(sum(1 for t in ticks if first <= t < first + 950) for first in ticks) if ticks else 0
    check(1 <= in_second <= 20, "200 LED updates in a second gave %d live changes in a second: %r" % (in_second, gaps))

    # Bad clients lose only their own connection.
    for what, data in (("garbage", b"GET / HTTP/1.0\r\n\r\n"),
                       ("huge size", HEADER.pack(b"ORGB", 0, LEDS, 0xFFFFFFF0))):
        bad = Client(port)
        bad.sock.sendall(data)
        check(bad.closed(), what + " closes its connection")
    half = Client(port)
    half.sock.sendall(HEADER.pack(b"ORGB", 0, NAME, 10) + b"abc")
    half.sock.close()
    check(main_client.ask(COUNT)[2] == struct.pack("<I", 1), "the other client goes on")

    # SaveMode: written to the profile, checked after quitting.
    main_client.send(SAVE_MODE, mode_payload(3, 3, 3, 2, 2, [0x00FF00]))
    check(main_client.ask(COUNT)[2] == struct.pack("<I", 1), "SaveMode read")
    time.sleep(0.5)

    # Unplug and plug in: the device list is updated.
    watcher = Client(port)
    watcher.ask(VERSION, struct.pack("<I", 4))
    program.send_signal(signal.SIGUSR1)
    check(watcher.receive()[1] == LIST_UPDATED, "device list updated on unplug")
    check(watcher.ask(COUNT)[2] == struct.pack("<I", 0), "no controller while unplugged")
    program.send_signal(signal.SIGUSR1)
    check(watcher.receive()[1] == LIST_UPDATED, "device list updated on plug-in")
    check(watcher.ask(COUNT)[2] == struct.pack("<I", 1), "the keyboard is back")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    if failures:
        print("%d checks failed" % len(failures), file=sys.stderr)
        sys.exit(1)
    print("all checks passed")
