#pragma once
// The lightning strike: lightning hits random points of the incident area
// until something within the strike radius was hit: the fire objects there
// catch fire and the persons there are injured. The last thing struck
// decides the end: a person must be taken away (a body left lying fails
// after the cleanup wait), a fire must be put out. As often as the weather
// flashes, the sky flashes with it and a short-lived lightning bolt shows at
// the point. Main thread only.

#include "game/freeplay/EFreeplayEvent.h"

#include <cstdint>

class EFPEventFlashStrike final : public EFreeplayEvent
{
public:
    EFPEventFlashStrike();
    ~EFPEventFlashStrike() override = default;

    // The base record, then the victim. A short record changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;
    // The base's area; no victim.
    void Prepare() override;
    // "AverageFrequency" times the controller's lightning factor.
    float GetFrequency() override;
    // "DamageRadius" (metres in the file, 250 units in the defaults pass)
    // and "SearchDamageRounds"; true only with the base keys and both.
    bool LoadParameters(const BLXmlElement* element, bool reset) override;
    // 0 when nothing was struck (always over the limit); else 2 with the
    // last point.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override;
    int32_t GetScore() override;
    // The fire status check while no person was struck last; else solved
    // once the victim is gone, lost once its body was left lying for the
    // cleanup wait (the body is then removed).
    void CheckStatus() override;

    int32_t GetVictimId() const { return mVictimId; }
    float GetDamageRadius() const { return mDamageRadius; }
    int32_t GetSearchDamageRounds() const { return mSearchDamageRounds; }

private:
    // One point of the incident area from two draws.
    kit::Vector DrawPoint() const;
    // Strikes what lies within the radius of the point; whether anything
    // was struck.
    bool StrikeAt(const kit::Vector& point);
    void ShowLightning(const kit::Vector& point, bool struck) const;

    // parameters
    float mDamageRadius = 250.0f;
    int32_t mSearchDamageRounds = 1;
    // saved
    int32_t mVictimId = -1;
};
