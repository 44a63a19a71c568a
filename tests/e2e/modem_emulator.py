#!/usr/bin/env python3
"""A Hayes modem on a pseudo-terminal with the registration host behind it.

The modem side answers the AT dialogue (echo on after ATZ, verbal results).
After CONNECT it plays the registration host: it reads the line
"LOGON <serial> <size> <XMODEM-1K|XMODEM>", answers "ACCEPT" (or "REFUSE ...")
and hands the line to lrzsz's `rx`, relaying bytes both ways, paced at --baud
when given. rx's output is cut to the size from the logon (XMODEM pads the last
block) and renamed to --output once complete. "+++" returns to command mode.

Scenarios change one thing each:
  normal        everything works
  busy, nodialtone, noanswer, nocarrier   the dial result
  silent        answers nothing at all
  garbage       answers every command with noise and never "OK"
  echo-only     echoes what it gets and never answers
  silent-dial   says OK to ATZ, then nothing after ATD
  slow-connect  CONNECT comes only after --connect-delay seconds
  refuse        the host refuses the logon
  drop          the carrier drops after --drop-after bytes of the transfer
  stall         after --drop-after bytes of the transfer the line stays up but
                nothing more is ever answered (a modem hanging mid-call)
  clip-first-block  the first 64 bytes of the first block never reach rx, as when a
                receiver clears its input just after asking for the block
  nohangup      after the transfer the modem ignores "+++" and ATH0
  direct        no modem: the line goes straight to rx (for comparing senders)
"""
import argparse
import atexit
import ctypes
import os
import pty
import random
import select
import signal
import subprocess
import sys
import time
import tty

TURNAROUND = 0.03  # seconds between the receiver's answer and the next bytes it sees


class Line:
    """One paced line: a byte reaches the far end once the line has carried it."""

    def __init__(self, fd, baud, log):
        self.fd = fd
        self.baud = baud
        self.log = log
        self.free_at = time.monotonic()

    def send(self, data):
        if not data:
            return
        self.pace(len(data))
        os.write(self.fd, data)

    def pace(self, count, back_to_back=False):
        """Waits until `count` more bytes have crossed the line. Bytes that were
        already waiting when the line came free follow the ones before without a
        gap, however late the emulator itself picks them up."""
        if self.baud <= 0:
            return
        start = self.free_at if back_to_back else max(self.free_at, time.monotonic())
        self.free_at = start + count * 10.0 / self.baud
        delay = self.free_at - time.monotonic()
        if delay > 0:
            time.sleep(delay)

    def reply(self, text):
        self.log(f"modem: {text}")
        self.send(b"\r\n" + text.encode() + b"\r\n")


PR_SET_PDEATHSIG = 1


def die_with_parent(signal_number):
    """Asks the kernel to end this process when the one that started it ends."""
    parent = os.getppid()
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal_number, 0, 0, 0)
    if os.getppid() != parent:
        os._exit(0)


def remove_link(link, target):
    try:
        if os.readlink(link) == target:
            os.unlink(link)
    except OSError:
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--link", required=True, help="symlink to create for the port")
    parser.add_argument("--scenario", default="normal")
    parser.add_argument("--output", help="where the received stamp goes")
    parser.add_argument("--baud", type=int, default=0, help="pace the line (0: unpaced)")
    parser.add_argument("--connect-delay", type=float, default=0.2)
    parser.add_argument("--drop-after", type=int, default=1200)
    parser.add_argument("--expect-serial", default=None)
    parser.add_argument("--direct-crc", action="store_true", help="direct: rx asks for CRC")
    parser.add_argument("--log", default=None)
    parser.add_argument("--timeline", default=None,
                        help="append the transfer's moments on the line: request, block, ack, "
                             "eot, eot-ack, each after its time (time.monotonic)")
    args = parser.parse_args()
    # A test or benchmark that dies does not leave its modem running.
    die_with_parent(signal.SIGTERM)

    log_file = open(args.log, "a", buffering=1) if args.log else None

    def log(text):
        if log_file:
            log_file.write(f"{time.monotonic():.3f} {text}\n")

    master, slave = pty.openpty()
    tty.setraw(slave)
    tty.setraw(master)
    # Replace any old link in one step, and take it away again on the way out.
    temporary = f"{args.link}.{os.getpid()}"
    os.symlink(os.ttyname(slave), temporary)
    os.replace(temporary, args.link)
    signal.signal(signal.SIGTERM, end_on_terminate)
    atexit.register(remove_link, args.link, os.ttyname(slave))
    log(f"port {os.ttyname(slave)} as {args.link}, scenario {args.scenario}")
    line = Line(master, args.baud, log)
    timeline = Timeline(args.timeline)
    Modem(args, line, log, slave, timeline).run()
    # Already on the way out: a terminate now must not interrupt the clean-up.
    signal.signal(signal.SIGTERM, signal.SIG_IGN)


def end_on_terminate(*_):
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    sys.exit(0)


class Timeline:
    """The XMODEM exchange as the line sees it, for measuring phases apart."""

    SOH, STX, EOT, ACK, NAK = 0x01, 0x02, 0x04, 0x06, 0x15

    def __init__(self, path):
        self.file = open(path, "a", buffering=1) if path else None
        self.awaiting_header = True
        self.last_header = None

    def mark(self, event):
        if self.file:
            self.file.write(f"{time.monotonic():.6f} {event}\n")

    def to_receiver(self, data):
        if not self.awaiting_header or not data:
            return
        self.awaiting_header = False
        if data[0] in (self.SOH, self.STX):
            self.last_header = "block"
            self.mark("block")
        elif data[0] == self.EOT:
            self.last_header = "eot"
            self.mark("eot")

    def from_receiver(self, data):
        for byte in data:
            if byte in (ord("C"), self.NAK):
                self.mark("request")
            elif byte == self.ACK:
                self.mark("eot-ack" if self.last_header == "eot" else "ack")
            else:
                continue
            self.awaiting_header = True


class Modem:
    def __init__(self, args, line, log, slave, timeline):
        self.args = args
        self.timeline = timeline
        self.line = line
        self.log = log
        self.slave = slave  # kept open so the port survives between opens
        self.scenario = args.scenario
        self.state = "command"
        self.echo = True
        self.buffer = b""
        self.dial_until = None
        self.escape = b""

    def run(self):
        if self.scenario == "direct":
            self.transfer(size=None, crc=self.args.direct_crc)
            return
        while True:
            timeout = None
            if self.dial_until is not None:
                timeout = max(0.0, self.dial_until - time.monotonic())
            ready, _, _ = select.select([self.line.fd], [], [], timeout)
            if not ready:
                self.dial_until = None
                self.line.reply(f"CONNECT {self.args.baud or 9600}")
                self.state = "logon"
                self.buffer = b""
                continue
            try:
                data = os.read(self.line.fd, 256)
            except OSError:
                data = b""
            if not data:
                time.sleep(0.05)  # nobody has the port open
                continue
            for byte in data:
                self.take(bytes([byte]))

    def take(self, byte):
        if self.scenario == "silent":
            return
        if self.state == "dialling":
            # Any character cancels the dialling.
            self.dial_until = None
            self.state = "command"
            self.line.reply("NO CARRIER")
            return
        if self.state in ("logon", "online"):
            self.escape = (self.escape + byte)[-3:]
            if self.escape == b"+++":
                self.escape = b""
                if self.scenario == "nohangup" and self.state == "online":
                    self.log("ignoring +++")
                    self.state = "deaf"
                    return
                time.sleep(0.2)
                self.state = "command"
                self.buffer = b""
                self.line.reply("OK")
                return
            if self.state == "logon":
                self.logon_byte(byte)
            return
        if self.state == "deaf":
            return
        if self.echo:
            self.line.send(byte)
        if byte in (b"\r", b"\n"):
            command = self.buffer.decode("latin-1").strip().upper()
            self.buffer = b""
            if command:
                self.command(command)
        elif len(self.buffer) < 256:
            self.buffer += byte

    def command(self, command):
        self.log(f"command {command!r}")
        if not command.startswith("AT"):
            return
        if self.scenario == "echo-only":
            return
        if self.scenario == "garbage":
            noise = bytes(random.choice(b"\x00\x07#$%&*?~\xfe\xff@!ZQX") for _ in range(24))
            self.line.send(b"\r\n" + noise + b"\r\n" + noise[:7])
            return
        body = command[2:]
        if body.startswith("D"):
            self.dial(body)
        elif body.startswith("Z"):
            self.echo = True
            self.line.reply("OK")
        elif body.startswith("E"):
            self.echo = body[1:2] != "0"
            self.line.reply("OK")
        else:
            self.line.reply("OK")

    def dial(self, body):
        self.log(f"dialling {body[1:]}")
        replies = {"busy": "BUSY", "nodialtone": "NO DIALTONE", "noanswer": "NO ANSWER",
                   "nocarrier": "NO CARRIER"}
        if self.scenario in replies:
            time.sleep(0.1)
            self.line.reply(replies[self.scenario])
        elif self.scenario == "silent-dial":
            self.state = "deaf"
        else:
            delay = self.args.connect_delay
            self.dial_until = time.monotonic() + delay
            self.state = "dialling"

    def logon_byte(self, byte):
        if byte not in (b"\r", b"\n"):
            if len(self.buffer) < 256:
                self.buffer += byte
            return
        text = self.buffer.decode("latin-1").strip()
        self.buffer = b""
        if not text:
            return
        self.log(f"host got {text!r}")
        parts = text.split(" ")
        if len(parts) != 4 or parts[0] != "LOGON" or not parts[2].isdigit():
            self.line.send(b"REFUSE malformed logon\r\n")
            return
        expected = self.args.expect_serial
        if self.scenario == "refuse" or (expected is not None and parts[1] != expected):
            self.line.send(b"REFUSE serial number not known\r\n")
            return
        self.line.send(b"Registration host\r\nACCEPT\r\n")
        self.state = "online"
        self.transfer(size=int(parts[2]), crc=parts[3] == "XMODEM-1K")

    def stall(self):
        # The line stays open; whatever arrives is swallowed, nothing is answered.
        while True:
            ready, _, _ = select.select([self.line.fd], [], [], 1.0)
            if ready:
                try:
                    data = os.read(self.line.fd, 256)
                except OSError:
                    data = b""
                if not data:
                    time.sleep(0.1)

    def transfer(self, size, crc):
        rx_master, rx_slave = pty.openpty()
        tty.setraw(rx_slave)
        tty.setraw(rx_master)
        output = self.args.output or os.devnull
        partial = output + ".part" if self.args.output else os.devnull
        if self.args.output:
            for name in (output, partial):
                if os.path.exists(name):
                    os.unlink(name)
        # rx takes only names below its working directory.
        directory, name = os.path.split(os.path.abspath(partial))
        command = ["rx", "-q", "-b", "-y"] + (["-c"] if crc else []) + [name]
        self.log(f"starting {' '.join(command)} in {directory}")
        # rx reads the pty but writes to a pipe: it clears its terminal's queues
        # right after its last answer, which could swallow that answer on a pty.
        receiver = subprocess.Popen(command, stdin=rx_slave, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, start_new_session=True,
                                    cwd=directory,
                                    preexec_fn=lambda: die_with_parent(signal.SIGKILL))
        atexit.register(receiver.kill)  # no rx outlives the emulator
        rx_output = receiver.stdout.fileno()
        # The slave stays open here too, so what rx writes just before it exits
        # is still read from the master.
        relayed = 0
        answered_at = 0.0
        back_to_back = False
        clipped = 0
        while True:
            finished = receiver.poll() is not None
            # After rx exits its last answer may still be on its way through the pty.
            ready, _, _ = select.select([self.line.fd, rx_output], [], [], 0.5 if finished else 0.1)
            if self.line.fd in ready:
                try:
                    data = os.read(self.line.fd, 64)
                except OSError:
                    data = b""
                if data:
                    relayed += len(data)
                    if self.scenario == "stall" and relayed >= self.args.drop_after:
                        self.log(f"stalling after {relayed} bytes")
                        receiver.kill()
                        self.stall()
                    if self.scenario == "drop" and relayed >= self.args.drop_after:
                        self.log(f"dropping the carrier after {relayed} bytes")
                        receiver.kill()
                        os.close(self.line.fd)
                        os.close(self.slave)
                        sys.exit(0)
                    # A modem's turnaround: rx clears its input right after each
                    # answer, and bytes already there would be lost.
                    delay = answered_at + TURNAROUND - time.monotonic()
                    if delay > 0:
                        time.sleep(delay)
                    self.timeline.to_receiver(data)
                    self.line.pace(len(data), back_to_back)
                    if clipped < 64 and self.scenario == "clip-first-block":
                        lost = data[:64 - clipped]
                        clipped += len(lost)
                        data = data[len(lost):]
                        self.log(f"losing {len(lost)} bytes of the first block")
                    os.write(rx_master, data)
                    back_to_back = bool(select.select([self.line.fd], [], [], 0)[0])
            if rx_output in ready:
                try:
                    data = os.read(rx_output, 64)
                except OSError:
                    data = b""
                if not data:
                    self.log("rx master gone")
                    break
                self.timeline.from_receiver(data)
                self.line.send(data)
                answered_at = time.monotonic()
                back_to_back = False
            if not ready and finished:
                break
        status = receiver.wait()
        receiver.stdout.close()
        os.close(rx_master)
        os.close(rx_slave)
        self.log(f"rx ended with {status}")
        if status == 0 and self.args.output:
            if size is not None:
                with open(partial, "r+b") as received:
                    received.truncate(size)
            os.rename(partial, output)


if __name__ == "__main__":
    main()
