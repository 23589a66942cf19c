#pragma once
// The videos shown before the main menu, in the order queued. A machine with
// more than one processor gets the 720p variant of each, others the 480p.

#include "ge_baselib/BLArray.h"
#include "ge_baselib/BLWString.h"

// The variant of a video for the machine: with more than one processor a
// "_480p.ogg" or "_480p.ogv" ending becomes "_720p...", with one the other
// way round; any other name stays as it is.
BLWString ChooseVideoVariant(const BLWString& fileName, bool multiProcessor);

class StartupVideoQueue
{
public:
    // An empty name is ignored; "_480p.ogg"/"_480p.ogv" and "_720p.ogg"/
    // "_720p.ogv" at the end of the name are swapped to the variant the
    // machine gets.
    void Queue(const BLWString& fileName, bool multiProcessor);
    int32_t GetCount() const { return mVideos.GetCount(); }
    const BLWString& Get(int32_t index) const { return mVideos[index]; }
    void Clear() { mVideos.Clear(); }

private:
    BLVector<BLWString> mVideos;
};
