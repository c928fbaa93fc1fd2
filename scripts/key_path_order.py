#!/usr/bin/env python3
"""Lists, for src/key_path.order, the functions a key runs through in watt.

Runs the built watt under valgrind's lackey in a pseudo-terminal, moves the
cursor a few times to warm it, then records the code the next keys run and
prints the section name of each function in the order a key first reaches it.
Usage: scripts/key_path_order.py build/watt > src/key_path.order
"""
import bisect
import os
import pty
import select
import subprocess
import sys
import tempfile
import time

# valgrind loads a position-independent program at this address on amd64
LOAD_BASE = 0x108000
# the cursor keys as terminals send them: CSI, and SS3 in application mode
KEYS = {"Right": b"\x1b[C", "Left": b"\x1b[D", "Down": b"\x1b[B", "Up": b"\x1b[A",
        "Right3": b"\x1bOC", "Left3": b"\x1bOD"}
WARM = ["Right", "Left", "Right", "Left", "Down", "Up", "Down", "Up", "Right3", "Left3"]
MEASURED = ["Right", "Left", "Down", "Up", "Right3", "Left3"]
MARKS = ("kavex_key_path_begin", "kavex_key_path_end")


def drain(fd, quiet_s):
    while select.select([fd], [], [], quiet_s)[0]:
        try:
            os.read(fd, 65536)
        except OSError:
            return


def settle(fd, path):
    # lackey writes as the program runs: the trace stops growing once a key is done
    last = -1
    while True:
        drain(fd, 0.5)
        size = os.path.getsize(path)
        if size == last:
            return size
        last = size


def trace(watt, path):
    env = dict(os.environ, TERM="xterm-256color", COLORTERM="truecolor", XTERM_VERSION="XTerm(390)")
    pid, fd = pty.fork()
    if pid == 0:
        os.execvpe("valgrind", ["valgrind", "--tool=lackey", "--trace-mem=yes", "--log-file=" + path, watt,
                                "--no-title"], env)
    time.sleep(2)
    settle(fd, path)
    for k in WARM:
        os.write(fd, KEYS[k])
        settle(fd, path)
    start = os.path.getsize(path)
    for k in MEASURED:
        os.write(fd, KEYS[k])
        end = settle(fd, path)
    os.write(fd, b"\x1b[21~")  # F10
    drain(fd, 2)
    os.waitpid(pid, 0)
    return start, end


def functions(watt):
    out = subprocess.run(["nm", "--defined-only", "-S", watt], capture_output=True, text=True, check=True).stdout
    syms = []
    for line in out.splitlines():
        f = line.split()
        if len(f) == 4 and f[2] in "tTwW":
            syms.append((int(f[0], 16) + LOAD_BASE, int(f[1], 16), f[3]))
    syms.sort()
    return syms


def main():
    watt = sys.argv[1] if len(sys.argv) > 1 else "build/watt"
    syms = functions(watt)
    starts = [s[0] for s in syms]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "lackey.out")
        start, end = trace(watt, path)
        with open(path, "rb") as f:
            f.seek(start)
            lines = f.read(end - start).decode(errors="replace").splitlines()
    seen, order = set(), []
    for line in lines:
        if not line.startswith("I "):
            continue
        addr = int(line[3:].split(",")[0], 16)
        i = bisect.bisect_right(starts, addr) - 1
        if i >= 0 and addr < syms[i][0] + syms[i][1] and syms[i][2] not in seen:
            seen.add(syms[i][2])
            order.append(syms[i][2])
    print("# The functions a key runs through in watt (a cursor move, the bar up and")
    print("# down), in the order a key first reaches them: the linker lays them side by")
    print("# side. One section name (or pattern) a line; a name no longer in the")
    print("# program is passed over. scripts/key_path_order.py lists them again.")
    print("# The two marks first and last bound what a key warms (platform/key_path).")
    print(".text." + MARKS[0])
    for name in order:
        if name in MARKS:
            continue
        # a clone (.isra, .part, .constprop) is in a section named after it
        base = name.split(".")[0]
        print(".text." + base + "*")
    print(".text." + MARKS[1])


if __name__ == "__main__":
    main()
