#!/usr/bin/env python3
"""Checks the source tree before it is built.

- Layering: every #include of a C++ file under src/ and tests/ and every
  project library a CMake link list names must reach only folders that the
  including folder may use, as scripts/layering.txt says.
- Wiring: every hook table (a `struct ...Hooks`) and every interface
  installed through a setter (a `class I...` that some header under src/
  takes in a `Set...(I... *)`) declared in a header under src/ must have a
  row in the wiring table of src/app/GameWiring.cpp.
- Wiring rows: a row still Open or StandIn must not name, as what it waits
  for, a class that exists under src/ (its owner has landed, so it installs
  the seam), nor name a hook table's member that some file under src/
  assigns (its owner installs it already), and no row's text carries a work-item tag ("19b", "21a-21f",
  "[G1]"): a row says in words what it waits for.
- Random numbers: no C++ file under src/ calls the C library's rand(),
  std::rand or std::random_device; every draw goes through the base
  library's seeded generator (src/ge_baselib/BLRandom.*), so that the peers
  of a match and a replayed game draw the same.
- Format: every C++ source file must read exactly as clang-format 14 (with
  the repository's .clang-format) would write it.

Prints one line per offence (file:line and what is wrong) and exits 1 when
there is any. Usage: check-tree.py [--root DIR] [--no-format]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

TABLE = "scripts/layering.txt"
CXX_SUFFIXES = (".h", ".hpp", ".inl", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LINK_CALL = re.compile(r"\b(target_link_libraries|vx_area_library|vx_area_tests)\s*\(")
TEST_SUPPORT_TARGET = "vx_test_support"
CLANG_FORMAT_MAJOR = "14"
WIRING = "src/app/GameWiring.cpp"
HOOK_TABLE = re.compile(r"^\s*struct\s+(\w+Hooks)\s*(\{.*)?$")
INTERFACE = re.compile(r"^\s*class\s+(I[A-Z]\w*)\b[^;]*$")
WIRING_ROW = re.compile(r'\{\s*"([\w:]+)"\s*,')
STRING = r'"((?:[^"\\]|\\.)*)"'
WIRING_ROW_FIELDS = re.compile(
    r"\{\s*" + STRING + r"\s*,\s*" + STRING + r"\s*,\s*WiringState::(\w+)\s*,\s*" + STRING
)
# A row whose text is a named constant instead of written out.
WIRING_ROW_NAMED_TEXT = re.compile(r"WiringState::\w+\s*,\s*([A-Za-z_]\w*)\s*,")
WAITING_STATES = ("Open", "StandIn")
# A class name in a row's text: a word with a capital after its first letter
# and a small letter (CQorNavigator, EFreeplay), optionally with a member.
CLASS_NAME = re.compile(r"\b([A-Z][A-Za-z0-9]*[A-Z][A-Za-z0-9]*)(?:::\w+)?\b")
WORK_ITEM_TAG = re.compile(r"\b\d{1,2}[a-z](?:\s*-\s*\d{1,2}[a-z])?\b|\[[A-Z]+\d+[a-z]?\]")


def read_table(root):
    """The table as {row name: set of folders it may use}."""
    rows = {}
    path = os.path.join(root, TABLE)
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, colon, uses = line.partition(":")
            if not colon or not name.strip():
                raise SystemExit(f"{TABLE}:{number}: expected 'folder: folders it may use'")
            rows[name.strip()] = set(uses.split())
    return rows


def source_files(root, *folders):
    """The C++ files of the tree (under the folders, when given): tracked and
    new ones, ignored ones left out. Without git, every file under src/ and
    tests/."""
    try:
        out = subprocess.run(
            ["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--", *folders],
            check=True,
            capture_output=True,
        ).stdout.decode("utf-8")
        names = [n for n in out.split("\0") if n]
    except (OSError, subprocess.CalledProcessError):
        names = []
        for top in ("src", "tests"):
            for folder, _, files in os.walk(os.path.join(root, top)):
                names += [os.path.relpath(os.path.join(folder, f), root) for f in files]
    names = sorted(set(n.replace(os.sep, "/") for n in names))
    return [n for n in names if n.endswith(CXX_SUFFIXES) and os.path.isfile(os.path.join(root, n))]


def cmake_files(root):
    found = []
    for top in ("src", "tests"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            if "CMakeLists.txt" in files:
                found.append(os.path.relpath(os.path.join(folder, "CMakeLists.txt"), root).replace(os.sep, "/"))
    return sorted(found)


def owner_of(path):
    """The unit a repository path belongs to: ("src", folder) or
    ("tests", folder); None for a file outside the two trees' folders."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] in ("src", "tests"):
        return (parts[0], parts[1])
    return None


class Layering:
    def __init__(self, rows, src_folders):
        self.rows = rows
        self.src_folders = src_folders

    def row_for(self, unit):
        """The folders a unit may use, or None when the table has no row."""
        kind, folder = unit
        if kind == "src":
            return self.rows.get(folder)
        if f"tests/{folder}" in self.rows:
            return self.rows[f"tests/{folder}"]
        return self.rows.get(folder)

    def allows(self, unit, target):
        if unit == target:
            return True
        uses = self.row_for(unit) or set()
        kind, folder = unit
        target_kind, target_folder = target
        if kind == "src":
            return target_kind == "src" and target_folder in uses
        # tests/X: src/X, what X may use, and the same folders' test code
        if target_folder == folder or target_folder in uses:
            return True
        return target_kind == "tests" and target_folder == "support"


def name_of(unit):
    kind, folder = unit
    return folder if kind == "src" else f"tests/{folder}"


def resolve_include(root, path, bracket, name):
    """The repository path an include reaches, or None for one outside the
    tree (a system or library header)."""
    candidates = []
    if bracket == '"':
        candidates.append(os.path.join(os.path.dirname(path), name))
    candidates += [os.path.join("src", name), os.path.join("tests", name)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check_includes(root, layering, files, problems):
    for path in files:
        unit = owner_of(path)
        if unit is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, name = match.groups()
                resolved = resolve_include(root, path, bracket, name)
                if resolved is None:
                    # a quoted header not there (yet): judge it by its first
                    # folder; an angle-bracket one is a system header
                    first = name.split("/", 1)[0]
                    if bracket != '"' or "/" not in name or first not in layering.src_folders:
                        continue
                    resolved = f"src/{name}"
                target = owner_of(resolved)
                if target is None or layering.allows(unit, target):
                    continue
                shown = f'"{name}"' if bracket == '"' else f"<{name}>"
                problems.append(
                    f"{path}:{number}: #include {shown} reaches {name_of(target)}, "
                    f"which {name_of(unit)} may not use ({TABLE})"
                )


def link_calls(text):
    """(line, call, [(line, argument), ...]) for each link call of a CMake file."""
    text = re.sub(r"#[^\n]*", lambda m: " " * len(m.group(0)), text)
    for match in LINK_CALL.finditer(text):
        start = match.end()
        end = text.find(")", start)
        if end < 0:
            end = len(text)
        arguments = []
        for token in re.finditer(r"[^\s()]+", text[start:end]):
            line = text.count("\n", 0, start + token.start()) + 1
            arguments.append((line, token.group(0)))
        yield text.count("\n", 0, match.start()) + 1, match.group(1), arguments


def check_links(root, layering, problems):
    for path in cmake_files(root):
        unit = owner_of(path)
        if unit is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        for _, _, arguments in link_calls(text):
            # the first argument names the target being linked
            for line, token in arguments[1:]:
                if token == TEST_SUPPORT_TARGET:
                    target = ("tests", "support")
                elif token in layering.src_folders:
                    target = ("src", token)
                else:
                    continue
                if not layering.allows(unit, target):
                    problems.append(
                        f"{path}:{line}: links {token}, which {name_of(unit)} may not use ({TABLE})"
                    )


def check_rows(root, layering, files, problems):
    units = {owner_of(p) for p in files + cmake_files(root)} - {None}
    for unit in sorted(units):
        if layering.row_for(unit) is None:
            problems.append(f"{name_of(unit)}: no line in {TABLE} says what it may use")


def check_wiring(root, files, problems):
    """Every hook table and installed interface declared in a header under
    src/ has a row in the wiring table."""
    headers = [p for p in files if p.startswith("src/") and p.endswith((".h", ".hpp"))]
    texts = {}
    for path in headers:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            texts[path] = f.read()
    seams = []
    interfaces = []
    for path, text in texts.items():
        for number, line in enumerate(text.splitlines(), 1):
            match = HOOK_TABLE.match(line)
            if match:
                seams.append((path, number, "hook table", match.group(1)))
            match = INTERFACE.match(line)
            if match:
                interfaces.append((path, number, match.group(1)))
    everything = "\n".join(texts.values())
    for path, number, name in interfaces:
        if re.search(rf"\bSet\w*\(\s*(?:const\s+)?{name}\s*\*", everything):
            seams.append((path, number, "installed interface", name))
    if not seams:
        return
    listed = set()
    wiring = os.path.join(root, WIRING)
    if os.path.isfile(wiring):
        with open(wiring, encoding="utf-8", errors="replace") as f:
            listed = set(WIRING_ROW.findall(f.read()))
    for path, number, kind, name in sorted(seams):
        if name not in listed:
            problems.append(f"{path}:{number}: {kind} {name} has no row in the wiring table of {WIRING}")


def wiring_rows(root):
    """(line, name, parts, state, provider) for each row of the wiring table."""
    path = os.path.join(root, WIRING)
    if not os.path.isfile(path):
        return [], []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    rows = []
    for match in WIRING_ROW_FIELDS.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        rows.append((line, *match.groups()))
    named = [
        (text.count("\n", 0, m.start()) + 1, m.group(1))
        for m in WIRING_ROW_NAMED_TEXT.finditer(text)
        if m.group(1) != "nullptr"
    ]
    return rows, named


def defined_classes(root, files):
    """{class name: the file under src/ that defines it} (forward declarations
    left out)."""
    found = {}
    definition = re.compile(r"^\s*(?:class|struct)\s+(?:\[\[\w+\]\]\s+)?(\w+)\b(?!\s*;)", re.M)
    for path in files:
        if not path.startswith("src/"):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for match in definition.finditer(f.read()):
                found.setdefault(match.group(1), path)
    return found


def installed_member(root, files, name, parts):
    """(member, file, line) of the first assignment under src/ of a member
    the row names (a hook table's member given something other than nullptr),
    or None. Only the members of hook tables are looked for: a row that names
    an aspect in words has none."""
    if not name.endswith("Hooks"):
        return None
    members = [p.strip() for p in parts.split(",")]
    members = [m for m in members if re.fullmatch(r"[a-z]\w*", m)]
    if not members:
        return None
    assignment = re.compile(
        r"\.\s*(" + "|".join(members) + r")\s*=(?!=)(?!\s*nullptr\b)(?!\s*\{\s*\})(?!\s*" + name + r"\s*\(\))"
    )
    for path in files:
        if not path.startswith("src/") or not path.endswith((".cpp", ".h")):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = CODE_NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), f.read())
        match = assignment.search(text)
        if match:
            return match.group(1), path, text.count("\n", 0, match.start()) + 1
    return None


def check_wiring_rows(root, files, problems):
    """A waiting row names no owner that has landed; no row names a work item."""
    rows, named = wiring_rows(root)
    for line, constant in named:
        problems.append(f"{WIRING}:{line}: a row's text is the constant {constant}; write it out in the row")
    if not rows:
        return
    classes = defined_classes(root, files)
    for line, name, parts, state, provider in rows:
        row = f"{name} ({parts})" if parts else name
        for text in (name, parts, provider):
            tag = WORK_ITEM_TAG.search(text)
            if tag:
                problems.append(
                    f"{WIRING}:{line}: row {row} names the work item '{tag.group(0)}'; "
                    "say in words what it waits for"
                )
                break
        if state not in WAITING_STATES:
            continue
        installer = installed_member(root, files, name, parts)
        if installer:
            member, path, number = installer
            problems.append(
                f"{WIRING}:{line}: row {row} is {state} but {path}:{number} installs {member}: "
                "the row becomes Installed, with the check that it is filled"
            )
            continue
        for match in CLASS_NAME.finditer(provider):
            owner = match.group(1)
            if owner in classes:
                problems.append(
                    f"{WIRING}:{line}: row {row} is {state} but waits for {owner}, which exists "
                    f"({classes[owner]}): its owner installs it and the row becomes Installed"
                )
                break
RANDOM_OWNER = "src/ge_baselib/BLRandom."
RANDOM_CALL = re.compile(r"(?<![\w.>])(?:(?:std)?::)?rand\s*\(|\brandom_device\b")
# comments and literals, in the order a scanner meets them
CODE_NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def check_random(root, files, problems):
    """No file under src/ draws from the C library's generators; the base
    library's own generator is the one exception."""
    for path in files:
        if not path.startswith("src/") or path.startswith(RANDOM_OWNER):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        # blanked out, keeping the line breaks so that the numbers hold
        code = CODE_NOISE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
        for number, line in enumerate(code.splitlines(), 1):
            match = RANDOM_CALL.search(line)
            if match:
                what = match.group(0).rstrip("( ").strip()
                problems.append(
                    f"{path}:{number}: {what} draws outside the base library's generator (use BLRand, BLRandom)"
                )


def find_clang_format():
    for program in (f"clang-format-{CLANG_FORMAT_MAJOR}", "clang-format"):
        found = shutil.which(program)
        if found:
            version = subprocess.run([found, "--version"], capture_output=True, text=True).stdout
            if re.search(rf"version {CLANG_FORMAT_MAJOR}\.", version):
                return found
    return None


def check_format(root, files, problems):
    program = find_clang_format()
    if program is None:
        problems.append(f"clang-format {CLANG_FORMAT_MAJOR} not found (scripts/install-deps.sh installs it)")
        return
    if not files:
        return
    result = subprocess.run(
        [program, "--dry-run", "--Werror", "--style=file", *files],
        cwd=root,
        capture_output=True,
        text=True,
    )
    # one "file:line:col: error: code should be clang-formatted" per place,
    # followed by the line and a caret
    for line in result.stderr.splitlines():
        if line.strip():
            problems.append(line)
    if result.returncode != 0 and not result.stderr.strip():
        problems.append(f"clang-format failed with status {result.returncode}")


def main():
    parser = argparse.ArgumentParser(description="Checks the layering and the format of the source tree.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--no-format", action="store_true", help="check the layering only")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    rows = read_table(root)
    src_root = os.path.join(root, "src")
    src_folders = {d for d in os.listdir(src_root) if os.path.isdir(os.path.join(src_root, d))}
    src_folders |= {name for name in rows if "/" not in name}
    layering = Layering(rows, src_folders)
    files = source_files(root, "src", "tests")

    problems = []
    check_rows(root, layering, files, problems)
    check_includes(root, layering, files, problems)
    check_links(root, layering, problems)
    if problems:
        problems.append(f"check-tree: an upward include or link; see the rules at the top of {TABLE}")
    before = len(problems)
    check_wiring(root, files, problems)
    check_wiring_rows(root, files, problems)
    if len(problems) > before:
        problems.append(
            f"check-tree: a hook or interface without its row, or a row that is not up to date; see the table in {WIRING}"
        )
        problems.append(f"check-tree: a hook or interface without its row; add it to the table in {WIRING}")
    before = len(problems)
    check_random(root, files, problems)
    if len(problems) > before:
        problems.append("check-tree: a random draw outside the seeded generator of src/ge_baselib/BLRandom.h")
    if not args.no_format:
        before = len(problems)
        check_format(root, source_files(root), problems)
        if len(problems) > before:
            problems.append("check-tree: files differ from clang-format's output (clang-format -i FILE mends one)")

    for line in problems:
        print(line)
    if problems:
        return 1
    print(
        "check-tree: the includes and links keep the layering, every seam has its row"
        + ("" if args.no_format else ", the format holds")
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
