#pragma once
// The prototype of enterable houses (type 5): a ceiling, walls and doors
// (children of their own), and an optional jump-pad target. Writing it also
// saves the ceiling's and the walls' prototypes to their own files.

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"

class EOpenHousePrototype : public EPrototype
{
public:
    // Reads the file.
    EOpenHousePrototype(const BLWString& directory, const BLWString& path);
    // A new prototype, nothing read.
    EOpenHousePrototype(const BLWString& directory, const BLWString& name, const BLWString& path);
    EOpenHousePrototype(const EOpenHousePrototype& other);
    ~EOpenHousePrototype() override = default;

    void Copy(const EOpenHousePrototype& source);
    EPrototypeChild* FindChildById(int32_t id) const override;
    void ResolveChildren() override;
    bool CollectPrototypeFiles(std::vector<BLWString>& list) const override;
    void WriteElement(const PrototypeElement& root) const override;
    void ReadElement(const PrototypeElement& root) override;

    // Updates the ceiling from the data, or makes one.
    EPrototypeChild* SetCeiling(const EPrototypeChild& data);
    EPrototypeChild* AddWall(const EPrototypeChild& data);
    EPrototypeChild* AddDoor(const EPrototypeChild& data);
    void RemoveWall(EPrototypeChild* wall);
    void RemoveDoor(EPrototypeChild* door);
    void SetJumppadTarget(const float position[4], const float matrix[9]);
    // Null when there is none.
    EPrototypeDoor* FindDoorById(int32_t id) const;
    // The first door flagged as entrance, or null.
    EPrototypeDoor* FindEntranceDoor() const;

    using PartList = EPrototypeChildList;
    // saved
    std::unique_ptr<EPrototypeChild> mCeiling;
    PartList mWalls;
    PartList mDoors;
    bool mJumppadUsed = false;
    float mJumppadPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float mJumppadOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
