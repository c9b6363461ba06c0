#!/usr/bin/env python3
"""Opens one big log in several editors side by side and reports, for each, the time until a
window title names the file and the process's peak memory at that moment and a little later.

Run inside an X server, for example:
    xvfb-run -a -s '-screen 0 1280x1024x24' python3 compare_open.py LOG PROGRAM [PROGRAM...]

Each PROGRAM is started as `PROGRAM LOG` with a fresh home folder, so that no saved session or
settings of an earlier run take part. Nothing here judges the figures; it only reports them.
"""

import os
import subprocess
import sys
import tempfile
import time


def window_names():
    out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        start = line.find('"')
        end = line.rfind('"')
        if 0 <= start < end:
            names.append(line[start + 1:end])
    return names


def peak_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure(program, log, timeout=300.0, settle=3.0):
    name = os.path.basename(log)
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        started = time.monotonic()
        process = subprocess.Popen([program, log], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        shown = None
        while time.monotonic() - started < timeout:
            if any(name in title for title in window_names()):
                shown = time.monotonic() - started
                break
            if process.poll() is not None:
                break
            time.sleep(0.02)
        at_title = peak_kb(process.pid)
        time.sleep(settle)
        after = peak_kb(process.pid)
        process.kill()
        process.wait()
    return shown, at_title, after


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    log = os.path.abspath(sys.argv[1])
    size = os.path.getsize(log) / 1048576.0
    print(f"{log}: {size:.1f} MB")
    for program in sys.argv[2:]:
        shown, at_title, after = measure(program, log)
        when = f"{shown * 1000:8.0f} ms" if shown is not None else "  (title never named the file)"
        print(f"{os.path.basename(program):12} title names the file after {when}; "
              f"peak memory {at_title / 1024:7.1f} MB then, {after / 1024:7.1f} MB 3 s later")
    return 0


if __name__ == "__main__":
    sys.exit(main())
