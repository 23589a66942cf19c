#!/usr/bin/env python3
"""Splits a target's sources into unity batches whose files do not clash.

A unity batch compiles several .cpp files as one. Two files clash there when
both define the same name at file scope with internal linkage (in an
anonymous namespace or as static), which they may do on their own. This
script reads each file, collects those names roughly (a superset is
harmless: it only makes batches smaller), and puts files in sorted order
into batches of at most SIZE files that share no such name; a file that
leaves a using-directive or a macro behind comes after all the others, in
the last place of a batch.

Usage: unity-batches.py SIZE OUTPUT FILE...
Writes OUTPUT, one line per file: the batch number, a tab, the file.
"""

import re
import sys

TOKEN = re.compile(
    r"""
    (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"
             |(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"
             |(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<name>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<punct>::|->|[{}()\[\];=<>,*&~!])
  | (?P<other>\S)
    """,
    re.VERBOSE | re.DOTALL | re.MULTILINE,
)
DEFINE = re.compile(r"^\s*#\s*define\s+([A-Za-z_]\w*)")
UNDEF = re.compile(r"^\s*#\s*undef\s+([A-Za-z_]\w*)")
# What a file leaves behind for the files after it in its batch: a
# using-directive at file scope, or a macro it does not undefine.
LEAKS = "(leaks)"
MACRO_NAME = re.compile(r"^[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)*$")
SKIPPED_WORDS = {
    "const", "constexpr", "inline", "static", "extern", "volatile", "mutable", "thread_local",
    "unsigned", "signed", "typename", "template", "operator", "consteval", "constinit",
    "noexcept", "override", "final", "decltype", "auto",
}


def tokens(text):
    """(kind, text) for each token outside comments."""
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind == "delim":
            kind = "string"
        if kind == "comment":
            continue
        yield kind, match.group(0)


def declared_name(statement):
    """The name a file-scope declaration defines: the type's name for a
    class, struct, union or enum, the alias of a using, else the last name
    before the first "(", "=", "[", "{" or ";" outside template brackets.
    Returns the name and what it is when two files may both declare it
    (a using-declaration or alias), or the name alone; None for none and
    for a macro's use (TEST_F(...) { ... })."""
    words = [t for k, t in statement if k in ("name", "punct", "other")]
    if not words:
        return None
    # skip "template <...>"
    while words and words[0] == "template":
        depth = 0
        i = 1
        while i < len(words):
            if words[i] == "<":
                depth += 1
            elif words[i] == ">":
                depth -= 1
                if depth == 0:
                    break
            i += 1
        words = words[i + 1 :]
    if not words:
        return None
    if words[0] in ("class", "struct", "union", "enum"):
        rest = [w for w in words[1:] if w not in ("class", "struct")]
        for w in rest:
            if re.match(r"[A-Za-z_]\w*$", w) and w not in SKIPPED_WORDS:
                return w
        return None
    if words[0] == "namespace" and len(words) > 2 and words[2] == "=":
        # "namespace fs = std::filesystem;"
        return words[1], " ".join(words)
    if words[0] == "using" and len(words) > 1:
        # "using X = ...;" names X; "using A::B;" brings B in. Either may
        # stand in two files of a batch when both say the same.
        if "=" in words:
            return words[1], " ".join(words)
        names = [w for w in words[1:] if re.match(r"[A-Za-z_]\w*$", w) and w != "typename"]
        return (names[-1], " ".join(words)) if names else None
    if words[0] in ("typedef",):
        names = [w for w in words if re.match(r"[A-Za-z_]\w*$", w)]
        return names[-1] if names else None
    last = None
    angle = 0
    for w in words:
        if w == "<":
            angle += 1
        elif w == ">" and angle:
            angle -= 1
        elif angle:
            continue
        elif w in ("(", "=", "[", "{", ";"):
            break
        elif re.match(r"[A-Za-z_]\w*$", w) and w not in SKIPPED_WORDS:
            last = w
        elif w == "operator":
            return None
    if last is not None and MACRO_NAME.match(last):
        return None
    return last


def internal_names(text):
    """The names the file defines in anonymous namespaces, as static at
    namespace scope, or as macros; LEAKS when a using-directive at file
    scope or a macro left defined reaches the files after it."""
    names = {}
    macros = set()
    # names of named namespaces: they count when the file also has a
    # using-directive, which may bring them beside another file's names
    public = {}

    def add(table, found):
        if found is None:
            return
        name, key = found if isinstance(found, tuple) else (found, None)
        # a name that this file declares twice in two ways stays its own
        table[name] = key if table.get(name, key) == key else None
    # stack of scopes: "anon", "named" (a namespace) or "block"
    stack = []
    statement = []
    pending_namespace = None
    # the enumerators of an unscoped enum at namespace scope are names of
    # that scope: while its body is read, where they go, the depth of its
    # body and whether a name there is the next enumerator
    enum_table = None
    enum_depth = 0
    enum_next = False
    for kind, tok in tokens(text):
        if kind == "directive":
            found = DEFINE.match(tok)
            if found:
                add(names, "#" + found.group(1))
                macros.add(found.group(1))
            found = UNDEF.match(tok)
            if found:
                macros.discard(found.group(1))
            continue
        in_block = "block" in stack
        if in_block:
            if enum_table is not None and len(stack) == enum_depth:
                # (a name after a comma inside an enumerator's value counts
                # too: a superset only makes batches smaller)
                if kind == "name" and enum_next:
                    add(enum_table, tok)
                    enum_next = False
                elif tok == ",":
                    enum_next = True
            if tok == "{":
                stack.append("block")
            elif tok == "}":
                stack.pop()
                if "block" not in stack:
                    # a function or type body at namespace scope ends (the
                    # name was taken at its opening brace)
                    statement = []
                    enum_table = None
            continue
        # at namespace scope
        if tok == "namespace":
            pending_namespace = []
            continue
        if pending_namespace is not None:
            if tok == "{":
                stack.append("named" if pending_namespace else "anon")
                pending_namespace = None
                statement = []
            elif tok == ";":
                if statement and statement[-1][1] == "using":
                    add(names, LEAKS)
                pending_namespace = None
                statement = []
            elif tok == "=":
                # a namespace alias: its name, read with its target at the
                # ";" (two files may both say the same alias)
                statement = [("name", "namespace")] + [("name", t) for t in pending_namespace[-1:]]
                statement.append(("punct", tok))
                pending_namespace = None
            else:
                pending_namespace.append(tok)
            continue
        if tok == "}":
            if stack:
                stack.pop()
            statement = []
            continue
        if tok == "{":
            statement.append((kind, tok))
            internal = "anon" in stack or any(t == "static" for _, t in statement)
            add(names if internal else public, declared_name(statement))
            # extern "C" { ... } opens no body (but extern "C" int f() { ... }
            # does: the names inside it are the function's own)
            if [t for _, t in statement] == ["extern", '"C"', "{"]:
                stack.append("named")
                statement = []
            else:
                stack.append("block")
                words = [t for k, t in statement if k == "name"]
                if "enum" in words and not {"class", "struct"} & set(words[words.index("enum") + 1 :][:1]):
                    enum_table = names if internal else public
                    enum_depth = len(stack)
                    enum_next = True
            continue
        statement.append((kind, tok))
        if tok == ";":
            words = [t for _, t in statement]
            internal = "anon" in stack or "static" in words or words[0] == "using"
            add(names if internal else public, declared_name(statement))
            statement = []
    if macros:
        add(names, LEAKS)
    if LEAKS in names:
        for name, key in public.items():
            add(names, (name, key) if key is not None else name)
    return names


def clash(mine, used):
    """Whether two files' names (or a batch's) cannot meet."""
    for name, key in mine.items():
        if name in used and (key is None or used[name] != key):
            return True
    return False


def batches(files, size):
    names = {}
    for path in files:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                names[path] = internal_names(f.read())
        except OSError:
            names[path] = {}
    # A file that leaks ends its batch, so it is placed after all the
    # others: the first batches keep their last place for one each, rather
    # than being closed by it while they hold few files.
    leaking = [path for path in files if LEAKS in names[path]]
    reserved = len(leaking) if size > 1 else 0
    groups = []  # [{name: key}, count]
    assignment = []
    for path in [path for path in files if LEAKS not in names[path]] + leaking:
        leaks = LEAKS in names[path]
        mine = {name: key for name, key in names[path].items() if name != LEAKS}
        chosen = None
        for index, (used, count) in enumerate(groups):
            limit = size - 1 if not leaks and index < reserved else size
            if count < limit and not clash(mine, used):
                chosen = index
                break
        if chosen is None:
            groups.append([{}, 0])
            chosen = len(groups) - 1
        for name, key in mine.items():
            used = groups[chosen][0]
            used[name] = key if used.get(name, key) == key else None
        groups[chosen][1] += 1
        if leaks:
            # the last file of its batch: nothing comes after it
            groups[chosen][1] = size
        assignment.append((chosen, path))
    return assignment


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    size = max(1, int(sys.argv[1]))
    output = sys.argv[2]
    files = sorted(sys.argv[3:])
    lines = "".join(f"{group}\t{path}\n" for group, path in batches(files, size))
    try:
        with open(output, encoding="utf-8") as f:
            if f.read() == lines:
                return 0
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
