#pragma once
// A wide text of the program as a std::string, for the tests' comparisons
// and messages: one shared helper instead of one per test file, which kept
// each of those files out of the others' unity batches.

#include "ge_baselib/BLWString.h"

#include <string>

namespace vxtest
{

// The text through BLWString::ToNarrow, or "" for an empty or unset text.
inline std::string Narrow(const BLWString& text)
{
    if (text.GetText() == nullptr)
        return std::string();
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? std::string(narrow.GetText()) : std::string();
}

} // namespace vxtest
