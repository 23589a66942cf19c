#!/usr/bin/env python3
"""Prints the slowest entries of a CTest run from its JUnit file
(ctest --output-junit): wall time and name, slowest first.

Usage: ctest-slowest.py JUNIT_FILE [COUNT]
"""
import sys
import xml.etree.ElementTree as ElementTree


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 15
    try:
        root = ElementTree.parse(sys.argv[1]).getroot()
    except (OSError, ElementTree.ParseError) as error:
        print(f"no CTest times: {error}", file=sys.stderr)
        return 1
    entries = []
    for case in root.iter("testcase"):
        try:
            seconds = float(case.get("time", "0"))
        except ValueError:
            seconds = 0.0
        state = case.get("status", "")
        entries.append((seconds, case.get("name", "?"), state))
    entries.sort(key=lambda entry: (-entry[0], entry[1]))
    for seconds, name, state in entries[:count]:
        mark = "" if state in ("run", "") else f"  ({state})"
        print(f"{seconds:9.1f} s  {name}{mark}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
