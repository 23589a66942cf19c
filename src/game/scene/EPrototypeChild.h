#pragma once
// The children of a prototype: references to other prototypes placed
// relative to the owner. Vehicles keep their wheels, doors and
// superstructures, open houses their ceiling, walls and doors as children
// of these classes in lists of their own.
//
// Child ids come from one process-wide counter that starts at 1 and is never
// reset: a child built for a prototype takes its value; reading a child
// raises it above the id read.

#include "game/scene/PrototypeElement.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class EPrototype;
class EPrototypeDoor;

class EPrototypeChild
{
public:
    // Child type codes.
    static constexpr int32_t kTypePlain = 0;
    static constexpr int32_t kTypeObsoleteDoor = 1;
    static constexpr int32_t kTypeWheel = 2;
    static constexpr int32_t kTypeDoor = 3;
    static constexpr int32_t kTypeSuperstructure = 4;

    EPrototypeChild() = default;
    // Built for a prototype: the next child id, its file name and reference.
    explicit EPrototypeChild(EPrototype* prototype, int32_t type = kTypePlain);
    EPrototypeChild(const EPrototypeChild& other) = default;
    EPrototypeChild& operator=(const EPrototypeChild&) = delete;
    virtual ~EPrototypeChild() = default;

    // A copy of the same class.
    virtual std::unique_ptr<EPrototypeChild> Clone() const
    {
        return std::make_unique<EPrototypeChild>(*this);
    }
    // Appends a "Child" element to the parent and returns it.
    virtual PrototypeElement Write(const PrototypeElement& parent) const;
    virtual void Read(const PrototypeElement& element);
    // The door class, or null for the others.
    virtual EPrototypeDoor* AsDoor() { return nullptr; }

    static int32_t GetNextId();
    static void RaiseNextId(int32_t id);

    // File name and reference from the prototype.
    void SetPrototype(EPrototype* prototype);
    void SetPosition(const kit::Vector& position) { mPosition = position; }
    void SetRotation(const kit::Matrix3& rotation) { mRotation = rotation; }
    // Asks the prototype manager for the file when the reference is null;
    // true when it is set afterwards.
    bool ResolvePrototype();
    EPrototype* GetPrototype() const { return mPrototype; }

    // saved
    int32_t mType = kTypePlain;
    int32_t mId = -1;
    BLWString mFileName;
    BLWString mName;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f};
    kit::Matrix3 mRotation;
    bool mInstantiate = false;
    bool mWithCollisionBox = false;
    int32_t mBurnStatus = 7;

protected:
    // derived: resolved after loading, not owned
    EPrototype* mPrototype = nullptr;
};

class EPrototypeVehicleWheel : public EPrototypeChild
{
public:
    EPrototypeVehicleWheel() { mType = kTypeWheel; }
    explicit EPrototypeVehicleWheel(EPrototype* prototype) : EPrototypeChild(prototype, kTypeWheel) {}
    std::unique_ptr<EPrototypeChild> Clone() const override
    {
        return std::make_unique<EPrototypeVehicleWheel>(*this);
    }
    PrototypeElement Write(const PrototypeElement& parent) const override;
    void Read(const PrototypeElement& element) override;

    bool mSteering = false;
};

class EPrototypeDoor : public EPrototypeChild
{
public:
    EPrototypeDoor() { mType = kTypeDoor; }
    explicit EPrototypeDoor(EPrototype* prototype) : EPrototypeChild(prototype, kTypeDoor) {}
    std::unique_ptr<EPrototypeChild> Clone() const override
    {
        return std::make_unique<EPrototypeDoor>(*this);
    }
    EPrototypeDoor* AsDoor() override { return this; }
    PrototypeElement Write(const PrototypeElement& parent) const override;
    void Read(const PrototypeElement& element) override;

    kit::Vector mAxis{0.0f, 0.0f, 1.0f};
    float mOpenAngle = 90.0f;
    int32_t mDoorType = 0;
    int32_t mActionType = 0;
    BLString mOpenSound;
    BLString mCloseSound;
    int32_t mGroupId = 0;
    bool mEntrance = false;
};

class EPrototypeVehicleSuperstructure : public EPrototypeChild
{
public:
    EPrototypeVehicleSuperstructure() { mType = kTypeSuperstructure; }
    explicit EPrototypeVehicleSuperstructure(EPrototype* prototype)
        : EPrototypeChild(prototype, kTypeSuperstructure)
    {
    }
    std::unique_ptr<EPrototypeChild> Clone() const override
    {
        return std::make_unique<EPrototypeVehicleSuperstructure>(*this);
    }
    PrototypeElement Write(const PrototypeElement& parent) const override;
};

// The nine entries of a rotation as "%.3f ..." and back (false, rotation
// untouched, unless nine numbers are read).
BLString FormatRotationText(const kit::Matrix3& rotation);
bool ParseRotationText(const char16_t* text, kit::Matrix3& rotation);

// Builds the class of the element's "Type" (0 when absent) and lets it read
// the element. The obsolete type 1 is read as a door that keeps type 1, with
// a message; any type outside 0 to 4 gives null and a console line that
// names the prototype file and the type.
std::unique_ptr<EPrototypeChild> CreateChildFromElement(const PrototypeElement& element,
                                                        const BLWString& prototypeFile);

// The parts a prototype keeps in lists of their own (wheels, doors, walls,
// superstructures).
using EPrototypeChildList = std::vector<std::unique_ptr<EPrototypeChild>>;

// to becomes a copy of from, each part cloned.
void CopyChildList(const EPrototypeChildList& from, EPrototypeChildList& to);
// Appends a clone of data and answers it.
EPrototypeChild* AddChildCopy(EPrototypeChildList& list, const EPrototypeChild& data);
// Drops the part from the list; a part the list does not hold is ignored.
void RemoveChildFromList(EPrototypeChildList& list, const EPrototypeChild* part);
// The first part with the id, or null.
EPrototypeChild* FindChildInList(const EPrototypeChildList& list, int32_t id);
// Drops the parts whose prototype cannot be resolved.
void ResolveChildList(EPrototypeChildList& list);
// Appends the parts built from the element's "Child" elements (none for a
// null element); children that build nothing are left out.
void ReadChildList(const PrototypeElement& element, EPrototypeChildList& list,
                   const BLWString& prototypeFile);
