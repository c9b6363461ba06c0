#!/usr/bin/env python3
"""Opens one big log in several viewers side by side and reports, for each, the time until a
window title names the file (its first screen), the time until it has read the whole file, and
its memory: the peak, and what it keeps resident at idle once the file is read.

Run inside an X server, for example:
    xvfb-run -a -s '-screen 0 1280x1024x24' python3 compare_open.py [--rounds N] LOG PROGRAM...

Each PROGRAM is started as `PROGRAM LOG` with a fresh home folder, so that no saved session or
settings of an earlier run take part. The rounds alternate the programs (A B A B ...), so that a
change in the machine's load falls on each alike; each figure is the median over the rounds.
A program named `glogg` that is not installed is installed from Debian's packages first (it is
the reference for the whole read: an indexing viewer that reads the file once in the background).

When has a viewer read the whole file? Both RWLV and glogg read in the background with their
window up and then go idle, so one outside measure serves both: the process's own CPU time
(/proc/PID/task/*/schedstat, nanoseconds) is sampled every 20 ms, and the work ended at the last
sample of the last busy stretch (more than a quarter of a core over 100 ms) that is followed by
QUIET seconds of idling. A caret blinking or a clock in a status bar costs far less than that.
This "busy until" figure includes whatever the viewer does right after the read (RWLV then
counts the problem lines of the whole text, which glogg does not do). RWLV's read itself ends
when its reading thread (named "log reader" in /proc/PID/task/*/comm) is gone: that is the
"whole file read" figure for a program that has such a thread; for the others (glogg) it is the
"busy until" figure. The resident memory is read at the end of the quiet period.

The first program is the subject: its figures are also printed as ratios against each of the
others, with both sides' figures and the load average at the time. Nothing here judges them.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SAMPLE = 0.02
BUSY_WINDOW = 0.1
BUSY_SHARE = 0.25
QUIET = 1.5


def window_names():
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        start = line.find('"')
        end = line.rfind('"')
        if 0 <= start < end:
            names.append(line[start + 1:end])
    return names


def status_kb(pid, field):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_seconds(pid):
    """The CPU time the process's threads ran so far, all of them."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
    except OSError:
        pass
    return total / 1e9


def thread_names(pid):
    names = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                names.append(comm.read().strip())
    except OSError:
        pass
    return names


READER = "log reader"


def ensure_installed(program):
    if shutil.which(program) or os.path.sep in program:
        return program
    if os.path.basename(program) == "glogg":
        print("glogg is not installed: installing it from Debian's packages")
        subprocess.run(["apt-get", "install", "-y", "glogg"], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return shutil.which(program) or program


def measure(program, log, timeout=600.0):
    name = os.path.basename(log)
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        started = time.monotonic()
        process = subprocess.Popen([program, log], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        shown = None
        samples = []  # (seconds since start, CPU seconds)
        last_busy = None
        reader_seen = False
        reader_gone = None
        next_title_check = 0.0
        while time.monotonic() - started < timeout and process.poll() is None:
            now = time.monotonic() - started
            samples.append((now, cpu_seconds(process.pid)))
            reading = READER in thread_names(process.pid)
            reader_seen = reader_seen or reading
            if reader_seen and not reading and reader_gone is None:
                reader_gone = now
            if shown is None and now >= next_title_check:
                if any(name in title for title in window_names()):
                    shown = time.monotonic() - started
                next_title_check = now + 0.02
            # Busy: more than a share of a core over the last window of samples.
            back = [s for s in samples if now - s[0] <= BUSY_WINDOW + 1e-9]
            if len(back) >= 2 and back[-1][0] > back[0][0]:
                share = (back[-1][1] - back[0][1]) / (back[-1][0] - back[0][0])
                if share > BUSY_SHARE:
                    last_busy = now
            if shown is not None and last_busy is not None and now - last_busy >= QUIET:
                break
            time.sleep(SAMPLE)
        idle_kb = status_kb(process.pid, "VmRSS")
        peak_kb = status_kb(process.pid, "VmHWM")
        process.kill()
        process.wait()
    read = reader_gone if reader_seen else last_busy
    return {"shown": shown, "read": read, "busy": last_busy, "idle": idle_kb / 1024.0,
            "peak": peak_kb / 1024.0}


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def seconds(value):
    return f"{value:7.2f} s" if value is not None else "   never"


def main():
    args = sys.argv[1:]
    rounds = 3
    if len(args) >= 2 and args[0] == "--rounds":
        rounds = int(args[1])
        args = args[2:]
    if len(args) < 2:
        print(__doc__)
        return 2
    log = os.path.abspath(args[0])
    programs = [ensure_installed(p) for p in args[1:]]
    size_mb = os.path.getsize(log) / 1048576.0
    print(f"{log}: {size_mb:.1f} MB; {rounds} alternating rounds, medians; "
          f"read ends after {QUIET} s below {BUSY_SHARE:.0%} of a core")
    results = {p: [] for p in programs}
    loads = []
    for _ in range(rounds):
        for program in programs:
            loads.append(os.getloadavg()[0])
            results[program].append(measure(program, log))
    summary = {}
    for program in programs:
        runs = results[program]
        summary[program] = {key: median([r[key] for r in runs])
                            for key in ("shown", "read", "busy", "idle", "peak")}
        s = summary[program]
        idle_ratio = f"{s['idle'] / size_mb:.2f}" if s["idle"] else "-"
        print(f"{os.path.basename(program):10} first screen (title) {seconds(s['shown'])}; "
              f"whole file read {seconds(s['read'])}; busy until {seconds(s['busy'])}; "
              f"memory at idle {s['idle']:7.1f} MB ({idle_ratio} of the file), "
              f"peak {s['peak']:7.1f} MB")
    subject = programs[0]
    for peer in programs[1:]:
        a, b = summary[subject], summary[peer]
        for key, what in (("shown", "first screen"), ("read", "whole file read"),
                          ("busy", "busy until")):
            if a[key] and b[key]:
                print(f"{os.path.basename(subject)} / {os.path.basename(peer)} {what}: "
                      f"{a[key] / b[key]:.2f} ({a[key]:.2f} s against {b[key]:.2f} s)")
    print(f"memory at idle against 1.2 x the file + 40 MB ({1.2 * size_mb + 40:.0f} MB): " +
          ", ".join(f"{os.path.basename(p)} {summary[p]['idle'] / (1.2 * size_mb + 40):.2f}"
                    for p in programs))
    print(f"load average during the runs: {min(loads):.1f}-{max(loads):.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
