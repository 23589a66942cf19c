#pragma once
// The fires that start on one fire object of a burnable object: the random
// fire anywhere in the incident area (houses and open houses too, or plain
// objects only) and the dropped cigarette near a pedestrian (again with or
// without houses; the pedestrian is only the imagined cause and stays as it
// is). Each start draws a cause that replaces the incident's text id and
// supervisor speech, and the controller's recent-events ring keys the
// incident by class name and that text id, so the same cause does not come
// twice in a row. The four differ only in the columns of the member table.
// Main thread only.

#include "game/freeplay/EFreeplayEvent.h"

#include <cstdint>
#include <memory>
#include <span>

class EPerson;

enum class FireStartMember : int32_t
{
    RandomFire,
    RandomFireNoHouses,
    Cigarette,
    CigaretteNoHouses,
    Count,
};

// One cause: the text id and the supervisor's start speech.
struct FireCause
{
    const char16_t* mTextId;
    const char16_t* mSupervisorStart;
};

struct FireStartMemberInfo
{
    FireStartMember mMember;
    const char* mClassName;
    const char16_t* mTextId;
    // houses and open houses besides plain objects
    bool mWithHouses;
    // near a pedestrian ("MaxDropDistance")
    bool mNearPedestrian;
    const char* mScoreKey;
    // the causes; the random fire's three are chosen by draw parity and
    // "MapType", the others' by the draw modulo the count
    std::span<const FireCause> mCauses;
};

std::span<const FireStartMemberInfo> GetFireStartMembers();
const FireStartMemberInfo& GetFireStartMember(FireStartMember member);

class EFPFireStart : public EFreeplayEvent
{
public:
    explicit EFPFireStart(FireStartMember member);
    ~EFPFireStart() override = default;

    // The base keys, then "MapType" (random fire) or "MaxDropDistance"
    // (cigarettes, taken as world units); true only with the base keys and
    // the member's key. The no-houses random fire answers as the base.
    bool LoadParameters(const BLXmlElement* element, bool reset) override;
    // 0 when nothing was lit (no candidate, the drawn fire object unfit, or
    // the drawn cause still in the controller's ring, whose text stays);
    // else 2 with the burning object's position.
    int32_t Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit) override;
    int32_t GetScore() override;
    // The fire status check.
    void CheckStatus() override;

    const FireStartMemberInfo& GetInfo() const { return *mInfo; }
    int32_t GetMapType() const { return mMapType; }
    float GetMaxDropDistance() const { return mMaxDropDistance; }

private:
    // The candidate: the object in the area, burnable, and neither hidden,
    // flagged invisible nor with its model made invisible.
    bool IsCandidate(const EGenericObject& object) const;
    EGenericObject* PickAnywhere() const;
    EGenericObject* PickNearPedestrian() const;
    EGenericObject* PickNear(const EPerson& pedestrian) const;
    void DrawCause();

    const FireStartMemberInfo* mInfo;
    // parameters (not saved: they come back from the file)
    // no default in the file's defaults pass; -1 keeps the texts on odd draws
    int32_t mMapType = -1;
    // 50 metres until the defaults pass sets 50 units
    float mMaxDropDistance = 2500.0f;
};

std::unique_ptr<EFPFireStart> CreateFireStartIncident(FireStartMember member);

class EFPRandomFire final : public EFPFireStart
{
public:
    EFPRandomFire() : EFPFireStart(FireStartMember::RandomFire) {}
};

class EFPRandomFireNoHouses final : public EFPFireStart
{
public:
    EFPRandomFireNoHouses() : EFPFireStart(FireStartMember::RandomFireNoHouses) {}
};

class EFPEventCigarette final : public EFPFireStart
{
public:
    EFPEventCigarette() : EFPFireStart(FireStartMember::Cigarette) {}
};

class EFPEventCigaretteNoHouses final : public EFPFireStart
{
public:
    EFPEventCigaretteNoHouses() : EFPFireStart(FireStartMember::CigaretteNoHouses) {}
};
