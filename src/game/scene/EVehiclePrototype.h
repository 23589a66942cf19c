#pragma once
// The prototype of vehicles (type 3): wheels, doors and superstructures in
// lists of their own, and the vehicle's settings after the base part.

#include "game/scene/EPrototype.h"
#include "game/scene/EPrototypeChild.h"

class EVehiclePrototype : public EPrototype
{
public:
    // Reads the file.
    EVehiclePrototype(const BLWString& directory, const BLWString& path);
    // A new prototype, nothing read.
    EVehiclePrototype(const BLWString& directory, const BLWString& name, const BLWString& path);
    EVehiclePrototype(const EVehiclePrototype& other);
    ~EVehiclePrototype() override = default;

    // The base part, then the lists as deep copies and the fields.
    void Copy(const EVehiclePrototype& source);
    EPrototypeChild* FindChildById(int32_t id) const override;
    void ResolveChildren() override;
    bool CollectPrototypeFiles(std::vector<BLWString>& list) const override;
    void WriteElement(const PrototypeElement& root) const override;
    void ReadElement(const PrototypeElement& root) override;

    EPrototypeChild* AddWheel(const EPrototypeChild& data);
    EPrototypeChild* AddDoor(const EPrototypeChild& data);
    EPrototypeChild* AddSuperstructure(const EPrototypeChild& data);
    void RemoveWheel(EPrototypeChild* wheel);
    void RemoveDoor(EPrototypeChild* door);
    void RemoveSuperstructure(EPrototypeChild* superstructure);
    // The driver becomes the prototype's file path (empty for none).
    void SetDriver(const EPrototype* prototype);

    using PartList = EPrototypeChildList;
    // saved
    PartList mWheels;
    PartList mDoors;
    PartList mSuperstructures;
    int32_t mSpare = 0;
    int32_t mTaskType = 0;
    int32_t mSound = -1;
    int32_t mGender = 0;
    BLWString mWreck;
    BLString mMaterial;
    BLWString mDriver;
    float mShotResistance = 0.0f;
    int32_t mPassengerCount = 0;
    int32_t mTransportCount = 0;
    float mSmokeLevelDuration = 1.5f;
};
