#!/usr/bin/env python3
"""Start-up to the first page: the program against a bare Qt Widgets dialog.

Starts, offscreen and in turns, the program on the demo product and a bare Qt
program that shows one dialog, each until its first dialog is painted (both
are built with tests/bench/first_dialog_exit.cpp, which ends them there), and
prints the median wall time, processor time (user and system, which other
load on the machine disturbs less) and peak memory (RSS) of each, and the
program's ratios to bare Qt. A third row shows the bare dialog over a
maximized white window, as the program's pages stand over its main window.

    python3 tests/bench/startup_bench.py [BUILD-FOLDER] [--runs N]

The program runs as a product installs it: a link to it in a folder with the
demo's files, with a system root and a runtime folder of its own, all in a
temporary folder that is removed at the end.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

FIRST_DIALOG_PAINTED = 42
DEMO_FILES = ("vexa32.ini", "privacy.txt", "side.bmp", "offer.bmp", "cou_sta.ini", "MailFax.ini")
GOAL = 1.2


def product_folder(folder, build, source):
    """The demo product as a maker ships it: its own files and links to the program and libraries."""
    folder.mkdir()
    (folder / "vexa-register").symlink_to(build / "tests/bench/vexa_register_first_page")
    # Copies, as tools/demo.sh and the package make them: a settings file reached
    # through a link is looked at on every read, a file of its own is watched.
    for name in DEMO_FILES:
        shutil.copyfile(source / "demo" / name, folder / name)
    (folder / "libwirex.so").symlink_to(build / "libs/wirex/libwirex.so")
    for library in sorted((build / "libs/questionnaire").glob("*.so")):
        (folder / "libquestionnaire.so").symlink_to(library)
        break


def run_once(command, environment, work):
    """Wall and processor seconds and peak RSS in KiB of one start, in a fresh runtime folder."""
    runtime = Path(tempfile.mkdtemp(dir=work, prefix="runtime-"))
    env = dict(environment, XDG_RUNTIME_DIR=str(runtime))
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    errors = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    shutil.rmtree(runtime, ignore_errors=True)
    if process.returncode != FIRST_DIALOG_PAINTED:
        sys.exit("%s ended with %d before its first dialog:\n%s" % (command[0], process.returncode, errors))
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build", help="the build folder (default: build)")
    parser.add_argument("--runs", type=int, default=30, help="timed starts of each program (default: 30)")
    parser.add_argument("--warmup", type=int, default=3, help="untimed starts of each first (default: 3)")
    options = parser.parse_args()

    source = Path(__file__).resolve().parents[2]
    build = Path(options.build).resolve()
    bare = build / "tests/bench/bare_qt_dialog"
    for program in (bare, build / "tests/bench/vexa_register_first_page"):
        if not program.exists():
            sys.exit("%s is not built: cmake --build %s" % (program, options.build))

    work = Path(tempfile.mkdtemp(prefix="vexa-startup-"))
    try:
        product = work / "product"
        product_folder(product, build, source)
        root = work / "root"
        root.mkdir()
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        environment.update(QT_QPA_PLATFORM="offscreen", VEXA_ROOT=str(root))
        contenders = (("vexa-register", [str(product / "vexa-register")]),
                      ("bare Qt dialog", [str(bare)]),
                      ("bare + backdrop", [str(bare), "--backdrop"]))
        figures = {name: ([], [], []) for name, _ in contenders}
        for turn in range(options.warmup + options.runs):
            for name, command in contenders:
                elapsed, processor, peak = run_once(command, environment, work)
                if turn >= options.warmup:
                    figures[name][0].append(elapsed * 1000)
                    figures[name][1].append(processor * 1000)
                    figures[name][2].append(peak / 1024)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    medians = {name: [statistics.median(values) for values in series] for name, series in figures.items()}
    print("start-up to the first dialog, offscreen, median of %d starts each" % options.runs)
    print("%-18s %10s %10s %14s" % ("", "wall ms", "CPU ms", "peak RSS MiB"))
    for name, (wall, processor, peak) in medians.items():
        print("%-18s %10.1f %10.1f %14.1f" % (name, wall, processor, peak))
    for label, floor, note in (("ratio", "bare Qt dialog", "   (goal: %.1f or less)" % GOAL),
                               ("ratio to backdrop", "bare + backdrop", "")):
        ratios = [ours / base for ours, base in zip(medians["vexa-register"], medians[floor])]
        print("%-18s %10.2f %10.2f %14.2f%s" % (label, *ratios, note))


if __name__ == "__main__":
    main()
