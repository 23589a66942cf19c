#pragma once
// EMission12: campaign mission 12. What the commands ask of it so far: the
// rooms of its building, each a plain object that a unit enters through one
// or two entry objects. The mission's own course grows beside this.
// Main thread only.

#include "game/missions/EMission.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class EGenericObject;

class EMission12 : public EMission
{
public:
    static constexpr int32_t kMissionNumber = 12;
    // An entry point is looked for this far above the entry object's centre
    // and then set onto the ground.
    static constexpr float kEntryLift = 150.0f;

    EMission12();
    ~EMission12() override = default;

    // One room: the room object and its entry objects (0: no second entry).
    struct Room
    {
        int32_t mRoom = 0;
        int32_t mFirstEntry = 0;
        int32_t mSecondEntry = 0;
    };
    void AddRoom(const Room& room) { mRooms.push_back(room); }
    const std::vector<Room>& GetRooms() const { return mRooms; }

    // A plain object that is the room object of one of the records.
    bool IsRoom(const EGenericObject* object) const;
    // The point a unit enters the room from: the centre of the record's
    // second entry object when it has one (and the scene still holds it),
    // else of its first, raised and set onto the ground; for an object that
    // is no room its own centre the same way; (0, 0, 0, 1) for none.
    kit::Vector GetRoomEntryPoint(const EGenericObject* object) const;

private:
    // saved with the mission's course (not yet)
    std::vector<Room> mRooms;
};
