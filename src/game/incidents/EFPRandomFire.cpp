/*
 * Starts a fire at a random burnable object, either anywhere on the map or close to a pedestrian
 * who could have dropped something. Trigger runs the whole path: pick an object, pick one of its
 * fire objects, draw a cause, ask the controller whether the same cause came up recently, then
 * light the fire and mark it with the incident's number. The member table decides which search is
 * used, whether houses count and which causes can be drawn. The cause's text is part of the repeat
 * key, so it has to be drawn before the controller is asked.
 */
#include "game/incidents/EFPRandomFire.h"

#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPFireProcedures.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectFlags.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/BLRandom.h"

#include <iterator>

namespace
{

using fireincident::UniformPick;

// The random fire's causes: 0 on an even draw, 1 and 2 on an odd draw with
// "MapType" 1 or 2.
constexpr FireCause kRandomFireCauses[] = {
    {u"ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN", u"ID_SUPERV_EVENT33"},
    {u"ID_FREEPLAY_EVENT_HEAT_DRY", u"ID_SUPERV_EVENT34"},
    {u"ID_FREEPLAY_EVENT_OPEN_FIRE", u"ID_SUPERV_EVENT35"},
};
// Drawn evenly by DrawCause, whatever the map type; only the plain random fire ties causes 1 and 2
// to "MapType".
constexpr FireCause kRandomFireNoHousesCauses[] = {
    {u"ID_FREEPLAY_EVENT_RANDOMFIRE_UNKNOWN", u"ID_SUPERV_EVENT33"},
    {u"ID_FREEPLAY_EVENT_AUTO_IGNITION", u"ID_SUPERV_EVENT34"},
    {u"ID_FREEPLAY_EVENT_OPEN_FIRE", u"ID_SUPERV_EVENT35"},
};
// "OPENFIRE" here and "OPEN_FIRE" above are two texts of their own
constexpr FireCause kCigaretteCauses[] = {
    {u"ID_FREEPLAY_EVENT_CIGARETTE", u"ID_SUPERV_EVENT28"},
    {u"ID_FREEPLAY_EVENT_FLAMMABLE_LIQUID", u"ID_SUPERV_EVENT29"},
    {u"ID_FREEPLAY_EVENT_OPENFIRE", u"ID_SUPERV_EVENT30"},
    {u"ID_FREEPLAY_EVENT_MOBILEPHONE", u"ID_SUPERV_EVENT31"},
};
// Shares its supervisor ids with the list above, although the last two texts differ.
constexpr FireCause kCigaretteNoHousesCauses[] = {
    {u"ID_FREEPLAY_EVENT_CIGARETTE", u"ID_SUPERV_EVENT28"},
    {u"ID_FREEPLAY_EVENT_FLAMMABLE_LIQUID", u"ID_SUPERV_EVENT29"},
    {u"ID_FREEPLAY_EVENT_FIREWORKS", u"ID_SUPERV_EVENT30"},
    {u"ID_FREEPLAY_EVENT_ELECTRIC_DEFECT", u"ID_SUPERV_EVENT31"},
};

// Indexed by the enum value, so the rows must keep the enum's order. The two flags are houses and
// near a pedestrian, and the four rows are their four combinations.
const FireStartMemberInfo kFireStartMembers[] = {
    {FireStartMember::RandomFire, "EFPRandomFire", u"ID_FREEPLAY_EVENT_RANDOMFIRE", true, false,
     "ScoreRandomFire", kRandomFireCauses},
    {FireStartMember::RandomFireNoHouses, "EFPRandomFireNoHouses", u"ID_FREEPLAY_EVENT_RANDOMFIRE", false,
     false, "ScoreRandomFireNoHouses", kRandomFireNoHousesCauses},
    {FireStartMember::Cigarette, "EFPEventCigarette", u"ID_FREEPLAY_EVENT_CIGARETTE", true, true,
     "ScoreCigarette", kCigaretteCauses},
    {FireStartMember::CigaretteNoHouses, "EFPEventCigaretteNoHouses", u"ID_FREEPLAY_EVENT_CIGARETTE", false,
     true, "ScoreCigaretteNoHouses", kCigaretteNoHousesCauses},
};
// Guards the row count, not the order.
static_assert(std::size(kFireStartMembers) == static_cast<size_t>(FireStartMember::Count));

// "MaxDropDistance" in the defaults pass: the file's unit is taken as it
// stands, so the default is one metre, not the constructor's fifty
constexpr float kDefaultDropDistance = 50.0f;
// the grid masks of the objects near a pedestrian
constexpr int32_t kNearMaskWithHouses = kActorObject | kActorHouse | kActorOpenHouse;
constexpr int32_t kNearMaskPlain = kActorObject;
constexpr int32_t kDefaultScore = 1;

// Needed by PickAnywhere, whose map may hold other kinds of generic objects; PickNear gets the
// same choice from its grid mask.
bool IsBurnableKind(int32_t type, bool withHouses)
{
    if (type == kActorObject)
        return true;
    return withHouses && (type == kActorHouse || type == kActorOpenHouse);
}

// 0 man, 1 woman: the pedestrians who could have dropped something
bool IsPedestrian(const EPerson& person)
{
    const EPersonPrototype* prototype = AsPersonPrototype(person.GetPrototype());
    return prototype != nullptr && (prototype->mGender == 0 || prototype->mGender == 1);
}

} // namespace

std::span<const FireStartMemberInfo> GetFireStartMembers()
{
    return kFireStartMembers;
}

// The member must be below Count, as the index is not checked.
const FireStartMemberInfo& GetFireStartMember(FireStartMember member)
{
    return kFireStartMembers[static_cast<size_t>(member)];
}

EFPFireStart::EFPFireStart(FireStartMember member)
    : EFreeplayEvent(BLWString(GetFireStartMember(member).mClassName)), mInfo(&GetFireStartMember(member))
{
    SetTextId(BLWString(mInfo->mTextId));
    // Goes with the key built in Trigger, class name plus text id: a recent fire of this class
    // with another cause does not match it.
    SetRepeatKeyWithTextId(true);
}

// Only the pedestrian members read "MaxDropDistance" and only the plain random fire reads
// "MapType"; the random fire without houses needs just the base keys. "MapType" has no default, so
// a reset keeps the held value.
bool EFPFireStart::LoadParameters(const BLXmlElement* element, bool reset)
{
    const bool base = EFreeplayEvent::LoadParameters(element, reset);
    if (mInfo->mNearPedestrian)
    {
        if (reset)
            mMaxDropDistance = kDefaultDropDistance;
        const bool distance = ReadFloatParameter(element, "MaxDropDistance", mMaxDropDistance);
        return base && distance;
    }
    // The read stands before the base result on purpose: the other way round, a missing base key
    // would skip "MapType".
    if (mInfo->mMember == FireStartMember::RandomFire)
        return ReadIntParameter(element, "MapType", mMapType) && base;
    return base;
}

int32_t EFPFireStart::GetScore()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetEventScore(mInfo->mScoreKey) : kDefaultScore;
}

// Has no state of its own to look at; the shared fire check decides when the incident ends.
void EFPFireStart::CheckStatus()
{
    fireincident::CheckFireStatus(*this);
}

// ---- Start ----

bool EFPFireStart::IsCandidate(const EGenericObject& object) const
{
    // the map's hidden markers (the Christmas trees until their day, the
    // gas and bomb spots) carry fire objects too, but a fire there burns
    // on nothing a player can see or order a unit to
    if (object.IsHidden() || object.HasFlags(kObjectFlagInvisible) || object.mVisibilityHeld)
        return false;
    return fireincident::IsBurnable(object) && IsPositionAllowed(object.GetPosition(), true);
}

// Returns null without a scene, without a map of plain objects or without a candidate. Trigger
// turns that into 0.
EGenericObject* EFPFireStart::PickAnywhere() const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    // With houses the map of all generic objects is walked and filtered by kind; without them the
    // smaller map of plain objects is enough.
    const EScene::ActorMap* objects =
        mInfo->mWithHouses ? &scene->GetGenericObjects() : scene->GetMapOfKind(kActorObject);
    if (objects == nullptr)
        return nullptr;
    UniformPick<EGenericObject> pick;
    for (const EScene::ActorMap::Node* node = objects->First(); node != nullptr; node = objects->Next(node))
    {
        EGenericObject* object = EActor::AsGenericObject(node->mValue);
        if (object == nullptr || !IsBurnableKind(object->GetType(), mInfo->mWithHouses))
            continue;
        if (IsCandidate(*object))
            pick.Offer(object);
    }
    return pick.Get();
}

// Offers the candidates within the drop distance of one pedestrian. Kinds need no test here, since
// the mask already limits what the grid returns, but visibility and position are checked as in the
// search over the whole map.
EGenericObject* EFPFireStart::PickNear(const EPerson& pedestrian) const
{
    const kit::Vector& at = pedestrian.GetPosition();
    const std::vector<EActor*> near = fireincident::CollectNearPoint(
        at.x, at.y, at.z, mMaxDropDistance, mInfo->mWithHouses ? kNearMaskWithHouses : kNearMaskPlain);
    UniformPick<EGenericObject> pick;
    for (EActor* actor : near)
    {
        EGenericObject* object = EActor::AsGenericObject(actor);
        if (object != nullptr && IsCandidate(*object))
            pick.Offer(object);
    }
    return pick.Get();
}

// Picks in two stages, first one object for each pedestrian and then one among those. The chance
// therefore goes by pedestrian: if one has a single object near and another has four, the single
// one gets 1/2 and each of the four 1/8. An object near several pedestrians can be offered several
// times.
EGenericObject* EFPFireStart::PickNearPedestrian() const
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* persons = scene != nullptr ? scene->GetMapOfKind(kActorPerson) : nullptr;
    if (persons == nullptr)
        return nullptr;
    // the pick of a pedestrian's object draws before the pedestrian's own
    // offer to the outer pick
    UniformPick<EGenericObject> pick;
    for (const EScene::ActorMap::Node* node = persons->First(); node != nullptr; node = persons->Next(node))
    {
        const EPerson* person = EActor::AsPerson(node->mValue);
        // The pedestrian must stand at an allowed place too; IsCandidate tests the object's place
        // separately.
        if (person == nullptr || !IsPedestrian(*person) || !IsPositionAllowed(person->GetPosition(), true))
            continue;
        // A pedestrian with nothing burnable near makes no offer and so does not lower the chance
        // of the others.
        if (EGenericObject* object = PickNear(*person))
            pick.Offer(object);
    }
    return pick.Get();
}

// Sets the text and the supervisor's speech together from one row. For the plain random fire, draw
// 8 gives cause 0, and draw 7 with "MapType" 2 gives cause 2.
void EFPFireStart::DrawCause()
{
    const int32_t draw = BLRand();
    const std::span<const FireCause> causes = mInfo->mCauses;
    const FireCause* cause = nullptr;
    if (mInfo->mMember == FireStartMember::RandomFire)
    {
        // an odd draw with another map type keeps whatever text is held
        if (draw % 2 == 0)
            cause = &causes[0];
        else if (mMapType == 1 || mMapType == 2)
            cause = &causes[static_cast<size_t>(mMapType)];
    }
    else
    {
        // The list's own length is the divisor, so causes can be added without a change here: draw
        // 7 gives index 3 of four causes and index 1 of three.
        cause = &causes[static_cast<size_t>(draw) % causes.size()];
    }
    if (cause == nullptr)
        return;
    SetTextId(BLWString(cause->mTextId));
    SetSupervisorStart(BLWString(cause->mSupervisorStart));
}

// Each refusal returns 0 before the position is written and before anything burns. Without a
// controller there is no repeat check and the fire starts.
int32_t EFPFireStart::Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
{
    (void)object;
    (void)overLimit;
    EGenericObject* chosen = mInfo->mNearPedestrian ? PickNearPedestrian() : PickAnywhere();
    if (chosen == nullptr)
        return 0;
    // Tested before the cause is drawn, so an object that yields no fire object leaves the texts
    // as they were.
    EFireObject* fire = fireincident::PickFireObject(*chosen);
    if (fire == nullptr)
        return 0;
    DrawCause();
    // the drawn cause stays even when the ring refuses it
    BLWString key = GetClassName();
    // Uses the text just drawn, or the held one when DrawCause changed nothing.
    key += GetTextId();
    const EFreeplay* freeplay = EFreeplay::GetController();
    if (freeplay != nullptr && freeplay->WasRecentlyTriggered(key))
        return 0;
    position = chosen->GetPosition();
    // The number is fetched before the fire is lit, because the fire object has to carry it as its
    // culprit id.
    const int32_t number = fireincident::EnsureRunningNumber(*this);
    fire->Ignite();
    fire->SetCulpritId(number);
    AssignRunningNumber();
    return 2;
}

// Makes the concrete class for the member; Count and values outside the enum give null, so the
// caller has to test the result.
std::unique_ptr<EFPFireStart> CreateFireStartIncident(FireStartMember member)
{
    switch (member)
    {
    case FireStartMember::RandomFire:
        return std::make_unique<EFPRandomFire>();
    case FireStartMember::RandomFireNoHouses:
        return std::make_unique<EFPRandomFireNoHouses>();
    case FireStartMember::Cigarette:
        return std::make_unique<EFPEventCigarette>();
    case FireStartMember::CigaretteNoHouses:
        return std::make_unique<EFPEventCigaretteNoHouses>();
    case FireStartMember::Count:
        break;
    }
    return nullptr;
}
