#!/usr/bin/env bash
# Runs scripts/check-tree.py on a small scratch tree in a temporary folder:
# it must pass on the clean tree and fail, naming the offending file and
# line, on each upward include, upward link, seam without its row in the
# wiring table, wiring row that waits for a landed owner or names a work
# item, and unformatted file.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
out="$scratch/.check.out"
trap 'rm -rf "$scratch"' EXIT
failures=0
# Debian's own interpreter when there is one: it starts fastest.
python=$(command -v /usr/bin/python3 || command -v python3)

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# A file of the scratch tree, taken into its git index.
put() {
    mkdir -p "$(dirname "$scratch/$1")"
    printf '%s\n' "$2" >"$scratch/$1"
    git -C "$scratch" add "$1"
}

# The whole check; with --no-format the layering only (quicker).
check() {
    "$python" "$repo/scripts/check-tree.py" --root "$scratch" "$@" >"$out" 2>&1
}

# Passes on the scratch tree as it stands.
expect_pass() {
    if ! check "${@:2}"; then
        fail "$1: the check failed on a clean tree:"
        cat "$out"
    fi
}

# Fails, and its output has the line (a fixed string).
expect_fail() {
    local what=$1 line=$2
    if check "${@:3}"; then
        fail "$what: the check passed"
    elif ! grep -qF -- "$line" "$out"; then
        fail "$what: no line with '$line' in:"
        cat "$out"
    fi
}

git -C "$scratch" init -q
mkdir -p "$scratch/scripts"
cp "$repo/.clang-format" "$scratch/"
cp "$repo/scripts/layering.txt" "$scratch/scripts/"

put src/ge_baselib/Base.h '#pragma once
int BaseValue();'
put src/game/Game.h '#pragma once
#include "ge_baselib/Base.h"
int GameValue();'
put src/game/Game.cpp '#include "Game.h"

int GameValue()
{
    return BaseValue();
}'
put src/game/CMakeLists.txt 'vx_area_library(game DEPS ge_baselib platform)'
put src/app/App.h '#pragma once
#include "game/Game.h"
#include <vector>'
put tests/support/Support.h '#pragma once
#include "ge_baselib/Base.h"'
put tests/game/GameTest.cpp '#include "game/Game.h"
#include "support/Support.h"'
put tests/game/CMakeLists.txt 'vx_area_tests(game_tests DEPS game)'
expect_pass "clean tree"

# An include up from the game layer, by path and by a relative path.
cp "$scratch/src/game/Game.cpp" "$scratch/Game.cpp.clean"
put src/game/Game.cpp '#include "Game.h"
#include "app/App.h"

int GameValue()
{
    return BaseValue();
}'
expect_fail "upward include" 'src/game/Game.cpp:2: #include "app/App.h" reaches app, which game may not use' --no-format
put src/game/Game.cpp '#include "../app/App.h"
#include "Game.h"

int GameValue()
{
    return BaseValue();
}'
expect_fail "relative upward include" 'src/game/Game.cpp:1: #include "../app/App.h" reaches app' --no-format
put src/game/Game.cpp "$(cat "$scratch/Game.cpp.clean")"
expect_pass "include mended" --no-format

# Test code follows its folder; product code never includes test code.
put tests/game/GameTest.cpp '#include "app/App.h"
#include "game/Game.h"'
expect_fail "upward include of a test" 'tests/game/GameTest.cpp:1: #include "app/App.h" reaches app, which tests/game may not use' --no-format
put tests/game/GameTest.cpp '#include "game/Game.h"
#include "support/Support.h"'
put src/game/Debug.h '#pragma once
#include "support/Support.h"'
expect_fail "product code including test code" 'src/game/Debug.h:2: #include "support/Support.h" reaches tests/support' --no-format
git -C "$scratch" rm -q -f src/game/Debug.h
expect_pass "test include mended" --no-format

# A library that links a layer above it.
put src/game/CMakeLists.txt '# the game layer
vx_area_library(game
                DEPS ge_baselib app platform)'
expect_fail "upward link" 'src/game/CMakeLists.txt:3: links app, which game may not use' --no-format
put src/game/CMakeLists.txt 'target_link_libraries(game PUBLIC gui)'
expect_fail "upward link by target_link_libraries" 'src/game/CMakeLists.txt:1: links gui' --no-format
put src/game/CMakeLists.txt 'vx_area_library(game DEPS ge_baselib platform)'
expect_pass "link mended" --no-format

# A folder the table does not name.
put src/extra/Extra.h '#pragma once'
expect_fail "folder without a line" 'extra: no line in scripts/layering.txt' --no-format
git -C "$scratch" rm -q -f src/extra/Extra.h
expect_pass "folder removed" --no-format

# A hook table or an installed interface without its row in the wiring
# table; a forward declaration and an interface without a setter need none.
put src/game/WorldHooks.h '#pragma once
struct SoundHooks;
struct WorldHooks
{
    int (*height)() = nullptr;
};
class IPlainBase
{
};
class IWorld
{
};
void SetWorld(IWorld* world);'
put src/app/GameWiring.cpp 'const char* const kRows[][2] = {
    {"WorldHooks", "GameWiring"},
};'
expect_fail "interface without a row" 'src/game/WorldHooks.h:10: installed interface IWorld has no row in the wiring table of src/app/GameWiring.cpp' --no-format
put src/app/GameWiring.cpp 'const char* const kRows[][2] = {
    {"IWorld", "GameWiring"},
};'
expect_fail "hook table without a row" 'src/game/WorldHooks.h:3: hook table WorldHooks has no row in the wiring table of src/app/GameWiring.cpp' --no-format
put src/app/GameWiring.cpp 'const char* const kRows[][2] = {
    {"WorldHooks", "GameWiring"},
    {"IWorld", "GameWiring"},
};'
expect_pass "every seam has its row" --no-format

# A row still open that waits for a class that has landed, and a row that
# names a work item instead of saying what it waits for.
put src/game/WorldPanel.h '#pragma once
class WorldPanel;
class WorldMap
{
};'
put src/app/GameWiring.cpp 'const WiringRow kRows[] = {
    {"WorldHooks", "height", WiringState::Open, "the WorldPanel dialog", nullptr},
    {"IWorld", "", WiringState::Installed, "GameWiring", IsWorldFilled},
};'
expect_pass "an open row waiting for a class not yet defined" --no-format
put src/app/GameWiring.cpp 'const WiringRow kRows[] = {
    {"WorldHooks", "height", WiringState::Open, "the WorldMap::Draw of the map dialog", nullptr},
    {"IWorld", "", WiringState::Installed, "GameWiring", IsWorldFilled},
};'
expect_fail "an open row whose owner exists" 'src/app/GameWiring.cpp:2: row WorldHooks (height) is Open but waits for WorldMap, which exists (src/game/WorldPanel.h)' --no-format
put src/app/GameWiring.cpp 'const WiringRow kRows[] = {
    {"WorldHooks", "height", WiringState::Open, "the map dialog", nullptr},
    {"IWorld", "", WiringState::Installed, "GameWiring until 21a-21f", IsWorldFilled},
};'
expect_fail "a row with a work-item tag" "src/app/GameWiring.cpp:3: row IWorld names the work item '21a-21f'" --no-format
# A row still open whose member some file under src/ installs already; its
# removal (nullptr) and a comparison do not count.
put src/game/WorldPanel.cpp 'void Remove(WorldHooks& hooks)
{
    hooks.height = nullptr;
    bool same = hooks.height == nullptr;
}'
put src/app/GameWiring.cpp 'const WiringRow kRows[] = {
    {"WorldHooks", "height", WiringState::Open, "the map dialog", nullptr},
    {"IWorld", "", WiringState::Installed, "GameWiring", IsWorldFilled},
};'
expect_pass "an open row whose member is only emptied and compared" --no-format
put src/game/WorldPanel.cpp 'void Install(WorldHooks& hooks)
{
    // hooks.height = nothing yet
    hooks.height = [] { return 3; };
}'
expect_fail "an open row whose member is installed" 'src/app/GameWiring.cpp:2: row WorldHooks (height) is Open but src/game/WorldPanel.cpp:4 installs height' --no-format
git -C "$scratch" rm -q -f src/game/WorldHooks.h src/game/WorldPanel.h src/game/WorldPanel.cpp src/app/GameWiring.cpp

# A draw from the C library's generators outside the base library's own;
# the words in a comment or a text, a member called rand and the base
# library's generator itself pass.
put src/game/Dice.cpp '#include <cstdlib>
#include <random>

// rand() is never called here
const char* kNote = "std::rand()";
int Roll(const Die& die, const Die* other)
{
    return die.rand() + other->rand() + std::rand() % 6;
}'
expect_fail "a call of std::rand" 'src/game/Dice.cpp:8: std::rand draws outside' --no-format
if [ "$(grep -c 'draws outside' "$out")" -ne 1 ]; then
    fail "a call of std::rand: more than the one call named:"
    cat "$out"
fi
put src/game/Dice.cpp 'int Seed()
{
    return static_cast<int>(std::random_device{}());
}'
expect_fail "a random_device" 'src/game/Dice.cpp:3: random_device draws outside' --no-format
put src/game/Dice.cpp 'int Roll()
{
    return ::rand();
}'
expect_fail "a call of ::rand" 'src/game/Dice.cpp:3: ::rand draws outside' --no-format
git -C "$scratch" rm -q -f src/game/Dice.cpp
put src/ge_baselib/BLRandom.cpp '#include <cstdlib>
int BLRandFromLibrary()
{
    return rand();
}'
put tests/game/DiceTest.cpp '#include <random>
unsigned Seed()
{
    return std::random_device{}();
}'
expect_pass "the generator itself and tests draw freely" --no-format
git -C "$scratch" rm -q -f src/ge_baselib/BLRandom.cpp tests/game/DiceTest.cpp

# A file that clang-format would change, tracked or new.
put src/game/Game.cpp '#include "Game.h"

int GameValue() { if (BaseValue()) return 1; return  0; }'
expect_fail "unformatted file" 'src/game/Game.cpp:3:'
put src/game/Game.cpp "$(cat "$scratch/Game.cpp.clean")"
expect_pass "format mended"
printf 'int  Untracked( );\n' >"$scratch/src/game/New.cpp"
expect_fail "unformatted new file" 'src/game/New.cpp:1:'
rm "$scratch/src/game/New.cpp"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "check-tree: every scratch case passed"
