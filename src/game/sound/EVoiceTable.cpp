#include "audio/EVoiceTable.h"

ConsoleVar k7_voiceenabled("k7_voiceenabled", false, 0);

void EVoiceTable::PlayVoice2D(const char* group, int32_t voiceSet, int32_t groupIndex,
                              const kit::Vector& position)
{
    ++mRequests;
    mLast.mGroup = BLString(group != nullptr ? group : "");
    mLast.mVoiceSet = voiceSet;
    mLast.mGroupIndex = groupIndex;
    mLast.mPosition = position;
}

int32_t EVoiceTable::PlayVoice3D(const char* group, const BLString& gender, int32_t voiceSet,
                                 const kit::Vector& position)
{
    ++mRequests;
    mLast = Request();
    mLast.mGroup = BLString(group != nullptr ? group : "");
    mLast.mVoiceSet = voiceSet;
    mLast.mPosition = position;
    mLast.mGender = gender;
    // even handles: the networked ones
    mNextHandle += 2;
    mLast.mHandle = mNextHandle;
    return mLast.mHandle;
}
