#pragma once
// The version check against the version service.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class EVersionCheck : public BLSingleton<EVersionCheck>
{
public:
    EVersionCheck() = default;
    virtual ~EVersionCheck() = default;
    EVersionCheck(const EVersionCheck&) = delete;
    EVersionCheck& operator=(const EVersionCheck&) = delete;
};
