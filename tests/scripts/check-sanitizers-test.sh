#!/usr/bin/env bash
# Runs scripts/check-sanitizers.py on small scratch builds in a temporary
# folder: it must pass when every compile and executable carries ASan and
# UBSan, and fail, naming the file, when a compile or a link lacks either.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
out="$scratch/.check.out"
trap 'rm -rf "$scratch"' EXIT
failures=0
python=$(command -v /usr/bin/python3 || command -v python3)
cc=$(command -v cc || command -v gcc)
both="-fsanitize=address,undefined"

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# compile_commands.json with one entry per "file|flags" argument.
commands() {
    local first=1
    printf '[' >"$scratch/compile_commands.json"
    for item in "$@"; do
        [ $first -eq 1 ] || printf ',' >>"$scratch/compile_commands.json"
        first=0
        printf '{"directory": "%s", "command": "/usr/bin/c++ %s -c %s -o %s.o", "file": "%s"}' \
            "$scratch" "${item#*|}" "${item%%|*}" "${item%%|*}" "${item%%|*}" >>"$scratch/compile_commands.json"
    done
    printf ']\n' >>"$scratch/compile_commands.json"
}

check() {
    "$python" "$repo/scripts/check-sanitizers.py" "$scratch/compile_commands.json" "$@" >"$out" 2>&1
}

expect_pass() {
    if ! check "${@:2}"; then
        fail "$1: the check failed:"
        cat "$out"
    fi
}

expect_fail() {
    local what=$1 line=$2
    if check "${@:3}"; then
        fail "$what: the check passed"
    elif ! grep -qF -- "$line" "$out"; then
        fail "$what: no line with '$line' in:"
        cat "$out"
    fi
}

printf 'int main(void) { return 0; }\n' >"$scratch/main.c"
"$cc" $both -o "$scratch/sanitized" "$scratch/main.c"
"$cc" -fsanitize=address -o "$scratch/asan_only" "$scratch/main.c"
"$cc" -o "$scratch/plain" "$scratch/main.c"

commands "a.cpp|-O1 $both -fno-sanitize-recover=undefined" "b.cpp|-fsanitize=address -fsanitize=undefined"
expect_pass "every compile and link sanitized" "$scratch/sanitized"

commands "a.cpp|-O1 $both" "b.cpp|-O1 -Wall"
expect_fail "a compile without the flags" 'b.cpp: compiled without -fsanitize=address,undefined' "$scratch/sanitized"

commands "a.cpp|$both -fno-sanitize=undefined"
expect_fail "a compile that takes UBSan away" 'a.cpp: compiled without -fsanitize=undefined' "$scratch/sanitized"

commands "a.cpp|-fsanitize=address"
expect_fail "a compile with ASan only" 'a.cpp: compiled without -fsanitize=undefined'

commands "a.cpp|$both"
expect_fail "an executable linked without the sanitizers" \
    "$scratch/plain: linked without the runtime of -fsanitize=address,undefined" "$scratch/sanitized" "$scratch/plain"
expect_fail "an executable linked with ASan only" \
    "$scratch/asan_only: linked without the runtime of -fsanitize=undefined" "$scratch/asan_only"
expect_fail "an executable that is missing" "$scratch/missing: cannot be read" "$scratch/missing"

commands "a.cpp|$both" "c.cpp|-O1 -DVX_WITHOUT_SANITIZERS"
expect_pass "a compile marked as owning the heap itself" "$scratch/sanitized"

printf '[]\n' >"$scratch/compile_commands.json"
expect_fail "no compile commands" 'no compile commands'

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "check-sanitizers: every scratch case passed"
