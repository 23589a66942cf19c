#pragma once
// The wiring of the running program: the one place that installs the hook
// tables and interfaces through which lower layers reach what sits above
// them, and the one table that lists every such seam.
//
// The table has a row for every hook table (a `struct ...Hooks`) and every
// interface installed through a setter (a `class I...`) declared under
// src/, the parts of a table grouped by who fills them. A row says who
// installs it in the running program, or, while its owner has not landed,
// in words what it waits for; stand-ins (parts that answer in place of an
// owner still to come) have rows of their own. A seam added to the tree
// gets its row in the same change (scripts/check-tree.py fails on a hook
// table or installed interface that the table does not name, on a waiting
// row that names a class which exists or a member that a file under src/
// already installs, and on a work-item tag in a row),
// and the change that lands its owner installs it and marks the row.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>

enum class WiringState : uint8_t
{
    // Filled in by the running game from start-up to shutdown.
    Installed,
    // Filled in only while the editor runs.
    EditorOnly,
    // Left empty on purpose: the lower layer's own answer is the running
    // program's; only tests install it.
    TestSeam,
    // Empty until the owner the row names lands.
    Open,
    // A part that answers in place of an owner still to come.
    StandIn,
};

struct WiringRow
{
    // The hook table's or interface's type name (for a stand-in the name
    // of what stands in).
    const char* mName;
    // Its members or aspect that the row covers; empty for all of it.
    const char* mParts;
    WiringState mState;
    // Installed rows: who installs it. Open rows and stand-ins: what
    // provides or replaces it, in words, and what is missing until then.
    const char* mProvider;
    // Installed and EditorOnly rows: whether the parts are filled now.
    bool (*mIsFilled)();
};

// Every row, in layer order from the bottom.
std::span<const WiringRow> GetWiringTable();

// Installs every seam whose owner is the running game's and that is not
// installed by its owner's own start-up; called by the creation of the
// game systems before the scene exists. RemoveGameWiring empties them
// again, in reverse order, once the game systems are gone.
void InstallGameWiring();
void RemoveGameWiring();

// The texts' markup finds the display names of bound controls through the
// input manager: installed once the input has started, removed before it
// goes.
void InstallMarkupHooks();
void RemoveMarkupHooks();
