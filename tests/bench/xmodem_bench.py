#!/usr/bin/env python3
"""XMODEM-1K over the modem emulator paced at 9600 baud.

Times the modem library's transfer (from its "sending" status to its "hanging
up" status, so dialling and the hang-up guard times are left out) and lrzsz's
`sx -k` sending the same file over the same paced line to the same `rx`, and
sets both against the line's limit (bytes x 10 / baud).

    python3 tests/bench/xmodem_bench.py build/libs/vexalb32/libvexalb32.so
"""
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
EMULATOR = os.path.join(HERE, "..", "e2e", "modem_emulator.py")
BAUD = 9600
SIZE = 4096
RUNS = 3


def start_emulator(root, scenario, output):
    link = os.path.join(root, "dosdevices", "com1")
    if os.path.lexists(link):
        os.unlink(link)
    arguments = [sys.executable, EMULATOR, "--link", link, "--scenario", scenario,
                 "--output", output, "--baud", str(BAUD)]
    if scenario == "direct":
        arguments.append("--direct-crc")
    process = subprocess.Popen(arguments)
    for _ in range(200):
        if os.path.lexists(link):
            break
        time.sleep(0.02)
    return process, link


def wait_for(path, seconds=10):
    end = time.monotonic() + seconds
    while not os.path.exists(path) and time.monotonic() < end:
        time.sleep(0.02)


def library_run(library, root, stamp, expected):
    output = os.path.join(root, "received-library")
    process, _ = start_emulator(root, "normal", output)
    marks = {}
    callback_type = ctypes.CFUNCTYPE(None, ctypes.c_int32)

    def on_status(code):
        if code in (5, 6):  # sending, hanging up
            marks[code] = time.monotonic()

    callback = callback_type(on_status)
    library.VexalbBeginSession(1)
    result = library.VexalbTransmitStamp(None, None, callback, 2, stamp.encode(), b"5550199",
                                         b"SKU-4711", 1, 10, 1, BAUD, 2, 65536, 0)
    wait_for(output)
    process.terminate()
    process.wait()
    if result != 0 or open(output, "rb").read() != expected:
        sys.exit(f"library transfer failed with {result}")
    return marks[6] - marks[5]


def sx_run(root, stamp, expected):
    output = os.path.join(root, "received-sx")
    process, link = start_emulator(root, "direct", output)
    with open(link, "r+b", buffering=0) as line:
        start = time.monotonic()
        subprocess.run(["sx", "-k", "-q", stamp], stdin=line, stdout=line, stderr=subprocess.DEVNULL,
                       check=True)
        elapsed = time.monotonic() - start
    wait_for(output)
    process.terminate()
    process.wait()
    # sx pads the last block; the direct line has no logon to carry the length.
    if open(output, "rb").read()[:len(expected)] != expected:
        sys.exit("sx transfer failed")
    return elapsed


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    library = ctypes.CDLL(os.path.abspath(sys.argv[1]))
    with tempfile.TemporaryDirectory(prefix="vexa-xmodem-bench-") as root:
        os.makedirs(os.path.join(root, "dosdevices"))
        os.environ["VEXA_ROOT"] = root
        data = bytes((i * 37 + 11) % 256 for i in range(SIZE))
        stamp = os.path.join(root, "stamp.bin")
        with open(stamp, "wb") as file:
            file.write(data)
        line_limit = SIZE * 10 / BAUD
        ours = statistics.median(library_run(library, root, stamp, data) for _ in range(RUNS))
        theirs = statistics.median(sx_run(root, stamp, data) for _ in range(RUNS))
        print(f"{SIZE} bytes at {BAUD} baud, median of {RUNS} runs")
        print(f"line limit (bytes x 10 / baud): {line_limit:.2f} s")
        print(f"library XMODEM-1K:              {ours:.2f} s  ({ours / line_limit:.2f} x line limit)")
        print(f"lrzsz sx -k:                    {theirs:.2f} s  ({theirs / line_limit:.2f} x line limit)")
        print(f"library / sx:                   {ours / theirs:.2f}")


if __name__ == "__main__":
    main()
