#!/usr/bin/env python3
"""Tests scripts/check-docs.py on a small scratch tree: it passes while the
pages name what the tree holds, and fails, naming the page, the line and the
name, on each kind of name the tree lacks."""

import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(REPO, "scripts", "check-docs.py")

TREE = {
    "scripts/run.sh": "#!/bin/sh\necho ${VX_JOBS}\n",
    "src/app/GameWiring.cpp": "ConsoleVar k7_gamespeed(\"k7_gamespeed\", 1);\n"
    "ConsoleVar k7_createserver_name(\"k7_createserver_name\", \"\");\n",
    "data/data/Fonts/arial_10.fnt": "font\n",
    "data/data/maps/one.k7m": "map\n",
    "tests/app/CMakeLists.txt": "vx_area_tests(app_tests SHARDS 2 DEPS app)\n",
    "tests/app/MenuTest.cpp": "TEST_F(MainMenuEndToEnd, Opens) {}\nTEST(BLXmlParse, Reads) {}\n",
    "tests/fuzz/fuzz_xml.cpp": "int main() {}\n",
    "docs/ci.md": "# CI\n",
}

# Every kind of name the pages may use, each found in TREE.
GOOD_PAGE = """# Scratch

Run `bash scripts/run.sh` with `VX_JOBS=4`; the speed is `k7_gamespeed`, the
server's settings `k7_createserver_*`. Maps: `data/data/maps/*.k7m`, the font
`data/data/Fonts/arial_10`, the wiring `app/GameWiring.cpp` (its table at
`src/app/GameWiring.cpp:2`), a seed
`tests/fuzz/fuzz_<target>.cpp`, the page `docs/ci.md`.

    build/test/tests/app_tests --gtest_filter='BLXmlParse.*:MainMenu*'

The entries `app_tests.1` and `fuzz.xml`; the test `MainMenuEndToEnd` and the
suite `BLXmlParse.*`. Outside the tree: `build/release/stage`,
`save:quicksave.vsg`, `~/.local/share/x.log`, `$XDG_DATA_HOME/y.cfg`.
More in [the CI page](docs/ci.md#budget), [the web](https://example.org/) and
[below](#scratch).
"""


class CheckDocs(unittest.TestCase):
    def make_tree(self, page):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", root], check=True))
        for path, text in TREE.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as f:
            f.write(page)
        return root

    def run_check(self, root):
        return subprocess.run(
            [sys.executable, SCRIPT, "--root", root], capture_output=True, text=True, check=False
        )

    def test_passes_when_every_name_is_there(self):
        result = self.run_check(self.make_tree(GOOD_PAGE))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_fails_on_each_kind_of_unknown_name(self):
        cases = [
            ("a script", "Run `bash scripts/play.sh`.", "scripts/play.sh"),
            ("a folder", "See `src/editorx/`.", "src/editorx/"),
            ("a glob matching nothing", "Maps: `data/data/maps/*.k7x`.", "data/data/maps/*.k7x"),
            ("a file without its top folder", "See `app/Wiring.cpp`.", "app/Wiring.cpp"),
            ("a place in a missing file", "See `src/app/Wiring.cpp:12`.", "src/app/Wiring.cpp"),
            ("a setting", "Set `k7_gamespeeds`.", "k7_gamespeeds"),
            ("an environment setting with a value", "`VX_JOB=4 bash scripts/run.sh`", "VX_JOB"),
            ("a CMake option", "`cmake -DVX_UNITY=OFF`", "VX_UNITY"),
            ("a test", "The test `MainMenuOffscreenEndToEnd`.", "MainMenuOffscreenEndToEnd"),
            ("a suite", "Run `BLXmlWrite.*`.", "BLXmlWrite.*"),
            ("a filter's suite", "    x --gtest_filter='BLXmlParse.*:Nothing*'", "Nothing*"),
            ("a test executable", "The shard `net_tests.0`.", "net_tests.0"),
            ("a fuzz entry", "The entry `fuzz.json`.", "fuzz.json"),
            ("a page", "See `docs/formats.md`.", "docs/formats.md"),
        ]
        for what, line, name in cases:
            with self.subTest(what):
                result = self.run_check(self.make_tree(GOOD_PAGE + "\n" + line + "\n"))
                self.assertEqual(result.returncode, 1, result.stdout)
                bad_line = GOOD_PAGE.count("\n") + 2
                self.assertEqual(
                    result.stdout, f"README.md:{bad_line}: names '{name}', which is not in the tree\n"
                )

    def test_fails_on_a_link_to_a_missing_page(self):
        for line, target in [
            ("See [the formats](docs/formats.md).", "docs/formats.md"),
            ("![A picture](docs/menu.png)", "docs/menu.png"),
        ]:
            with self.subTest(target):
                result = self.run_check(self.make_tree(GOOD_PAGE + "\n" + line + "\n"))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(f"links to '{target}', which is not in the tree", result.stdout)
        # a page under docs/ links from its own folder
        root = self.make_tree(GOOD_PAGE)
        with open(os.path.join(root, "docs", "ci.md"), "a", encoding="utf-8") as f:
            f.write("\nSee [the README](../README.md) and [testing](building.md).\n")
        result = self.run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "docs/ci.md:3: links to 'building.md', which is not in the tree\n")

    def test_checks_the_pages_under_docs_too(self):
        root = self.make_tree(GOOD_PAGE)
        with open(os.path.join(root, "docs", "ci.md"), "a", encoding="utf-8") as f:
            f.write("\nThe command `scripts/ci-run.sh`.\n")
        result = self.run_check(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn("docs/ci.md:3: names 'scripts/ci-run.sh'", result.stdout)

    def test_prose_outside_code_is_not_checked(self):
        result = self.run_check(self.make_tree(GOOD_PAGE + "\nThe scripts/gone.sh of old and k7_nothing.\n"))
        self.assertEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main()
