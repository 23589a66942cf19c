#pragma once
// Model file names as loaders find them in older data: names that still
// carry the outdated ".v3o" extension are repaired on the way in.

#include "ge_baselib/BLWString.h"

// A path containing ".v3o" (or ".V3O") is cut before it and ends in ".MODEL"
// instead, with a warning; other paths stay.
void FixModelExtension(BLWString& path);
