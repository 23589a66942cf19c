#!/usr/bin/env python3
"""Checks that a sanitizer build really carries AddressSanitizer and
UndefinedBehaviorSanitizer everywhere.

- Every compile in the build's compile_commands.json has
  -fsanitize=address,undefined (both, in one or more -fsanitize= options)
  and no -fno-sanitize= that takes either away.
- Every executable named links both runtimes (readelf -d names libasan and
  libubsan, or its symbol table holds __asan_init and a __ubsan_ handler
  when they were linked in statically).
- The one way out is explicit: a compile that defines
  VX_WITHOUT_SANITIZERS (a program that must own the heap itself, such as
  the allocation counter's check, whose target also leaves the executable
  list through its VX_WITHOUT_SANITIZERS property) is not checked.

Prints one line per offence and exits 1 when there is any. Usage:
check-sanitizers.py COMPILE_COMMANDS.json [EXECUTABLE ...]
"""

import json
import shlex
import subprocess
import sys

REQUIRED = ("address", "undefined")
UNSANITIZED_MARK = "-DVX_WITHOUT_SANITIZERS"


def sanitizers_of(arguments):
    """The set of sanitizers a compiler command line turns on."""
    on = set()
    for argument in arguments:
        if argument.startswith("-fsanitize="):
            on |= set(argument[len("-fsanitize=") :].split(","))
        elif argument.startswith("-fno-sanitize="):
            names = argument[len("-fno-sanitize=") :].split(",")
            on -= set(names)
            if "all" in names:
                on.clear()
    return on


def check_compiles(path, problems):
    try:
        with open(path, encoding="utf-8") as f:
            entries = json.load(f)
    except (OSError, ValueError) as error:
        problems.append(f"{path}: cannot be read: {error}")
        return 0
    for entry in entries:
        if "arguments" in entry:
            arguments = entry["arguments"]
        else:
            arguments = shlex.split(entry.get("command", ""))
        if UNSANITIZED_MARK in arguments:
            continue
        missing = [name for name in REQUIRED if name not in sanitizers_of(arguments)]
        if missing:
            problems.append(f"{entry.get('file', '?')}: compiled without -fsanitize={','.join(missing)}")
    if not entries:
        problems.append(f"{path}: no compile commands")
    return len(entries)


def readelf(option, path):
    result = subprocess.run(["readelf", "-W", option, path], capture_output=True, text=True)
    if result.returncode != 0:
        raise OSError(result.stderr.strip() or f"readelf {option} failed")
    return result.stdout


def check_executable(path, problems):
    try:
        dynamic = readelf("-d", path)
        needed = [line for line in dynamic.splitlines() if "(NEEDED)" in line]
        asan = any("libasan.so" in line for line in needed)
        ubsan = any("libubsan.so" in line for line in needed)
        if not (asan and ubsan):
            symbols = readelf("-s", path)
            asan = asan or "__asan_init" in symbols
            ubsan = ubsan or "__ubsan_handle_" in symbols
    except OSError as error:
        problems.append(f"{path}: cannot be read: {error}")
        return
    missing = [name for name, linked in (("address", asan), ("undefined", ubsan)) if not linked]
    if missing:
        problems.append(f"{path}: linked without the runtime of -fsanitize={','.join(missing)}")


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    problems = []
    compiles = check_compiles(sys.argv[1], problems)
    for path in sys.argv[2:]:
        check_executable(path, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-sanitizers: {len(problems)} offences")
        return 1
    print(f"check-sanitizers: {compiles} compiles and {len(sys.argv) - 2} executables carry ASan and UBSan")
    return 0


if __name__ == "__main__":
    sys.exit(main())
