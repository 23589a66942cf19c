/*
 * Keeps a table of creators by mission number and builds missions from it. Create answers null for
 * a number that is outside the table or has no creator.
 */
#include "game/missions/MissionFactory.h"

#include <map>

namespace
{

std::map<int32_t, MissionFactory::Creator>& Creators()
{
    // Constructed on first use, so a registration during static initialisation in another source
    // file finds a working map.
    static std::map<int32_t, MissionFactory::Creator> creators;
    return creators;
}

} // namespace

namespace MissionFactory
{

bool IsMissionNumber(int32_t number)
{
    return (number >= 0 && number <= 12) || number == 20;
}

bool Register(int32_t number, Creator creator)
{
    if (!IsMissionNumber(number))
        return false;
    if (creator)
        Creators()[number] = std::move(creator);
    else
        Creators().erase(number);
    return true;
}

void Clear()
{
    Creators().clear();
}

EMission* Create(int32_t number)
{
    if (!IsMissionNumber(number))
        return nullptr;
    const auto it = Creators().find(number);
    if (it == Creators().end() || !it->second)
        return nullptr;
    return it->second();
}

} // namespace MissionFactory
