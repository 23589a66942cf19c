#pragma once
// EGameSound: the one entry through which game code plays sound samples.
// Local calls play on this machine only, under odd handles; networked ones
// take even handles. Made on first use.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>

class EGameSound : public BLSingletonOnFirstUse<EGameSound>
{
public:
    virtual ~EGameSound() = default;

    // A 2-D sample on this machine only; answers the handle of the started
    // sample, 0 or less when nothing played.
    int32_t PlaySample2DLocal(const BLWString& url, bool loop);

    // 2 x counter + 1, then the counter grows.
    int32_t NextLocalHandle();

private:
    friend class BLSingleton<EGameSound>;
    EGameSound() = default;

    int32_t mHandleCounter = 1;
};
