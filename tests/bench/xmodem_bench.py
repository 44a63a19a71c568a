#!/usr/bin/env python3
"""XMODEM-1K over the modem emulator paced at 9600 baud, phase by phase.

Runs the modem library's whole call (reset, dial, logon, transfer, hang-up) and
splits it at the library's status reports and at the moments the emulator saw
on the line (its --timeline):

  dialling          call start to CONNECT (modem reset and dial)
  logon             CONNECT to the host's ACCEPT
  receiver start    ACCEPT to the receiver's request for the first block
  transfer          that request to the receiver's ACK of the last block
  end of file       EOT to its ACK (rx answers only after 1 s of silence)
  hang-up           the guard time, "+++" and ATH0

The transfer is set against the line rate (bytes x 10 / baud for the file).
lrzsz's `sx -k` sends the same file over the same paced line to the same `rx`
for comparison, measured the same way.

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

STATUS_LOGGING_ON = 4
STATUS_SENDING = 5
STATUS_HANGING_UP = 6


def start_emulator(root, scenario, output, timeline):
    link = os.path.join(root, "dosdevices", "com1")
    if os.path.lexists(link):
        os.unlink(link)
    for name in (output, timeline):
        if os.path.exists(name):
            os.unlink(name)
    arguments = [sys.executable, EMULATOR, "--link", link, "--scenario", scenario,
                 "--output", output, "--baud", str(BAUD), "--timeline", timeline]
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


def line_phases(timeline):
    """Transfer and end of file from the emulator's view of the line."""
    events = []
    with open(timeline) as file:
        for line in file:
            moment, event = line.split()
            events.append((float(moment), event))
    first_block = next(t for t, e in events if e == "block")
    request = max(t for t, e in events if e == "request" and t < first_block)
    eot = next(t for t, e in events if e == "eot")
    last_ack = max(t for t, e in events if e == "ack" and t < eot)
    eot_ack = next(t for t, e in events if e == "eot-ack")
    return {"request": request, "transfer": last_ack - request, "end of file": eot_ack - eot}


def library_run(library, root, stamp, expected):
    output = os.path.join(root, "received-library")
    timeline = os.path.join(root, "timeline-library")
    process, _ = start_emulator(root, "normal", output, timeline)
    marks = {}
    callback_type = ctypes.CFUNCTYPE(None, ctypes.c_int32)

    def on_status(code):
        if code in (STATUS_LOGGING_ON, STATUS_SENDING, STATUS_HANGING_UP):
            marks[code] = time.monotonic()

    callback = callback_type(on_status)
    library.VexalbBeginSession(1)
    start = time.monotonic()
    result = library.VexalbTransmitStamp(None, None, callback, 2, stamp.encode(), b"5550199",
                                         b"SKU-4711", 1, 10, 1, BAUD, 2, 65536, 0)
    end = time.monotonic()
    wait_for(output)
    process.terminate()
    process.wait()
    if result != 0 or open(output, "rb").read() != expected:
        sys.exit(f"library transfer failed with {result}")
    line = line_phases(timeline)
    return {
        "whole call": end - start,
        "dialling": marks[STATUS_LOGGING_ON] - start,
        "logon": marks[STATUS_SENDING] - marks[STATUS_LOGGING_ON],
        "receiver start": line["request"] - marks[STATUS_SENDING],
        "transfer": line["transfer"],
        "end of file": line["end of file"],
        "hang-up": end - marks[STATUS_HANGING_UP],
    }


def sx_run(root, stamp, expected):
    output = os.path.join(root, "received-sx")
    timeline = os.path.join(root, "timeline-sx")
    process, link = start_emulator(root, "direct", output, timeline)
    with open(link, "r+b", buffering=0) as line:
        start = time.monotonic()
        subprocess.run(["sx", "-k", "-q", stamp], stdin=line, stdout=line, stderr=subprocess.DEVNULL,
                       check=True)
        end = time.monotonic()
    wait_for(output)
    process.terminate()
    process.wait()
    # sx pads the last block; the direct line has no logon to carry the length.
    if open(output, "rb").read()[:len(expected)] != expected:
        sys.exit("sx transfer failed")
    phases = line_phases(timeline)
    return {"whole call": end - start, "transfer": phases["transfer"],
            "end of file": phases["end of file"]}


def median(runs, name):
    values = [run[name] for run in runs if name in run]
    return statistics.median(values) if values else None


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
        line_time = SIZE * 10 / BAUD
        ours = [library_run(library, root, stamp, data) for _ in range(RUNS)]
        theirs = [sx_run(root, stamp, data) for _ in range(RUNS)]
    print(f"{SIZE} bytes at {BAUD} baud, median of {RUNS} runs; "
          f"the file's line time (bytes x 10 / baud) is {line_time:.2f} s")
    print(f"{'':16} {'library':>9} {'lrzsz sx -k':>12}")
    for name in ("whole call", "dialling", "logon", "receiver start", "transfer", "end of file",
                 "hang-up"):
        cells = []
        for runs in (ours, theirs):
            value = median(runs, name)
            cells.append(f"{value:8.3f}s" if value is not None else "")
        print(f"{name:16} {cells[0]:>9} {cells[1]:>12}")
    for label, runs in (("library", ours), ("lrzsz sx -k", theirs)):
        transfer = median(runs, "transfer")
        print(f"transfer of {label}: {100 * line_time / transfer:.1f} % of the line rate")


if __name__ == "__main__":
    main()
