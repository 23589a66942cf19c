#!/usr/bin/env python3
"""Checks that README.md and the pages under docs/ name only what exists.

Every inline code span (`...`) and every line of a code block (fenced or
indented by four spaces) is split into words, and each word that looks like
one of these must be found in the tree:

- a path below a folder of the tree (`scripts/run.sh`, `src/app/`,
  `data/data/maps/*.k7m`, `tests/fuzz/fuzz_<target>.cpp`, also as
  `file:line`): the file or folder exists (or a file of that name with an
  extension); a `*` must match something; at a placeholder (`<...>`,
  `{...}`, `...`) the folder before it must exist;
- a source or script file named without its top folder
  (`app/GameWiring.cpp`, `BLWorldQuery.h`, `make_models.py`): some file of
  the tree ends with that path;
- a setting (`k7_...`, `VX_...`, `v4100_...`, `cheat_...` and the other
  prefixes of SETTING below, also as `NAME=value` or `-DNAME=value`): the
  name is a word of the tree's code, build files or scripts; `NAME_*` must
  begin such a word;
- a test: a GoogleTest suite in `--gtest_filter=...` or written as
  `Suite.*`, and a word ending in `Test`, `Tests` or `EndToEnd`, is a word
  of tests/ (a `*` in it matches the beginning of one); a CTest entry
  `name_tests` or `name_tests.N` is a test executable that tests/ builds;
  `fuzz.name` has its target tests/fuzz/fuzz_name.cpp.

Every relative link and picture of the page ([text](path), ![text](path))
must name a file or folder too, seen from the page's own folder.

Words outside the tree are not checked: `build/...`, absolute paths, `~`
and `$` paths, `save:...` and other device paths, URLs.

Prints one line per unknown name (page:line and the name) and exits 1 when
there is any. Usage: check-docs.py [--root DIR]
"""

import argparse
import glob
import os
import re
import sys

ROOTS = (".ci", "bench", "cmake", "data", "docs", "scripts", "src", "tests", "tools")
TOP_FILES = ("README.md", "CMakeLists.txt", ".clang-format")
# Where settings and test names are looked up (text files only).
CODE_PLACES = (".ci", "bench", "cmake", "scripts", "src", "tests", "tools", "CMakeLists.txt")
SKIPPED_DIRS = {".git", "build", "corpus", "__pycache__"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".py", ".sh", ".cmake")
SETTING = re.compile(
    r"^(?:k7|VX|v4100|cheat|hs|fs|version_check|master_server|r|e|s)_[A-Za-z0-9_]*[A-Za-z0-9*]$"
)
TEST_WORD = re.compile(r"^[A-Z][A-Za-z0-9]*(?:Test|Tests|EndToEnd)\*?$")
SUITE_GLOB = re.compile(r"^([A-Z][A-Za-z0-9]*\*?)\.\*$")
CTEST_ENTRY = re.compile(r"^([a-z][a-z0-9_]*_tests)(?:\.\d+)?$")
FUZZ_ENTRY = re.compile(r"^fuzz\.([a-z0-9_]+)$")
GTEST_FILTER = re.compile(r"--gtest_filter=['\"]?([^'\"\s]+)")
INLINE_CODE = re.compile(r"(`+)(.+?)\1")
LINE_SUFFIX = re.compile(r"(?<=[A-Za-z0-9])(?::\d+){1,2}$")
LINK = re.compile(r"\]\(([^()\s]+)\)")
PLACEHOLDER = re.compile(r"<[^>]*>|\{[^}]*\}|\.\.\.|…")
STRIP = "\"'()[],;:!?"
MAX_TEXT_BYTES = 4 << 20


def pages(root):
    """README.md and every Markdown page under docs/, as paths from root."""
    found = ["README.md"] if os.path.isfile(os.path.join(root, "README.md")) else []
    for folder, dirs, files in os.walk(os.path.join(root, "docs")):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".md"):
                found.append(os.path.relpath(os.path.join(folder, name), root))
    return found


def page_lines(text):
    """(line number, line, is code) of each line outside the fence markers:
    fenced and indented lines are code."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        yield number, line, fenced or line.startswith("    ") or line.startswith("\t")


def link_targets(text):
    """(line number, target) of each relative Markdown link or picture."""
    for number, line, code in page_lines(text):
        if code:
            continue
        for match in LINK.finditer(INLINE_CODE.sub("", line)):
            target = match.group(1).split("#", 1)[0]
            if target and not re.match(r"^[a-z]+:", target) and not target.startswith("/"):
                yield number, target


def code_spans(text):
    """(line number, code text) of each inline span and code block line."""
    for number, line, code in page_lines(text):
        if code:
            yield number, line
            continue
        for match in INLINE_CODE.finditer(line):
            yield number, match.group(2)


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS)
            for name in files:
                self.files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
        self._code = None
        self._tests = None

    def _words(self, places):
        words = set()
        for path in self.files:
            if path.split("/", 1)[0] not in places and path not in places:
                continue
            full = os.path.join(self.root, path)
            try:
                if os.path.getsize(full) > MAX_TEXT_BYTES:
                    continue
                with open(full, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            if b"\0" in data:
                continue
            words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", data.decode("utf-8", "replace")))
        return words

    def code_words(self):
        if self._code is None:
            self._code = self._words(CODE_PLACES)
        return self._code

    def test_words(self):
        if self._tests is None:
            self._tests = self._words(("tests",))
        return self._tests

    def path_exists(self, path):
        path = path.rstrip("/")
        cut = PLACEHOLDER.search(path)
        if cut:
            path = path[: cut.start()].rsplit("/", 1)[0] if "/" in path[: cut.start()] else ""
            return path == "" or os.path.isdir(os.path.join(self.root, path))
        if any(c in path for c in "*?["):
            return bool(glob.glob(os.path.join(self.root, path)))
        full = os.path.join(self.root, path)
        # a font or a model is named without its extensions
        return os.path.exists(full) or bool(glob.glob(glob.escape(full) + ".*"))

    def file_ends_with(self, tail):
        return any(path == tail or path.endswith("/" + tail) for path in self.files)


def has_word(words, name):
    if name.endswith("*"):
        prefix = name.rstrip("*")
        return any(word.startswith(prefix) for word in words)
    return name in words


def words_of(span):
    for raw in span.split():
        word = raw.strip(STRIP)
        # a trailing full stop ends a sentence, not a name (a folder's "/" stays)
        while word.endswith(".") and not word.endswith("..."):
            word = word[:-1]
        # a place in a file: file:line or file:line:column
        word = LINE_SUFFIX.sub("", word)
        if word:
            yield word


def problems_of(word, tree):
    """The names in one word that the tree lacks."""
    if word.startswith(("build/", "/", "~", "$", "http:", "https:")) or "://" in word:
        return []
    if re.match(r"^[a-z]+:", word):
        # a device path (save:, mod:, base:) or a key item (3:PrintScreen)
        return []
    if word.startswith("-D"):
        word = word[2:]
    name = word.split("=", 1)[0] if "=" in word else word
    top = name.split("/", 1)[0]
    if "/" in name and top in ROOTS or name in TOP_FILES:
        return [] if tree.path_exists(name) else [name]
    if "/" in name or name.endswith(SOURCE_SUFFIXES):
        if name.endswith(SOURCE_SUFFIXES) and not PLACEHOLDER.search(name) and "*" not in name:
            return [] if tree.file_ends_with(name) else [name]
        return []
    if SETTING.match(name):
        return [] if has_word(tree.code_words(), name) else [name]
    suite = SUITE_GLOB.match(name)
    if suite:
        return [] if has_word(tree.test_words(), suite.group(1)) else [name]
    if TEST_WORD.match(name):
        return [] if has_word(tree.test_words(), name) else [name]
    entry = CTEST_ENTRY.match(name)
    if entry:
        return [] if entry.group(1) in tree.test_words() else [name]
    fuzz = FUZZ_ENTRY.match(name)
    if fuzz:
        return [] if tree.path_exists(f"tests/fuzz/fuzz_{fuzz.group(1)}.cpp") else [name]
    return []


def filter_problems(span, tree):
    """The suites of each --gtest_filter pattern that tests/ lacks."""
    missing = []
    for match in GTEST_FILTER.finditer(span):
        for pattern in match.group(1).lstrip("-").replace(":-", ":").split(":"):
            suite = pattern.split(".", 1)[0]
            if suite and suite != "*" and not has_word(tree.test_words(), suite):
                missing.append(suite)
    return missing


def check(root):
    tree = Tree(root)
    offences = []
    for page in pages(root):
        with open(os.path.join(root, page), encoding="utf-8") as f:
            text = f.read()
        folder = os.path.dirname(page)
        for number, target in link_targets(text):
            if not os.path.exists(os.path.join(root, folder, target)):
                offences.append(f"{page}:{number}: links to '{target}', which is not in the tree")
        for number, span in code_spans(text):
            names = filter_problems(span, tree)
            for word in words_of(GTEST_FILTER.sub("", span)):
                names.extend(problems_of(word, tree))
            for name in dict.fromkeys(names):
                offences.append(f"{page}:{number}: names '{name}', which is not in the tree")
    return offences


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    offences = check(os.path.abspath(args.root))
    for line in offences:
        print(line)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
