#pragma once
// The award table.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EAwards : public BLSingleton<EAwards>
{
public:
    EAwards() = default;
    virtual ~EAwards() = default;
    EAwards(const EAwards&) = delete;
    EAwards& operator=(const EAwards&) = delete;

    bool Load();
};
