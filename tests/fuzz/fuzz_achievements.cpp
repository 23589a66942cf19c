// The player's achievements file ("save:achievements.xml") as the program
// reads it (EAchievements::Load). What it read survives a save and a load,
// and an unlock after it is saved and read back.

#include "FuzzSupport.h"
#include "game/freeplay/EAchievements.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace
{

// Aborts rather than returns, so libFuzzer records the input as a crash and the code after a
// failed check never runs.
void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Holds copies, so separately loaded objects can be compared by value.
struct State
{
    std::array<bool, EAchievements::kCount> unlocked{};
    std::array<int32_t, 3> counters{};

    explicit State(const EAchievements& achievements)
    {
        for (uint32_t i = 0; i < EAchievements::kCount; ++i)
            unlocked[i] = achievements.IsUnlocked(i);
        counters = {achievements.mSinglePlayerSolved, achievements.mMultiplayerSolved,
                    achievements.mClassMask};
    }
    bool operator==(const State&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    BLFileSystem* files = BLFileSystem::GetInstance();
    const BLWString url(EAchievements::kFile);
    BLFile* file = files->Open(url, BLFM_WRITE, true, 0);
    if (file == nullptr)
        Fail("the user folder takes no file");
    file->Write(data, static_cast<int32_t>(size));
    files->Close(file);
    {
        EAchievements achievements;
        if (!achievements.Load())
            Fail("an achievements file that cannot even be replaced");
        const State read(achievements);
        for (uint32_t i = 0; i < EAchievements::kCount; ++i)
        {
            // A group may be at most the entry's own index: entry 5 passes with 5 but fails with
            // 6. The signed cast lets a negative group pass.
            const EAchievements::Entry& entry = achievements.GetEntry(i);
            if (entry.mGroup > static_cast<int32_t>(i))
                Fail("an achievement's group starts after it");
        }
        // Nothing is saved explicitly here: this object reads the file as the first Load left it.
        EAchievements again;
        if (!again.Load() || !(State(again) == read))
            Fail("the achievements read back otherwise");
        // The file's first byte also picks the unlock; the modulo keeps it below kCount, and empty
        // input picks 0.
        const uint32_t number = size > 0 ? data[0] % EAchievements::kCount : 0;
        again.Unlock(number);
        // Unlock has to write the file itself, unless the number was already unlocked there.
        EAchievements third;
        if (!third.Load() || !third.IsUnlocked(number))
            Fail("an unlock not read back");
    }
    // The block above has ended, so no achievements object outlives the file.
    files->Delete(url, true);
    return 0;
}
