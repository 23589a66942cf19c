#!/usr/bin/env python3
"""The headless game frame: the release program run headless in a program
folder of its own at the main menu and in a running freeplay on the sample
map "4100_fp1" (reached by the menu's own clicks), each at two lengths on the
frame clock (20 ms a frame, so that both lengths meet the same state on any
machine). What a longer run does beyond a shorter one, divided by the
frames between them, is one steady frame: its CPU time, and under callgrind
the main thread's instructions and heap calls (malloc, calloc, realloc, the
aligned forms and every operator new) with the functions that make them,
and the heap calls of the other threads (audio, loading) beside them.

    scripts/bench-frame.py PROGRAM [--no-callgrind] [--runs N]
"""

import argparse
import collections
import os
import re
import resource
import subprocess
import sys
import tempfile

SKIP_VIDEOS = "1:MouseLeft,3:MouseLeft,5:MouseLeft"
# the main menu's freeplay bar, the first map, the freeplay menu's OK bar and
# Return on a 1024 x 768 desktop; the map runs from about frame 300
FREEPLAY = (SKIP_VIDEOS + ",80:Move=422;202,90:MouseLeft,92:Move=423;202,150:Move=560;190,"
            "160:MouseLeft,162:Move=561;190,190:Move=250;150,200:MouseLeft,202:Move=251;150,290:Return")
SCENES = [
    ("main menu", SKIP_VIDEOS, 300, 600),
    ("freeplay 4100_fp1", FREEPLAY, 700, 1000),
]
# frames beyond the longer run for the CPU time
CPU_FRAMES = 1500
HEAP = re.compile(r"^(malloc|calloc|realloc|reallocarray|memalign|posix_memalign|aligned_alloc|valloc|"
                  r"pvalloc|operator new.*)$")


def environment(folder, frames, script):
    env = {
        "PATH": "/usr/bin:/bin",
        "HOME": os.path.join(folder, "home"),
        "XDG_DATA_HOME": os.path.join(folder, "data"),
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_RUNTIME_DIR": os.path.join(folder, "rt"),
        "VX_KIT_BACKEND": "headless",
        "VX_KIT_DESKTOP": "1024x768",
        "VX_KIT_FRAME_MS": "20",
        "VX_KIT_FRAMES": str(frames),
        "VX_KIT_INPUT": script,
    }
    for name in ("home", "data", "config", "rt"):
        os.makedirs(os.path.join(folder, name), mode=0o700, exist_ok=True)
    return env


def run(program, frames, script, prefix=()):
    """CPU seconds of one run (the program and its children)."""
    with tempfile.TemporaryDirectory(prefix="vx-frame-") as folder:
        env = environment(folder, frames, script)
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        result = subprocess.run(list(prefix) + [program], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if result.returncode != 0:
            sys.exit("bench-frame: the program ended with %d: %s" % (result.returncode, result.stderr[-2000:]))
        return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def callgrind_calls(path):
    """Instructions, and heap calls by calling function, of a callgrind file."""
    names = {}
    function = None
    callee = None
    calls = collections.Counter()
    total = 0

    def name(text):
        match = re.match(r"\((\d+)\)(?: (.*))?", text.strip())
        if not match:
            return text.strip()
        if match.group(2):
            names[match.group(1)] = match.group(2)
        return names.get(match.group(1), "?")

    with open(path, errors="replace") as lines:
        for line in lines:
            if line.startswith("fn="):
                function = name(line[3:])
            elif line.startswith("cfn="):
                callee = name(line[4:])
            elif line.startswith("calls="):
                count = int(line[6:].split()[0])
                if callee and HEAP.match(callee) and not HEAP.match(function or ""):
                    calls[function] += count
            elif line.startswith("summary:") or line.startswith("totals:"):
                total = int(line.split()[1])
    return total, calls


def counted(program, frames, script):
    """Instructions and heap calls by caller of the main thread (the frame's
    own), and the heap calls of the other threads together."""
    with tempfile.TemporaryDirectory(prefix="vx-frame-cg-") as out:
        path = os.path.join(out, "callgrind.out")
        run(program, frames, script,
            ("valgrind", "--tool=callgrind", "--separate-threads=yes", "--callgrind-out-file=" + path))
        main_total, main_calls = callgrind_calls(path + "-01")
        others = 0
        for name in os.listdir(out):
            if name.startswith("callgrind.out-") and name != "callgrind.out-01":
                others += sum(callgrind_calls(os.path.join(out, name))[1].values())
        return main_total, main_calls, others


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--no-callgrind", action="store_true")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    print("%-20s %-30s %15s %8s %10s" % ("headless frame", "figure", "value", "goal", "verdict"))
    for scene, script, short, long_ in SCENES:
        # the CPU time over many frames: the start-up's share varies more
        # from run to run than a few hundred frames take
        spans = sorted(run(program, long_ + CPU_FRAMES, script) - run(program, long_, script)
                       for _ in range(args.runs))
        cpu = max(spans[len(spans) // 2], 0.0) * 1000.0 / CPU_FRAMES
        print("%-20s %-30s %12.3f ms %8s %10s" % (scene, "CPU a frame (median)", cpu, "-", "-"))
        if args.no_callgrind:
            continue
        frames = long_ - short
        total_short, calls_short, others_short = counted(program, short, script)
        total_long, calls_long, others_long = counted(program, long_, script)
        instructions = (total_long - total_short) / frames
        by_caller = {k: (calls_long[k] - calls_short[k]) / frames for k in set(calls_short) | set(calls_long)}
        heap = sum(by_caller.values())
        others = (others_long - others_short) / frames
        print("%-20s %-30s %15.0f %8s %10s" % (scene, "instructions a frame", instructions, "-", "-"))
        print("%-20s %-30s %15.2f %8s %10s" %
              (scene, "heap calls a frame", heap, "0", "met" if abs(heap) < 0.5 else "missed"))
        for caller, count in sorted(by_caller.items(), key=lambda item: -item[1])[:8]:
            if count >= 0.05:
                print("    %8.2f  %s" % (count, caller[:110]))
        print("%-20s %-30s %15.2f %8s %10s" % (scene, "other threads' heap calls", others, "-", "-"))

if __name__ == "__main__":
    main()
