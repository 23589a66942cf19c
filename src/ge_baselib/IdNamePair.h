#pragma once
// IdNamePair: an integer id and a wide name, the item of many editor, freeplay
// and mission lists.

#include "ge_baselib/BLWString.h"

#include <cstdint>

struct IdNamePair
{
    IdNamePair();
    IdNamePair(int32_t id, const BLWString& name);
    IdNamePair(const IdNamePair& other);
    IdNamePair& operator=(const IdNamePair& other);
    ~IdNamePair();

    int32_t mId;
    BLWString mName;
};
