#pragma once
// BLSplitPath / BLWSplitPath: a device path or file path taken apart into
// device ("mod:"), directory ("Specs/"), name ("metastrings") and extension
// (".xml", dot included). Separators are kept on the parts, so the parts
// written one after another give the path back, with one exception kept
// because callers rebuild names from it: a path without any separator keeps
// its device in the name ("save:quicksave.vsg" gives device "save:", name
// "save:quicksave", extension ".vsg").
//
// The directory ends at the last '/'; only a path without any '/' uses the
// last '\\'. The extension starts at the last '.' of the name part.

#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

class BLSplitPath
{
public:
    explicit BLSplitPath(const BLString& path);

    BLString mDevice;
    BLString mDirectory;
    BLString mName;
    BLString mExtension;
};

class BLWSplitPath
{
public:
    explicit BLWSplitPath(const BLWString& path);

    BLWString mDevice;
    BLWString mDirectory;
    BLWString mName;
    BLWString mExtension;
};
