"""Runs the commands of a built tree's compile_commands.json again, syntax
only, with what a check changes: another compiler, other headers in front.
The front ends are scripts/boost-headers-check (another Boost's headers) and
scripts/clang-check (clang).

Every command is run in its own folder with `-fsyntax-only` in place of
`-c -o FILE`, so that nothing of the build is written. Forced includes (the
precompiled headers) are read from copies, each in a folder of its own: the
build's .gch beside the original was made by the build's compiler with the
build's headers. A check either makes each precompiled header again beside
its copy, by its own command (a source whose settings do not match it reads
the copy's text, as GCC does), or leaves them out, and then every source
reads the copy's text. A probe given by the check is included in every
source, after the rest, to assert what the check is about.
"""

import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import tempfile


def load_entries(build_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as commands:
        return json.load(commands)


def arguments_of(entry):
    arguments = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(arguments[0]) == "ccache":
        arguments = arguments[1:]
    return arguments


def is_header_build(arguments):
    return "c++-header" in arguments


class Copies:
    """Copies of the forced includes, each in a folder of its own."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.paths = {}

    def of(self, header):
        if header not in self.paths:
            folder = os.path.join(self.scratch, f"include{len(self.paths)}")
            os.makedirs(folder)
            copy = os.path.join(folder, os.path.basename(header))
            shutil.copyfile(header, copy)
            self.paths[header] = copy
        return self.paths[header]


def rewritten(arguments, copies, probe, compiler=None, front=(), dropped=(), remake_headers=True):
    """The command again: `compiler` in place of the build's when given,
    `front` right after it, the arguments in `dropped` left out, forced
    includes from their copies, and, for a source, the probe and
    -fsyntax-only in place of -c -o. A precompiled header's command makes it
    again beside its copy when `remake_headers`, else it is None."""
    header_build = is_header_build(arguments)
    if header_build and not remake_headers:
        return None
    out = [compiler or arguments[0], *front]
    rest = iter(arguments[1:])
    output = None
    for argument in rest:
        if argument in dropped:
            continue
        if argument == "-o":
            # Never the build's own output: a precompiled header is made
            # beside its copy.
            next(rest)
            continue
        if argument == "-c" and not header_build:
            continue
        if argument == "-include":
            copy = copies.of(next(rest))
            out += ["-include", copy]
            if header_build:
                output = copy + ".gch"
            continue
        out.append(argument)
    if header_build:
        if output is None:
            raise SystemExit(f"no forced include to make a precompiled header of: {shlex.join(arguments)}")
        out += ["-o", output]
    else:
        out += ["-include", probe, "-fsyntax-only"]
    return out


class Outcome:
    def __init__(self, entries, headers, sources, failed, warned):
        self.entries = entries
        self.headers = headers
        self.sources = sources
        self.failed = failed
        self.warned = warned

    def summary(self):
        commands = len(self.headers) + len(self.sources)
        made = f"{len(self.headers)} precompiled headers made again, " if self.headers else ""
        return (f"{commands} commands ({made}{len(self.sources)} sources, "
                f"{len(set(e['file'] for e in self.entries))} files): {commands - len(self.failed)} compiled, "
                f"{len(self.failed)} failed, {len(self.warned)} compiled with warnings")


def check(build_dir, jobs, probe_text, **changes):
    """Runs every command of the built tree again with the changes of
    `rewritten`, `jobs` at a time, the precompiled headers first; prints a
    line per command as it ends and the output of each that failed or
    warned."""
    entries = load_entries(build_dir)
    with tempfile.TemporaryDirectory(prefix="syntax-check.") as scratch:
        probe = os.path.join(scratch, "check_probe.h")
        with open(probe, "w") as text:
            text.write(probe_text)
        copies = Copies(scratch)
        runs = [(entry, rewritten(arguments_of(entry), copies, probe, **changes)) for entry in entries]
        runs = [run for run in runs if run[1] is not None]
        headers = [run for run in runs if is_header_build(run[1])]
        sources = [run for run in runs if not is_header_build(run[1])]

        def run(item):
            entry, arguments = item
            done = subprocess.run(arguments, cwd=entry["directory"], capture_output=True, text=True)
            return entry["file"], done.returncode, done.stderr

        failed = []
        warned = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            # The precompiled headers first: the sources read them.
            for batch in (headers, sources):
                for source, status, errors in pool.map(run, batch):
                    if status != 0:
                        failed.append((source, errors))
                        print(f"FAILED {source}\n{errors}", flush=True)
                    elif "warning:" in errors:
                        warned.append((source, errors))
                        print(f"WARNED {source}\n{errors}", flush=True)
                    else:
                        print(f"ok {source}", flush=True)
    return Outcome(entries, headers, sources, failed, warned)
