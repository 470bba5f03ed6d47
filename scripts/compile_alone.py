#!/usr/bin/env python3
"""Compiles every header and every source of the tree alone, and lists those
that do not compile so.

The library and the tests are built in units of many files with a
precompiled header of standard (or GoogleTest) headers, so a file that
leaves out an include of what it uses still builds there, until the batches
change or someone includes it elsewhere. Here each header is its own unit
(a unit of one line, `#include "that.h"`) and each source is compiled alone,
with -fsyntax-only and the flags of its own target, taken from the
compilation database of a build configured without units and without the
precompiled headers (the build folder is configured so at every run, which
also brings in files added since).

A header takes the flags of its own .cpp, or of a source that includes it
(the macros a target defines for its files are there for them), or else of
a source in its folder or the nearest folder above that has one; one with
nothing near it is named as skipped. A source missing from the database is
built only with an option this build does not have (the fuzzers' entry
points need libFuzzer and a macro of their own), and is named as skipped.

Usage: taskset -c <cores> scripts/compile_alone.py [-j N] [--build DIR]
           [--headers | --sources] [PATH ...]
PATHs limit the run to files under them (relative to the tree's root).
Exits with 1 when a file fails; each failure's log is under
DIR/compile_alone/.
"""

import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import re
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Folders that are no part of any target: build folders, and the compiler
# plug-in, which is built against the compiler's own headers at configure
# time.
SKIPPED_TOP = ("build", ".git")
SKIPPED_FOLDERS = ("tools/gcc_plugins",)
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
CONFIGURE_OPTIONS = [
    "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1",
    "-DQO_SANITIZE=ON", "-DQO_TESTS=ON", "-DQO_WERROR=ON", "-DQO_LLD=ON", "-DQO_BENCH=ON",
    "-DQO_UNITY=OFF", "-DQO_TEST_UNITY=OFF",
]


def tree_files():
    headers, sources = [], []
    for folder, dirs, files in os.walk(ROOT):
        rel = os.path.relpath(folder, ROOT)
        dirs[:] = sorted(d for d in dirs
                         if not (rel == "." and d.startswith(SKIPPED_TOP))
                         and os.path.normpath(os.path.join(rel, d)) not in SKIPPED_FOLDERS)
        for name in sorted(files):
            path = os.path.normpath(os.path.join(rel, name))
            if name.endswith(".h"):
                headers.append(path)
            elif name.endswith((".cpp", ".c")):
                sources.append(path)
    return headers, sources


def configure(build):
    subprocess.run(["cmake", "-S", ROOT, "-B", build] + CONFIGURE_OPTIONS,
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "compile_commands.json")


def syntax_only(command):
    """The command's arguments with its output, its precompiled header and
    its input taken out, and -fsyntax-only put in."""
    args = shlex.split(command)
    kept = []
    skip_next = False
    for i, arg in enumerate(args):
        if skip_next:
            skip_next = False
            continue
        if arg in ("-o", "-c"):
            skip_next = True
            continue
        if arg == "-include" and args[i + 1].endswith("cmake_pch.hxx"):
            skip_next = True
            continue
        if arg == "-Winvalid-pch" or arg.startswith("-fplugin="):
            continue
        kept.append(arg)
    return kept + ["-fsyntax-only"]


def load_flags(database):
    """Maps each tree source of the database to (directory, arguments)."""
    flags = {}
    with open(database) as f:
        for entry in json.load(f):
            path = os.path.relpath(entry["file"], ROOT)
            if path.startswith("..") or path in flags:
                continue
            flags[path] = (entry["directory"], syntax_only(entry["command"]))
    return flags


def includers(files):
    """Maps each tree file to the tree files that include it by its path
    from the tree's root."""
    found = {}
    for path in files:
        with open(os.path.join(ROOT, path), errors="replace") as f:
            for line in f:
                match = INCLUDE.match(line)
                if match:
                    found.setdefault(match.group(1), []).append(path)
    return found


def flags_near(path, flags, by_folder, included_by):
    """The flags of path's own source; or of a source that includes it,
    directly or through other headers (the nearest to it in the tree of
    those found at the fewest steps); or of a source in its folder or the
    nearest folder above it that has one."""
    stem = os.path.splitext(path)[0]
    for own in (stem + ".cpp", stem + ".c", path):
        if own in flags:
            return flags[own]
    seen, step = {path}, [path]
    while step:
        users = {u for p in step for u in included_by.get(p, ()) if u not in seen}
        compiled = [u for u in users if u in flags]
        if compiled:
            return flags[max(sorted(compiled), key=lambda u: len(os.path.commonpath([u, path])))]
        seen |= users
        step = sorted(users)
    folder = os.path.dirname(path)
    while folder:
        if folder in by_folder:
            return flags[by_folder[folder]]
        folder = os.path.dirname(folder)
    return None


def by_folder_index(flags):
    """Maps each folder to a source of its own, or else to one of a folder
    below it. The tree's root is left out: its top folders are targets of
    their own."""
    index = {}
    for path in sorted(flags):
        index.setdefault(os.path.dirname(path), path)
    for path in sorted(flags):
        folder = os.path.dirname(os.path.dirname(path))
        while folder:
            index.setdefault(folder, path)
            folder = os.path.dirname(folder)
    index.pop("", None)
    return index


def compile_one(job):
    path, kind, directory, args, log_dir = job
    if kind == "header":
        command = args + ["-x", "c++", "-"]
        unit = f'#include "{path}"\n'
    else:
        command = args + [os.path.join(ROOT, path)]
        unit = None
    result = subprocess.run(command, cwd=directory, input=unit, capture_output=True, text=True)
    log = os.path.join(log_dir, path.replace("/", "__") + ".log")
    if result.returncode == 0:
        if os.path.exists(log):
            os.remove(log)
        return path, True, ""
    with open(log, "w") as f:
        f.write(" ".join(shlex.quote(a) for a in command) + "\n" + result.stderr)
    errors = [line for line in result.stderr.splitlines() if ": error: " in line or ": fatal error: " in line]
    last = result.stderr.strip().splitlines()[-1:] or [f"exit status {result.returncode}"]
    return path, False, errors[0] if errors else last[0]


def run(kind, paths, flags, by_folder, included_by, jobs, log_dir):
    work, skipped = [], []
    for path in paths:
        found = flags_near(path, flags, by_folder, included_by) if kind == "header" else flags.get(path)
        if found is None:
            skipped.append(path)
            continue
        work.append((path, kind, found[0], found[1], log_dir))
    start = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for path, ok, first_error in pool.map(compile_one, work):
            if not ok:
                failed.append(path)
                print(f"FAILED {path}\n    {first_error}", flush=True)
    seconds = time.monotonic() - start
    print(f"{kind}s: {len(work)} compiled alone in {seconds:.0f} s, {len(failed)} failed"
          + (f", {len(skipped)} skipped (no target's flags): {' '.join(skipped)}" if skipped else ""),
          flush=True)
    return failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--build", default=os.path.join(ROOT, "build-alone"))
    which = parser.add_mutually_exclusive_group()
    which.add_argument("--headers", action="store_true", help="only the headers")
    which.add_argument("--sources", action="store_true", help="only the sources")
    parser.add_argument("paths", nargs="*")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    flags = load_flags(configure(build))
    by_folder = by_folder_index(flags)
    log_dir = os.path.join(build, "compile_alone")
    os.makedirs(log_dir, exist_ok=True)

    headers, sources = tree_files()
    included_by = includers(headers + sources)
    wanted = [os.path.normpath(p).rstrip("/") for p in options.paths]

    def chosen(files):
        return [f for f in files if not wanted or any(f == w or f.startswith(w + "/") for w in wanted)]

    failed = []
    if not options.sources:
        failed += run("header", chosen(headers), flags, by_folder, included_by, options.jobs, log_dir)
    if not options.headers:
        failed += run("source", chosen(sources), flags, by_folder, included_by, options.jobs, log_dir)
    if failed:
        print(f"{len(failed)} files do not compile alone; their logs are in {log_dir}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
