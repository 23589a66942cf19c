#pragma once
// A trigger: an area that tells the mission when objects enter it.

#include "game/world/EActor.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <vector>

class EGenericObject;

class ETrigger : public EActor
{
public:
    ETrigger() : EActor(kActorTrigger) {}

    // The third of the trigger's saved flags (after enabled and mesh
    // visible): set in the editor, read by the map's conditions.
    bool GetFlag3() const { return mFlag3; }
    void SetFlag3(bool flag) { mFlag3 = flag; }

    // Which objects the trigger reacts to: 8 alone, objects named like the
    // trigger; else bit 0 objects, bit 1 vehicles, bit 2 persons, and with
    // bit 3 only those named like the target name.
    int32_t mMode = 0;
    BLWString mTargetName;
    // The editor tests the trigger every frame and marks it when an object
    // passes its filter.
    bool mEditorTest = false;

    // The registered generic objects of the type mask whose position lies
    // in the trigger's box, in identifier order.
    std::vector<EGenericObject*> Test(int32_t typeMask) const;
    // Whether a found object passes the mode's filter.
    bool PassesFilter(EGenericObject* object) const;

    // The editor's display of the area.
    void SetEditorVisible(bool visible) { mEditorVisible = visible; }
    bool IsEditorVisible() const { return mEditorVisible; }

private:
    // saved
    bool mFlag3 = false;
    bool mEditorVisible = false;
};
