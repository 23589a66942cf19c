#pragma once
// The one-person medical incidents: a healthy civilian passer-by, picked at
// random, falls ill on the spot with part of their life gone; the incident
// is solved once the person has left the scene (taken away by the player's
// ambulance) and fails when the person died and was left lying for the
// cleanup wait. The fourteen members differ only in the columns of the
// member table: text id, parameters of their own, which persons qualify,
// how much life the victim keeps and the score key. One class per member
// exists because the controller's factory and the save name them.
// Main thread only.

#include "game/freeplay/EFreeplayEvent.h"

#include <cstdint>
#include <memory>
#include <span>

class EPerson;

// The members, in the order of the member table.
enum class MedicalMember : int32_t
{
    HeartAttack,
    Fall,
    Shock,
    CirculatoryCollapse,
    FoodPoisoning,
    Stroke,
    Cramp,
    SunStroke,
    HeatStroke,
    SlippedPerson,
    UnderCooling,
    Frostbite,
    Pneumonia,
    HitByDebris,
    Count,
};

// One row of the member table.
struct MedicalMemberInfo
{
    enum class Extra : uint8_t
    {
        None,
        // "Life" and "LifeDrain": the victim's life and drain are set.
        LifeAndDrain,
        // "MapType": 2 selects the drill-map texts.
        MapType,
    };
    MedicalMember mMember;
    // The class name, also its section's name in the parameter files.
    const char* mClassName;
    const char16_t* mTextId;
    Extra mExtra;
    // The victim must not carry another incident's number.
    bool mFreeVictim;
    // Only persons named "Unnamed" (any case).
    bool mUnnamedOnly;
    // Only persons whose prototype is a man or a woman.
    bool mAdultsOnly;
    // The victim's life after the injury as a share of its maximum; unused
    // with Extra::LifeAndDrain.
    float mLifeFactor;
    const char* mScoreKey;
    // With "MapType" 2: the text and the supervisor's start speech.
    const char16_t* mDrillTextId;
    const char16_t* mDrillSupervisorStart;
};

// The whole member table, indexed by MedicalMember.
std::span<const MedicalMemberInfo> GetMedicalMembers();
const MedicalMemberInfo& GetMedicalMember(MedicalMember member);

class EFPMedicalIncident : public EFreeplayEvent
{
public:
    explicit EFPMedicalIncident(MedicalMember member);
    ~EFPMedicalIncident() override = default;

    // The base record, the victim, then Life and LifeDrain or MapType as
    // the member has them. A short or damaged record changes nothing.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // The base's area; no victim.
    void Prepare() override;
    // The base keys, then the member's own; true only when the base keys
    // and every key of the member were there.
    bool LoadParameters(const BLXmlElement* element, bool reset) override;
    // 0 when no person qualifies (nothing changes); else 2 with the
    // victim's position, the victim injured and tagged.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override;
    // The member's score key from the controller's parameters (1 without
    // a controller, the key's default).
    int32_t GetScore() override;
    // Solved once the victim is gone; lost when the victim died and the
    // countdown ran out with the body free on the ground, which is then
    // removed.
    void CheckStatus() override;

    const MedicalMemberInfo& GetInfo() const { return *mInfo; }
    // Whether the person may be struck by this member now.
    bool IsCandidate(const EPerson& person) const;

    int32_t GetVictimId() const { return mVictimId; }
    float GetLife() const { return mLife; }
    float GetLifeDrain() const { return mLifeDrain; }
    int32_t GetMapType() const { return mMapType; }

private:
    const MedicalMemberInfo* mInfo;
    // saved
    int32_t mVictimId = -1;
    float mLife = 500.0f;
    float mLifeDrain = 2.0f;
    int32_t mMapType = -1;
};

// The end of an incident that struck one person: solved once the victim
// is gone (taken away, whatever took it); while the victim lies dead the
// countdown starts at 0.9 of the cleanup wait, and when it ran out with the
// body free on the ground the incident fails and the body is removed.
// Nothing while the incident does not run.
void CheckVictimLeftLying(EFreeplayEvent& incident, int32_t victimId);

// A new incident of the member.
std::unique_ptr<EFPMedicalIncident> CreateMedicalIncident(MedicalMember member);

// Gives the freeplay controller's factory the fourteen creators, and takes
// them out again.
void RegisterMedicalIncidents();
void UnregisterMedicalIncidents();

// ---- The members ----

class EFPEventHeartAttack final : public EFPMedicalIncident
{
public:
    EFPEventHeartAttack() : EFPMedicalIncident(MedicalMember::HeartAttack) {}
};

class EFPEventFall final : public EFPMedicalIncident
{
public:
    EFPEventFall() : EFPMedicalIncident(MedicalMember::Fall) {}
};

class EFPEventShock final : public EFPMedicalIncident
{
public:
    EFPEventShock() : EFPMedicalIncident(MedicalMember::Shock) {}
};

class EFPEventCirculatoryCollapse final : public EFPMedicalIncident
{
public:
    EFPEventCirculatoryCollapse() : EFPMedicalIncident(MedicalMember::CirculatoryCollapse) {}
};

class EFPEventFoodPoisoning final : public EFPMedicalIncident
{
public:
    EFPEventFoodPoisoning() : EFPMedicalIncident(MedicalMember::FoodPoisoning) {}
};

class EFPEventStroke final : public EFPMedicalIncident
{
public:
    EFPEventStroke() : EFPMedicalIncident(MedicalMember::Stroke) {}
};

class EFPCramp final : public EFPMedicalIncident
{
public:
    EFPCramp() : EFPMedicalIncident(MedicalMember::Cramp) {}
};

class EFPSunStroke final : public EFPMedicalIncident
{
public:
    EFPSunStroke() : EFPMedicalIncident(MedicalMember::SunStroke) {}
};

class EFPHeatStroke final : public EFPMedicalIncident
{
public:
    EFPHeatStroke() : EFPMedicalIncident(MedicalMember::HeatStroke) {}
};

class EFPSlippedPerson final : public EFPMedicalIncident
{
public:
    EFPSlippedPerson() : EFPMedicalIncident(MedicalMember::SlippedPerson) {}
};

class EFPUnderCooling final : public EFPMedicalIncident
{
public:
    EFPUnderCooling() : EFPMedicalIncident(MedicalMember::UnderCooling) {}
};

class EFPFrostbite final : public EFPMedicalIncident
{
public:
    EFPFrostbite() : EFPMedicalIncident(MedicalMember::Frostbite) {}
};

class EFPPneumonia final : public EFPMedicalIncident
{
public:
    EFPPneumonia() : EFPMedicalIncident(MedicalMember::Pneumonia) {}
};

class EFPHitByDebris final : public EFPMedicalIncident
{
public:
    EFPHitByDebris() : EFPMedicalIncident(MedicalMember::HitByDebris) {}
};
