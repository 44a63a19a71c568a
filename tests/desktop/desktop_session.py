"""A private desktop for one run of the installed program: an X server (Xvfb,
no window manager), a D-Bus session with its accessibility bus, and for the
Wayland run a weston compositor. Everything it starts lives in its work folder
and ends with it; nothing of the machine's own session is used.

Keys are real key events: XTest (xdotool) on the X server. Weston's headless
backend has no seat (no wl_seat global, no input device) and weston 10 does not
ship the test module that can inject input, so the Wayland run has weston show
its output in a window of the private X server (its x11 backend): the keys go
to that window through XTest, and weston hands them to the program as the
wl_keyboard events of its seat. The program itself speaks Wayland only.
"""

import os
import shutil
import signal
import subprocess
import time

WIDTH, HEIGHT = 1024, 768


def _wait_for(predicate, what, timeout=20.0, process=None):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if predicate():
            return
        if process is not None and process.poll() is not None:
            raise RuntimeError("%s: the process ended with %s" % (what, process.returncode))
        time.sleep(0.05)
    raise RuntimeError("%s did not happen within %g s" % (what, timeout))


class Session:
    def __init__(self, work, wayland=False):
        self.work = work
        self.wayland = wayland
        self.runtime = os.path.join(work, "runtime")
        self.processes = []  # (name, Popen), in the order started
        self.display = None
        self.bus = None
        self.wayland_socket = "wayland-vexa"

    # ------------------------------------------------------------------ start
    def start(self):
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self._start_x()
        self._start_bus()
        if self.wayland:
            self._start_weston()
        return self

    def _spawn(self, name, argv, env=None, **options):
        log = open(os.path.join(self.work, name + ".log"), "wb")
        process = subprocess.Popen(argv, env=env or self.base_env(), stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True, **options)
        log.close()
        self.processes.append((name, process))
        return process

    def _start_x(self):
        read_end, write_end = os.pipe()
        process = self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                       "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        end = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            raise RuntimeError("Xvfb gave no display number (see xvfb.log)")
        self.display = ":" + number.decode().strip()
        _wait_for(self._x_answers, "the X server", process=process)

    def _x_answers(self):
        from Xlib import display, error
        try:
            display.Display(self.display).close()
            return True
        except (error.DisplayError, ConnectionError, OSError):
            return False

    def _start_bus(self):
        path = os.path.join(self.runtime, "bus")
        self.bus = "unix:path=" + path
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + self.bus])
        _wait_for(lambda: os.path.exists(path), "the session bus")
        launcher = self._spawn("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        _wait_for(lambda: self._a11y_bus_ready(), "the accessibility bus", process=launcher)

    def _a11y_bus_ready(self):
        probe = subprocess.run(["dbus-send", "--bus=" + self.bus, "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.base_env(),
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return probe.returncode == 0 and b"unix:" in probe.stdout

    def _start_weston(self):
        socket = os.path.join(self.runtime, self.wayland_socket)
        self._spawn("weston", ["weston", "--backend=x11-backend.so", "--socket=" + self.wayland_socket,
                               "--width=%d" % WIDTH, "--height=%d" % HEIGHT, "--use-pixman", "--no-config",
                               "--idle-time=0"])
        _wait_for(lambda: os.path.exists(socket), "weston's socket", timeout=30)
        # The keys go to the X window under the pointer: weston's output.
        time.sleep(1.0)
        self.xdotool("mousemove", str(WIDTH // 2), str(HEIGHT - 2))

    # ------------------------------------------------------------------ use
    def base_env(self):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(self.work, "home"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "TMPDIR": os.path.join(self.work, "tmp"),
        }
        os.makedirs(env["HOME"], exist_ok=True)
        os.makedirs(env["TMPDIR"], exist_ok=True)
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def program_env(self):
        """What the program is started with: a native Wayland client on the
        Wayland run (no X server in its reach), an X client otherwise."""
        env = self.base_env()
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        if self.wayland:
            env.pop("DISPLAY", None)
            env["WAYLAND_DISPLAY"] = self.wayland_socket
            env["QT_QPA_PLATFORM"] = "wayland"
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def xdotool(self, *arguments):
        subprocess.run(["xdotool"] + list(arguments), env=self.base_env(), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "15", "--", text)

    def screenshot(self, path):
        """The screen as a PNG, as a person sees it: each mapped window in its
        stacking order, read from the window itself (a capture of the root
        alone shows windows opened over another one black on this server)."""
        converted = subprocess.run(["/usr/bin/python3", "-c", _SCREEN_TO_PNG, path], env=self.base_env())
        return converted.returncode == 0

    # ------------------------------------------------------------------ stop
    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for name, process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        # The accessibility bus's own daemon and registry run in the launcher's group.
        self.processes = []


# The screen's windows, bottom to top, pasted onto one picture.
_SCREEN_TO_PNG = r'''
import struct, sys, zlib
from Xlib import X, display
connection = display.Display()
root = connection.screen().root
size = root.get_geometry()
width, height = size.width, size.height
canvas = [bytearray(width * 3) for _ in range(height)]
def paste(window, left, top, w, h):
    image = window.get_image(0, 0, w, h, X.ZPixmap, 0xffffffff)
    data, step = image.data, len(image.data) // max(h, 1)
    for y in range(h):
        if not 0 <= top + y < height:
            continue
        row = canvas[top + y]
        for x in range(w):
            if 0 <= left + x < width:
                b, g, r = data[y * step + 4 * x: y * step + 4 * x + 3]
                row[3 * (left + x): 3 * (left + x) + 3] = bytes((r, g, b))
paste(root, 0, 0, width, height)
for window in root.query_tree().children:
    if window.get_attributes().map_state != X.IsViewable:
        continue
    geometry = window.get_geometry()
    paste(window, geometry.x, geometry.y, geometry.width, geometry.height)
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + bytes(row) for row in canvas), 6)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
'''


def which(program):
    return shutil.which(program) is not None
