#!/usr/bin/env python3
"""Tests scripts/unity-batches.py on small scratch sources: files that define
the same internal name never share a batch, files that leave a
using-directive or a macro behind end their batch, and the batches hold at
most the size asked for."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(REPO, "scripts", "unity-batches.py")

spec = importlib.util.spec_from_file_location("unity_batches", SCRIPT)
unity = importlib.util.module_from_spec(spec)
spec.loader.exec_module(unity)


class InternalNames(unittest.TestCase):
    def test_names_of_anonymous_namespaces_and_statics(self):
        cases = [
            ("namespace\n{\nconstexpr const char* kWho = \"x\";\n}\n", {"kWho"}),
            ("namespace {\nkit::Vector Point(float x)\n{\n    return {x};\n}\n"
             "float Distance2D(const A& a)\n{\n    return a.x;\n}\n}\n", {"Point", "Distance2D"}),
            ("static int gCount = 0;\nstatic void Helper() {}\nint Public() { return 1; }\n", {"gCount", "Helper"}),
            ("namespace {\nstruct Layout\n{\n    int a;\n};\nenum class Kind { A };\n}\n", {"Layout", "Kind"}),
            # an unscoped enum's enumerators are names of its scope too
            ("namespace {\nenum Role : int\n{\n    kRoleAnimal = 5,\n    kRoleCrew = (1 << 2),\n    kRoleLast\n};\n}\n"
             "enum Public { kPublic };\n", {"Role", "kRoleAnimal", "kRoleCrew", "kRoleLast"}),
            ("namespace {\ntemplate <typename T>\nT Clamp(T v) { return v; }\n"
             "std::function<void(int)> gHook;\n}\n", {"Clamp", "gHook"}),
            ("namespace {\nusing maprecord::ReadInt;\nusing Table = std::vector<int>;\n}\n", {"ReadInt", "Table"}),
            # names in comments and strings, and members of a class body, do not count
            ("// static int Commented;\nnamespace {\nconst char* kText = \"static int Quoted;\";\n"
             "class Helper\n{\n    int Member() { return 0; }\n};\n}\n", {"kText", "Helper"}),
            # a public function and a named namespace are no internal names
            ("namespace api\n{\nint Open();\n}\nint api::Open() { return 0; }\n", set()),
            # nor are the tests a macro defines, in an anonymous namespace or not
            ("namespace {\nTEST_F(Fixture, Works)\n{\n    EXPECT_TRUE(true);\n}\n}\nTEST(Suite, Works) {}\n",
             set()),
            # a function of C linkage has a body of its own, a linkage block none
            ("extern \"C\" int Entry(const char* data)\n{\n    static const bool once = true;\n    return once;\n}\n"
             "extern \"C\"\n{\nstatic int gInBlock = 0;\n}\n", {"gInBlock"}),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(set(unity.internal_names(text)), expected)

    def test_leaks_marked(self):
        leaking = [
            "using namespace maprecord;\nint F() { return 0; }\n",
            "#define VX_POISON(p) (p)\nint F() { return 0; }\n",
        ]
        for text in leaking:
            with self.subTest(text=text):
                self.assertIn(unity.LEAKS, unity.internal_names(text))
        closed = [
            "int F()\n{\n    using namespace maprecord;\n    return 0;\n}\n",
            "#define VX_LOCAL 1\nint F() { return VX_LOCAL; }\n#undef VX_LOCAL\n",
        ]
        for text in closed:
            with self.subTest(text=text):
                self.assertNotIn(unity.LEAKS, unity.internal_names(text))

    def test_using_directive_counts_the_files_own_namespaces(self):
        text = "namespace spot\n{\nbool ReadXyz(int v) { return v; }\n}\nusing namespace spot;\n"
        self.assertIn("ReadXyz", unity.internal_names(text))


class Batches(unittest.TestCase):
    def run_script(self, size, files):
        with tempfile.TemporaryDirectory() as folder:
            paths = []
            for name, text in files.items():
                path = os.path.join(folder, name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                paths.append(path)
            output = os.path.join(folder, "batches.txt")
            subprocess.run([sys.executable, SCRIPT, str(size), output, *paths], check=True)
            with open(output, encoding="utf-8") as f:
                lines = [line.rstrip("\n").split("\t") for line in f]
        return [(int(batch), os.path.basename(path)) for batch, path in lines]

    def test_clashing_files_apart_others_together(self):
        files = {
            "a.cpp": "namespace {\nint kWho = 1;\n}\n",
            "b.cpp": "namespace {\nint kWho = 2;\n}\n",
            "c.cpp": "namespace {\nint Other = 3;\n}\n",
            "d.cpp": "int Public() { return 4; }\n",
        }
        result = dict((name, batch) for batch, name in self.run_script(8, files))
        self.assertEqual(sorted(result), sorted(files))
        self.assertNotEqual(result["a.cpp"], result["b.cpp"])
        self.assertEqual(result["a.cpp"], result["c.cpp"])
        self.assertEqual(result["a.cpp"], result["d.cpp"])

    def test_same_using_declaration_shares_a_batch_another_does_not(self):
        files = {
            "a.cpp": "namespace {\nusing kit::Vector;\nusing Table = std::vector<int>;\n}\n",
            "b.cpp": "namespace {\nusing kit::Vector;\nusing Table = std::vector<int>;\n}\n",
            "c.cpp": "namespace {\nusing other::Vector;\n}\n",
            "d.cpp": "namespace {\nusing Table = std::vector<float>;\n}\n",
            # a namespace alias may be said again for the same namespace
            "e.cpp": "namespace {\nnamespace fs = std::filesystem;\nusing kit::Vector;\n}\n",
            "f.cpp": "namespace {\nnamespace fs = std::filesystem;\n}\n",
            "g.cpp": "namespace {\nnamespace fs = boost::filesystem;\n}\n",
        }
        result = dict((name, batch) for batch, name in self.run_script(8, files))
        self.assertEqual(result["a.cpp"], result["b.cpp"])
        self.assertNotEqual(result["a.cpp"], result["c.cpp"])
        self.assertNotEqual(result["a.cpp"], result["d.cpp"])
        self.assertEqual(result["a.cpp"], result["e.cpp"])
        self.assertEqual(result["a.cpp"], result["f.cpp"])
        self.assertNotEqual(result["a.cpp"], result["g.cpp"])

    def test_size_and_leaking_file_ends_its_batch(self):
        files = {f"f{i}.cpp": f"int F{i}() {{ return {i}; }}\n" for i in range(7)}
        files["f2.cpp"] = "using namespace std;\nint F2() { return 2; }\n"
        result = self.run_script(3, files)
        counts = {}
        for batch, _ in result:
            counts[batch] = counts.get(batch, 0) + 1
        self.assertLessEqual(max(counts.values()), 3)
        batch_of = dict((name, batch) for batch, name in result)
        after = [name for name in sorted(files) if name > "f2.cpp"]
        for name in after:
            self.assertNotEqual(batch_of[name], batch_of["f2.cpp"], name)

    def test_leaking_file_takes_the_last_place_of_a_batch_it_does_not_close_early(self):
        # early in sorted order, the leaking file would close its batch
        # after two files and leave seven in three batches of at most four
        files = {f"f{i}.cpp": f"int F{i}() {{ return {i}; }}\n" for i in range(8)}
        files["f1.cpp"] = "#define LEFT_BEHIND 1\nint F1() { return 1; }\n"
        result = self.run_script(4, files)
        members = {}
        for batch, name in result:
            members.setdefault(batch, []).append(name)
        self.assertEqual(sorted(len(names) for names in members.values()), [4, 4])
        leaking_batch = dict((name, batch) for batch, name in result)["f1.cpp"]
        self.assertEqual(members[leaking_batch][-1], "f1.cpp")


if __name__ == "__main__":
    unittest.main()
