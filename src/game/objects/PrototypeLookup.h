#pragma once
// How records that name a prototype file find it: map records, save games
// and prototype changes take only "base:" or "mod:" device paths that stay
// inside their device's tree; anything else counts as not found. A missing
// prototype is stood in for by the dummy prototype of its kind.

#include "ge_baselib/BLWString.h"

#include <cstdint>

class EPrototype;

namespace protolookup
{

// The legacy extension ".j6p" becomes ".k7p".
BLWString WithCurrentExtension(const BLWString& file);
// A "base:" or "mod:" path that its device admits.
bool IsAcceptedPrototypePath(const BLWString& file);
// The prototype manager's prototype of an accepted path; null otherwise.
EPrototype* FindAcceptedPrototype(const BLWString& file);
// The dummy prototype of a prototype kind (EPrototype::kTypeX); null, with
// the console line that names the file, when it cannot be loaded.
EPrototype* FindDummyPrototype(int32_t kind);

} // namespace protolookup
