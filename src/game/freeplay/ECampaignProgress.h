#pragma once
// The campaign progress: missions played, scores and ratings.
// The program creates one at start-up and deletes it at shutdown (a
// holder deletes it at exit when the shutdown did not); only what the
// start-up and the frame need of it exists so far.

#include <cstdint>

class ECampaignProgress
{
public:
    // The one instance, null before Create and after Destroy.
    static ECampaignProgress* GetInstance() { return sInstance; }
    // Makes the instance when there is none; null when memory is short.
    static ECampaignProgress* Create();
    // Marks it destroyed, deletes it and clears the pointer.
    static void Destroy();
    // The exit holder: deletes it only when nothing did before.
    static void DestroyAtExit();
    static bool IsDestroyed() { return sDestroyed; }

    ECampaignProgress() = default;
    virtual ~ECampaignProgress() = default;
    ECampaignProgress(const ECampaignProgress&) = delete;
    ECampaignProgress& operator=(const ECampaignProgress&) = delete;

    bool Load();

private:
    static ECampaignProgress* sInstance;
    static bool sDestroyed;
};
