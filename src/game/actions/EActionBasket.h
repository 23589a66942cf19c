#pragma once
// What the two basket actions of the turntable ladder share: the ladder of
// a vehicle, their looping winch sound and the served object's
// ladder-arrived flag. Main thread only.

#include <cstdint>

class EGenericObject;
class EVFTurntableLadder;

namespace basketaction
{

inline constexpr const char16_t* kUpSound = u"mod:Audio/FX/vehicles/Basket01.wav";
inline constexpr const char16_t* kDownSound = u"mod:Audio/FX/vehicles/Basket02.wav";

// The turntable ladder of a vehicle whose equipment is one (type 6); null
// for any other object.
EVFTurntableLadder* LadderOf(EGenericObject* object);

// The sample looping at the object's position; its handle, 0 when nothing
// plays (no game, no sound front end, no object).
int32_t StartLoop(const char16_t* url, const EGenericObject* at);
// Stops a looping sample; nothing for the handle 0.
void StopLoop(int32_t handle);

// The ladder-arrived flag of the served object: open houses keep it (their
// basket-at-house flag) and open their entrance by it, so a change updates
// the entrance. Other objects keep no such flag.
void SetArrived(EGenericObject* served, bool arrived);

} // namespace basketaction
