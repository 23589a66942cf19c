#pragma once
// The campaign progress: missions played, scores and ratings. It keeps no
// result, and loading it succeeds with nothing read.
// The game systems' start-up creates it and their shutdown deletes it; an
// exit holder deletes it at process end when the shutdown did not.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ECampaignProgress : public BLSingleton<ECampaignProgress>
{
public:
    ECampaignProgress() = default;
    virtual ~ECampaignProgress() = default;

    bool Load();
};
