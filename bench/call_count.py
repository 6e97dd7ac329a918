#!/usr/bin/env python3
"""Reads the trace bench/call_count.cpp writes and prints, for a press, Ctrl+Z
and a hint's answer, the game's own calls on the interface thread from the
event's delivery to the first Pictures::DrawGroupView (counted), as a tree.

A call of the game's own is one whose function is defined in a source file
of the checkout (generated files of the build are not). A call into the
drawing (render/) or into the board arithmetic (game/board.h,
game/position.h, solver/) counts as one call: what it calls is the frame's
and the move's work, not the path to them. The driver's own calls, and what
they call, are left out.

usage: call_count.py CHECKOUT BINARY TRACE [--all]
  --all  also prints the count of every call, drawing and arithmetic included
"""
import collections
import os
import subprocess
import sys

LEAF = ("render/", "game/board.h", "game/position.h", "solver/")
DRIVER = "call_count.cpp"


def Read(trace):
    segments = []
    for line in open(trace):
        offset, depth = line.split()
        if int(depth) < 0:
            segments.append([])
        else:
            segments[-1].append((int(offset, 16), int(depth)))
    return segments


def Resolve(binary, offsets):
    out = subprocess.run(["addr2line", "-f", "-C", "-e", binary] + [hex(o) for o in offsets],
                         capture_output=True, text=True, check=True).stdout.splitlines()
    return {o: (out[2 * i], out[2 * i + 1].rsplit(":", 1)[0]) for i, o in enumerate(offsets)}


def Short(name):
    """The name without its parameter lists."""
    out, depth, i = "", 0, 0
    while i < len(name):
        if name.startswith("(anonymous namespace)", i):
            out += "(anon)"
            i += len("(anonymous namespace)")
            continue
        c = name[i]
        if c == "(":
            depth += 1
        if depth == 0 and c not in "{}":
            out += c
        if c == ")":
            depth -= 1
        i += 1
    return out.replace(" const", "")


class Counter:
    def __init__(self, checkout, info):
        self.src = os.path.realpath(checkout) + "/"
        self.info = info

    def Ours(self, offset):
        f = self.info[offset][1]
        return f.startswith(self.src) and not f[len(self.src):].startswith("build")

    def IsDriver(self, offset):
        return os.path.basename(self.info[offset][1]) == DRIVER

    def Calls(self, entries, leaves=True):
        """(offset, depth) of the counted calls, up to the first frame."""
        calls, skip_below = [], None
        for o, d in entries:
            if skip_below is not None and d > skip_below:
                continue
            skip_below = None
            if self.IsDriver(o):
                skip_below = d
                continue
            if not self.Ours(o):
                continue
            calls.append((o, d))
            if "DrawGroupView" in self.info[o][0]:
                return calls
            if leaves and self.Rel(o).startswith(LEAF):
                skip_below = d
        return None

    def Rel(self, offset):
        return self.info[offset][1][len(self.src):]

    def FromDelivery(self, entries):
        """The hint's segment from the delivery of the answer: the top-level
        call that leads to the first frame, with the application's event
        filters that saw the same event just before it."""
        calls = self.Calls(entries, leaves=False) or []
        if not calls:
            return entries
        first_frame = len(calls) - 1
        top = min(d for _, d in calls)
        start = max(i for i in range(first_frame + 1) if calls[i][1] == top)
        while start > 0 and calls[start - 1][1] == top and "eventFilter" in self.info[calls[start - 1][0]][0]:
            start -= 1
        target = calls[start]
        return entries[entries.index(target):]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    checkout, binary, trace = sys.argv[1:4]
    segments = Read(trace)
    if len(segments) != 3:
        sys.exit("the trace holds %d armings, not 3" % len(segments))
    if not any(segments):
        sys.exit("nothing was recorded: the counts need the build bench/call_count.sh makes")
    info = Resolve(binary, sorted({o for s in segments for o, _ in s}))
    counter = Counter(checkout, info)
    for name, entries in zip(["press", "Ctrl+Z", "hint answer"], segments):
        if name == "hint answer":
            entries = counter.FromDelivery(entries)
        calls = counter.Calls(entries)
        if calls is None:
            print("== %s: no frame was drawn" % name)
            continue
        files = collections.Counter(counter.Rel(o) for o, _ in calls)
        print("== %s: %d calls across %d files" % (name, len(calls), len(files)))
        top = min(d for _, d in calls)
        for n, (o, d) in enumerate(calls, 1):
            print("%3d %s%s  [%s]" % (n, "  " * (d - top), Short(info[o][0]), counter.Rel(o)))
        print("   files: " + ", ".join("%s %d" % kv for kv in files.items()))
        if "--all" in sys.argv:
            every = counter.Calls(entries, leaves=False)
            print("   every call, drawing and arithmetic included: %d across %d files"
                  % (len(every), len({counter.Rel(o) for o, _ in every})))
        print()


if __name__ == "__main__":
    main()
