#pragma once
// A house (actor type 4): a building that persons do not enter. It burns
// and is destroyed like every generic object; its save state and network
// delta are the generic object's, with nothing added. Its own are the map
// record's version word and the aim point it offers water cannons.

#include "game/objects/EGenericObject.h"

class EHouse : public EGenericObject
{
public:
    // The approach kind under which a vehicle's cannon actions ask for the
    // point to aim at, and how far a fire object may be from the cannon.
    static constexpr int32_t kCannonAimKind = 26;
    static constexpr float kCannonAimRange = 1400.0f;

    // Null: by type.
    explicit EHouse(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorHouse, prototype, creationFlag)
    {
    }

    // The generic record, then the version word 257. Reading takes the
    // generic record, skips the legacy text of versions below 257, loads the
    // model and registers the house with the scene; false when any of it
    // fails or the scene holds another actor under the identifier (the
    // loader then deletes the house).
    bool WriteMapData(BLFile* file) override;
    bool ReadMapData(BLFile* file) override;

    // For the cannon kind and an acting object, vehicle or person: the
    // nearest burning fire object outside the building within range, else
    // the nearest one that does not burn; otherwise, and for every other
    // kind, the generic answer. The direction is left alone for a fire
    // object's position.
    using EGenericObject::GetCommandTargetPosition;
    kit::Vector GetCommandTargetPosition(const EActor* unit, int32_t kind,
                                         kit::Vector* directionOut) const override;
    // The cannon's aim point at a building (a house, or an open house that
    // aims alike): false for no acting object, vehicle or person, or no fire
    // object in range.
    static bool FindCannonAimPoint(const EGenericObject& building, const EActor* unit, kit::Vector& point);

    // ---- Save state and network delta: the generic object's
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    int32_t NetWriteDelta(EArchive* stream, int32_t mode) override;
    void NetReadDelta(EArchive* stream) override;
    // ---- end of save state and network delta
};
