#pragma once
// The save-game body's parts as the body target reads them and the seed
// writer writes them, until their owners install their own: each part is a
// tag and a float; and the missions the controller's section makes. Also the untyped archive bytes of a
// body's head (version, modification, clock, counter, prototypes, terrain) that the target puts before an
// input that begins behind the heights.

#include "game/controller/SessionHooks.h"
#include "game/missions/EMission.h"
#include "game/missions/MissionFactory.h"
#include "game/scene/ScenePartHooks.h"
#include "ge_baselib/EArchive.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace vxfuzz
{

inline SceneArchivePart SaveBodyPart(int32_t tag)
{
    return {[tag](EArchive* archive) { return archive->WriteInt(tag) > 0 && archive->WriteFloat(1.0f) > 0; },
            [tag](EArchive* archive)
            {
                int32_t read = 0;
                float value = 0.0f;
                return archive->ReadInt(&read) == 4 && read == tag && archive->ReadFloat(&value) == 4;
            }};
}

inline void InstallSaveBodyParts()
{
    ScenePartHooks& hooks = GetScenePartHooks();
    hooks.sun = SaveBodyPart(25);
    hooks.router = SaveBodyPart(38);
    hooks.ambientEmitters = SaveBodyPart(40);
    hooks.radar = SaveBodyPart(41);
}

// The game controller's section needs a campaign mission: every mission
// number makes a plain mission of its number, and the campaign's current
// mission is 1.
inline void InstallSaveBodyMissions()
{
    for (int32_t number : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20})
    {
        MissionFactory::Register(number,
                                 [number]
                                 {
                                     auto* mission = new EMission();
                                     mission->SetMissionNumber(number);
                                     return mission;
                                 });
    }
    GetSessionHooks().campaignCurrentMission = [] { return 1; };
}

// Flag byte, empty header, version 291, the base game, a clock record, the
// counter, no prototypes, 513 x 513 and flat heights.
inline std::string SaveBodyHead()
{
    std::string head;
    auto putInt = [&head](int32_t value)
    {
        char bytes[4];
        std::memcpy(bytes, &value, 4);
        head.append(bytes, 4);
    };
    head.push_back('\0');
    putInt(0);
    putInt(291);
    putInt(0);
    for (int i = 0; i < 4; ++i)
        putInt(0);
    putInt(100);
    putInt(0);
    putInt(513);
    putInt(513);
    putInt(513 * 513 * 2);
    head.append(513 * 513 * 2, '\0');
    return head;
}

} // namespace vxfuzz
