#pragma once
// The technical rescue worker's equipment bag (equipment 8192) while it
// lies on the ground beside him: the use and repair actions set it down
// before they work and take it up afterwards. The bag object is made from
// its prototype outside the scene's lists and is owned here; it always
// leaves the scene grid before it is deleted, also when its owner goes
// with the bag still on the ground. Main thread only.

#include <cstdint>

class EGenericObject;
class EPerson;

class EquipmentBag
{
public:
    static constexpr int32_t kEquipment = 8192;
    static constexpr const char16_t* kPrototype = u"mod:Prototypes/Objects/Equipment/thwbag.k7p";

    EquipmentBag() = default;
    ~EquipmentBag() { Destroy(); }
    EquipmentBag(const EquipmentBag&) = delete;
    EquipmentBag& operator=(const EquipmentBag&) = delete;

    // Destroys an earlier bag; the person loses his equipment; a new bag is
    // made (held, flag bit 31) at his position plus (8, -30, 35) turned by
    // his rotation, with his rotation. Without the prototype no bag lies.
    void SetDown(EPerson& person);
    // The bag leaves the grid and is destroyed; the person gets the bag as
    // equipment (null: nobody).
    void TakeUp(EPerson* person);
    // The bag leaves the grid and is destroyed; nothing without one.
    void Destroy();

    bool IsDown() const { return mObject != nullptr; }
    EGenericObject* GetObject() const { return mObject; }

private:
    EGenericObject* mObject = nullptr;
};
