#pragma once
// Paths on the local file system.
//
// The game's data was made on a file system that ignores letter case and
// accepts '\' as a separator. Every path handed to this layer may use '/' or
// '\'; when the exact path does not exist, each component is looked up again
// without regard to case. Folder listings used for that are cached; the file
// layer tells the cache about every create, delete, rename and new folder it
// makes, and a miss rescans the folder once before the lookup fails.
//
// Paths are UTF-8 at this level; the base library converts its wide text with
// Utf16ToUtf8 / Utf8ToUtf16 before it calls in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sys
{

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Compares two UTF-8 names without regard to case (ASCII and Latin-1 letters
// fold to lower case, nothing depends on the locale). Names equal but for case
// are ordered by their bytes, so the order is total and the same everywhere.
int CompareNamesNoCase(std::string_view a, std::string_view b);
bool NamesEqualNoCase(std::string_view a, std::string_view b);

// Wildcard match of one file name without regard to case: '*' any run of
// characters, '?' one character. A pattern ending in ".*" also matches the
// name without that ending, so "*.*" matches names that hold no dot.
bool MatchWildcard(std::string_view pattern, std::string_view name);

// '\' becomes '/'.
std::string ToSlashes(std::string_view path);

// Folds "." and ".." and repeated separators without touching the disk. A
// ".." at the root of an absolute path stays at the root; leading ".." of a
// relative path are kept. A trailing separator is kept. "" stays "".
std::string NormalizeLexically(std::string_view path);

// True when the absolute path lies in the absolute folder or is the folder.
// Both are normalised lexically first; letter case counts.
bool IsInsideFolder(std::string_view path, std::string_view folder);

// The path as the operating system follows it: its longest leading part that
// exists (matched as in ResolveExisting) with every link and ".." in it
// resolved, then the rest of the path folded lexically. Relative paths count
// from the working folder. False when the existing part cannot be resolved
// (a link that leads nowhere or round in a circle, a folder that may not be
// searched): where such a path leads is not known.
bool FollowPath(std::string_view path, std::string& real);

// True when the path, followed through the links of its existing part, stays
// in the folder, itself followed through its links (FollowPath for both).
// Unlike IsInsideFolder it sees a link inside the folder that leads out of
// it. False when either cannot be followed.
bool StaysInsideFolder(std::string_view path, std::string_view folder);

// Finds the existing file or folder that the path names: the exact path when
// it exists, else the path with each component matched without regard to
// case (the exact name wins, else the first in sorted order). False when
// nothing matches; `real` is then unchanged.
bool ResolveExisting(std::string_view path, std::string& real);

// Finds the path a new file or folder should take: every folder on the way
// must exist (matched as in ResolveExisting); the last component takes the
// name of an existing entry that equals it without regard to case, else it
// keeps the caller's spelling. False when a folder on the way is missing.
bool ResolveForCreate(std::string_view path, std::string& real);

// Cache upkeep, called by the file layer with real (resolved) paths.
void PathCacheNoteCreated(std::string_view realPath);
void PathCacheNoteRemoved(std::string_view realPath);
// Drops everything the cache knows.
void PathCacheClear();
// A folder's listing proves a name missing only when the folder has not
// changed for this long before the listing was taken (file systems stamp
// changes with a coarse clock); until then a miss lists the folder again.
// Returns the previous value. Two seconds; tests shorten it.
int64_t PathCacheSetSettleTime(int64_t nanoseconds);

// Names the file layer uses for the temporary files of replacing writes. Such
// names begin with a dot and are left out of directory searches.
bool IsTemporaryName(std::string_view name);
extern const char kTemporaryPrefix[];

} // namespace sys
