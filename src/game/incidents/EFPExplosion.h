#pragma once
// The explosions at spots the map designer prepared: a plain object whose
// one fire object is of the material "gasexplosion" or "bombexplosion"
// bursts into flames with a bang. The gas explosion goes off only where the
// mission allows it and only when something around it can catch fire; the
// bomb goes off anywhere in the area, is announced as a bomb, a sewerage
// explosion or a drill, and gives a challenge two seconds before it may be
// declared lost. The marker objects of the spots ("GASEXPLOSION",
// "BOMBEXPLOSION") are made invisible at the start. Both end by the fire
// status check. Main thread only.

#include "game/freeplay/EFreeplayEvent.h"

#include <cstdint>
#include <vector>

class EGenericObject;

class EFPExplosion : public EFreeplayEvent
{
public:
    // The bomb's form, or the gas's.
    explicit EFPExplosion(bool bomb);
    ~EFPExplosion() override = default;

    // The base record, the list count and ids (the bomb: then MapType).
    // Reading appends the ids; a short record changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The base's area; the spots of the material, their markers made
    // invisible.
    void Prepare() override;
    // The bomb reads "MapType" (no default) and is loaded only with it; the
    // gas answers as the base.
    bool LoadParameters(const BLXmlElement* element, bool reset) override;
    // 0 without a spot that may go off (the gas also when nothing around
    // can catch fire, after thawing the fires around it); else 2 with the
    // spot's position.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override;
    int32_t GetScore() override;
    void CheckStatus() override;

    bool IsBomb() const { return mBomb; }
    const std::vector<int32_t>& GetExplosionIds() const { return mExplosionIds; }
    int32_t GetMapType() const { return mMapType; }

private:
    EGenericObject* PickSpot() const;
    // Thaws the fires around the spot's fire objects; whether one of them
    // could catch fire.
    static bool CanSpread(const EGenericObject& spot);

    bool mBomb;
    // saved
    std::vector<int32_t> mExplosionIds;
    int32_t mMapType = -1;
};

class EFPGasExplosion final : public EFPExplosion
{
public:
    EFPGasExplosion() : EFPExplosion(false) {}
};

class EFPBombExplosion final : public EFPExplosion
{
public:
    EFPBombExplosion() : EFPExplosion(true) {}
};
