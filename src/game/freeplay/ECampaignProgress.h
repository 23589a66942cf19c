#pragma once
// The campaign progress: missions played, scores and ratings.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>

class ECampaignProgress : public BLSingleton<ECampaignProgress>
{
public:
    ECampaignProgress() = default;
    virtual ~ECampaignProgress() = default;
    ECampaignProgress(const ECampaignProgress&) = delete;
    ECampaignProgress& operator=(const ECampaignProgress&) = delete;

    bool Load();
};
