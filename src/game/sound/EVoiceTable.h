#pragma once
// The unit voice table: the voice groups ("select", "move", ...) of each
// voice set, played as short local 2-D samples when units are selected or
// ordered. The table's files are not read yet, so it holds no samples; a
// request is counted and the last one kept, which is what the callers can
// be checked against. Until it is created, callers play nothing. Main
// thread only.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

// Voice control on: units are acknowledged with radio calls.
extern ConsoleVar k7_voiceenabled;

class EVoiceTable : public BLSingleton<EVoiceTable>
{
public:
    struct Request
    {
        BLString mGroup;
        int32_t mVoiceSet = -1;
        int32_t mGroupIndex = -1;
        kit::Vector mPosition;
        BLString mGender;
        int32_t mHandle = 0;
    };

    EVoiceTable() = default;
    virtual ~EVoiceTable() = default;

    // A random sample of the group of the voice set, as a local 2-D sound.
    void PlayVoice2D(const char* group, int32_t voiceSet, int32_t groupIndex, const kit::Vector& position);

    // A random sample of the group for the gender and voice set, as a
    // networked 3-D sound at the position; answers the sound's handle (never
    // 0).
    int32_t PlayVoice3D(const char* group, const BLString& gender, int32_t voiceSet,
                        const kit::Vector& position);

    int32_t GetRequestCount() const { return mRequests; }
    const Request& GetLastRequest() const { return mLast; }

private:
    int32_t mRequests = 0;
    int32_t mNextHandle = 0;
    Request mLast;
};
