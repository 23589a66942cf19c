#pragma once
// What the fire incidents share: the uniform pick among candidates found
// in one pass, the pick of one fire object of a burnable object, the fire
// status check that ends a fire incident once none of its fires burns, and
// the reignition that lights a fire object again whatever state an earlier
// fire left it in. The incident number of a fire object is its culprit id.
// Main thread only.

#include "ge_baselib/BLRandom.h"

#include <cstdint>
#include <vector>

class EActor;
class EArchive;
class EFireObject;
class EFreeplayEvent;
class EGenericObject;

namespace saverecord
{
class Reader;
}

namespace fireincident
{

// The choice among candidates offered one by one: the k-th candidate
// offered replaces the choice when a draw modulo k is 0, so each of them
// ends up chosen with the same chance and every offer takes one draw.
template <typename T>
class UniformPick
{
public:
    void Offer(T* candidate)
    {
        ++mSeen;
        if (BLRand() % mSeen == 0)
            mChoice = candidate;
    }
    T* Get() const { return mChoice; }
    int32_t GetSeen() const { return mSeen; }

private:
    T* mChoice = nullptr;
    int32_t mSeen = 0;
};

// The burn stage of an object that burnt down.
inline constexpr int32_t kBurntDown = 4;

// Grid type masks of the queries.
inline constexpr int32_t kFireObjectMask = 128;

// Has at least one fire object, does not burn and has not burnt down.
bool IsBurnable(const EGenericObject& object);

// One draw chooses a fire object slot of the object. Null when the slot is
// empty, the fire object is not active or burns inside the house: the
// caller gives up for this time rather than draw again.
EFireObject* PickFireObject(const EGenericObject& object);

// The incident takes the controller's next running number unless it has
// one (nothing without a controller). The number it holds.
int32_t EnsureRunningNumber(EFreeplayEvent& incident);

// The fire objects around the fire object (its outer radius as the
// margin), copied out of the grid's shared result array.
std::vector<EFireObject*> CollectNeighbourFires(EFireObject& fire);
// Raises every negative temperature among the fire objects to 0.
void ThawFires(const std::vector<EFireObject*>& fires);

// Lights the fire object afresh for the incident's running number: with
// thawNeighbours the fires around it are thawed first; then its flames are
// stopped, temperature, heat input and fuel reset (0, 0, 1), the exploded,
// burning and effects-released marks cleared, it is activated, ignited and
// tagged with the number.
void ReigniteFireObject(EFireObject& fire, int32_t number, bool thawNeighbours = true);

// Every fire object of the object.
std::vector<EFireObject*> FireObjectsOf(const EGenericObject& object);

// The fire objects of the scene's objects tagged with the incident number:
// all of them, those that burn, and those that neither burn nor burnt out
// and have lost some fuel.
struct FireTally
{
    int32_t mTotal = 0;
    int32_t mBurning = 0;
    int32_t mPartlyBurnt = 0;
};
FireTally TallyFires(int32_t number);

// The end of a fire incident: while it runs and none of its fires burns
// any more it finishes, solved when the controller judges its fires saved
// and some tagged fire object kept fuel (one that burnt out and left the
// scene's fire list no longer counts with the controller), with the
// message shown. True when it finished now.
bool CheckFireStatus(EFreeplayEvent& incident);

// The actors the grid answers for the query, copied out of its shared
// result array; empty without a scene.
std::vector<EActor*> CollectNearPoint(float x, float y, float z, float radius, int32_t typeMask);

// A list of object ids in a save record: the count (unsigned or signed, as
// the record has it), then the ids. Reading appends them to ids; when the
// count does not fit the bytes left or an id is missing the reader fails
// and nothing is appended.
void WriteIdList(EArchive* archive, const std::vector<int32_t>& ids, bool unsignedCount);
bool ReadIdList(saverecord::Reader& in, std::vector<int32_t>& ids, bool unsignedCount);

} // namespace fireincident
