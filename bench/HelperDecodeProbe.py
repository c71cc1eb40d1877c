#!/usr/bin/env python3
"""The picture helper's decode time and peak memory, one helper beside another.

    HelperDecodeProbe.py [--rounds N] HELPER_A HELPER_B PICTURE:WxH[:X,Y,W,H] ...

Each round starts a fresh helper of each build in turn (interleaved, so that
both meet the same load), sends it a small picture first (so that its start
and warm-up are not counted), then the picture measured: the time from the
request written to the last byte of its answer read, the processor time
all its threads took for it (which a loaded machine disturbs less), and
the helper's peak resident memory (VmHWM) after it, beside its peak before
it. Prints the
median of the rounds for each helper and the ratio of B to A, with the load
average. The shown size is drawn with Qt::KeepAspectRatio; the part, when
given, is in the pixels of that size. Speaks the helper's wire (PictureWire)
on its standard input and output.
"""

import argparse
import os
import statistics
import struct
import subprocess
import sys
import time

REQUEST = struct.Struct("<IQBBBBiiiiiiI")
ANSWER = struct.Struct("<IQBBBBiiiiI")
KEEP_ASPECT_RATIO = 1
SMALL = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de"
    "0000000c4944415408d763f8cfc0000003010100c9fe92ef0000000049454e44ae426082")


def read_exactly(stream, count):
    data = bytearray()
    while len(data) < count:
        piece = stream.read(count - len(data))
        if not piece:
            raise RuntimeError("the helper ended")
        data += piece
    return bytes(data)


def exchange(helper, ident, picture, shown, part):
    x, y, w, h = part or (0, 0, 0, 0)
    header = REQUEST.pack(0x51434950, ident, 0, KEEP_ASPECT_RATIO, 0, 0, shown[0], shown[1], x, y, w, h,
                          len(picture))
    helper.stdin.write(header + picture)
    helper.stdin.flush()
    answer = ANSWER.unpack(read_exactly(helper.stdout, ANSWER.size))
    read_exactly(helper.stdout, answer[-1])
    return answer[2], (answer[8], answer[9])


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    """The processor time of all the helper's threads (schedstat: ns on a CPU)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def one_round(binary, picture, shown, part):
    helper = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        exchange(helper, 1, SMALL, (1, 1), None)
        before = peak_kib(helper.pid)
        cpu_before = cpu_seconds(helper.pid)
        started = time.perf_counter()
        check, size = exchange(helper, 2, picture, shown, part)
        elapsed = time.perf_counter() - started
        cpu = cpu_seconds(helper.pid) - cpu_before
        after = peak_kib(helper.pid)
        return check, size, elapsed, before, after, cpu
    finally:
        helper.stdin.close()
        helper.wait()


def parse_case(text):
    pieces = text.split(":")
    shown = tuple(int(v) for v in pieces[1].split("x"))
    part = tuple(int(v) for v in pieces[2].split(",")) if len(pieces) > 2 else None
    return pieces[0], shown, part


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("helper_a")
    parser.add_argument("helper_b")
    parser.add_argument("cases", nargs="+")
    options = parser.parse_args()
    with open("/proc/loadavg") as load:
        print("load average at the start:", load.read().strip())
    for text in options.cases:
        path, shown, part = parse_case(text)
        with open(path, "rb") as source:
            picture = source.read()
        results = {options.helper_a: [], options.helper_b: []}
        for _ in range(options.rounds):
            for binary in results:
                results[binary].append(one_round(binary, picture, shown, part))
        print(f"{os.path.basename(path)} shown at {shown[0]}x{shown[1]}" + (f", part {part}" if part else ""))
        medians = {}
        for binary, rounds in results.items():
            checks = sorted({r[0] for r in rounds})
            seconds = statistics.median(r[2] for r in rounds)
            peak = statistics.median(r[4] for r in rounds)
            grown = statistics.median(r[4] - r[3] for r in rounds)
            cpu = statistics.median(r[5] for r in rounds)
            medians[binary] = (seconds, peak, grown, cpu)
            print(f"  {binary}: check {checks} size {rounds[0][1]}: {seconds * 1000:.1f} ms, "
                  f"CPU {cpu * 1000:.1f} ms, peak {peak / 1024:.1f} MiB (+{grown / 1024:.1f} MiB over its start)")
        a, b = medians[options.helper_a], medians[options.helper_b]
        if a[0] > 0 and a[1] > 0 and a[3] > 0:
            print(f"  B/A: time {b[0] / a[0]:.2f}, CPU {b[3] / a[3]:.2f}, peak {b[1] / a[1]:.2f}")
    with open("/proc/loadavg") as load:
        print("load average at the end:", load.read().strip())


if __name__ == "__main__":
    sys.exit(main())
