#!/usr/bin/env bash
# Runs one of the program's milestone tests with the OpenGL drivers hidden
# (the EGL vendor files and Mesa's driver folder pointed at an empty
# folder): under CI=true it must fail, naming what is missing; without CI it
# must skip with the same note. Arguments: the app test program and the
# test to run.
set -euo pipefail
program=$1
test=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
empty="$scratch/empty"
out="$scratch/out.txt"
mkdir "$empty"
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

run() {
    # (env's options first: "$@" is -u CI or CI=true)
    env -u __EGL_VENDOR_LIBRARY_FILENAMES "$@" LIBGL_DRIVERS_PATH="$empty" __EGL_VENDOR_LIBRARY_DIRS="$empty" \
        "$program" --gtest_filter="$test" >"$out" 2>&1
}

status=0
run CI=true || status=$?
text=$(cat "$out")
[ "$status" -ne 0 ] || fail "under CI=true the test passed without the drivers"
for note in "no off-screen OpenGL here" "Mesa's EGL" "libegl-mesa0" "llvmpipe" "libgl1-mesa-dri"; do
    grep -qF -- "$note" <<<"$text" || fail "under CI=true the failure does not say \"$note\""
done

status=0
run -u CI || status=$?
text=$(cat "$out")
[ "$status" -eq 0 ] || fail "without CI the test did not skip (exit $status)"
grep -qF "[  SKIPPED ] 1 test" <<<"$text" || fail "without CI the test was not reported skipped"
grep -qF "llvmpipe" <<<"$text" || fail "without CI the skip does not name the missing driver"

if [ "$failures" -ne 0 ]; then
    echo "$text"
    exit 1
fi
echo "a hidden OpenGL driver fails the test under CI=true and skips it otherwise"
