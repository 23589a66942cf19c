#pragma once
// Missions by number: 0 the sandbox, 1 to 12 the campaign missions, 20 the
// tutorial. The mission classes register their creators at start-up; any
// other number, or a number nobody registered, creates nothing.
// Main thread only.

#include <cstdint>
#include <functional>

class EMission;

namespace MissionFactory
{

using Creator = std::function<EMission*()>;

// Whether the number names a mission (0, 1 to 12, 20).
bool IsMissionNumber(int32_t number);
// Registers (or, with an empty creator, removes) the creator of a mission
// number; a number outside the table is refused.
bool Register(int32_t number, Creator creator);
// Removes every creator.
void Clear();
// A new mission of that number, or null. The mission's base constructor
// does not register it anywhere: the caller hands it to the controller.
EMission* Create(int32_t number);

} // namespace MissionFactory
