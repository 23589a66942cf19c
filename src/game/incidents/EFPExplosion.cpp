/*
 * Lights one spot that the map holds ready for a gas or bomb explosion and lets the fire decide
 * how the incident ends. Prepare gathers the ids of the spots; Trigger has PickSpot choose one at
 * random, reignites its fire objects under the incident's running number and plays the bang;
 * CheckStatus then waits until the fires with that number are out. What differs in names, texts
 * and sounds sits in one ExplosionKind record per form, and the rest branches on mBomb. Spots are
 * held by id and looked up again at each pick, so one the scene no longer finds drops out.
 */
#include "game/incidents/EFPExplosion.h"

#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPFireProcedures.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLRandom.h"

namespace
{

using fireincident::UniformPick;

struct ExplosionKind
{
    const char* mClassName;
    const char16_t* mTextId;
    const char* mMaterial;
    const char16_t* mMarker;
    const char* mScoreKey;
    // draw / 32767 below one half, and otherwise
    const char16_t* mLowSound;
    const char16_t* mHighSound;
};

constexpr ExplosionKind kGas = {"EFPGasExplosion",
                                u"ID_FREEPLAY_EVENT_EXPLOSION",
                                "gasexplosion",
                                u"GASEXPLOSION",
                                "ScoreGasExplosion",
                                u"mod:Audio/FX/destruction/explosion05.wav",
                                u"mod:Audio/FX/destruction/explosion06.wav"};
constexpr ExplosionKind kBomb = {"EFPBombExplosion",
                                 u"ID_FREEPLAY_EVENT_BOMB_EXPLOSION",
                                 "bombexplosion",
                                 u"BOMBEXPLOSION",
                                 "ScoreBombExplosion",
                                 u"mod:Audio/FX/destruction/explosion03.wav",
                                 u"mod:Audio/FX/destruction/explosion04.wav"};

const ExplosionKind& KindOf(bool bomb)
{
    return bomb ? kBomb : kGas;
}

// The MapType that makes Trigger announce a drill instead of drawing between the other two texts.
constexpr int32_t kDrillMap = 2;
// seconds a challenge may pass its abort rating before it is lost
constexpr float kBombLoseDelay = 2.0f;
constexpr int32_t kDefaultScore = 1;

} // namespace

EFPExplosion::EFPExplosion(bool bomb) : EFreeplayEvent(BLWString(KindOf(bomb).mClassName)), mBomb(bomb)
{
    // For the bomb this is only a start value: Trigger sets the text again once it knows the map
    // type and the draw.
    SetTextId(BLWString(KindOf(bomb).mTextId));
}

void EFPExplosion::Prepare()
{
    EFreeplayEvent::Prepare();
    // Emptied before the early returns, so a map without the material keeps no ids of an earlier
    // one and Trigger answers 0.
    mExplosionIds.clear();
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const ExplosionKind& kind = KindOf(mBomb);
    // a map without the material has no spots
    const EMaterial* material = scene->GetMaterial(kind.mMaterial);
    if (material == nullptr)
        return;
    // The bomb walks all generic objects, the gas only the map of plain objects; the type test in
    // the loop holds both to plain objects.
    const EScene::ActorMap* objects = mBomb ? &scene->GetGenericObjects() : scene->GetMapOfKind(kActorObject);
    if (objects == nullptr)
        return;
    for (const auto* node = objects->First(); node != nullptr; node = objects->Next(node))
    {
        EGenericObject* spot = EActor::AsGenericObject(node->mValue);
        // Exactly one fire object is required, which also makes the front() below valid.
        if (spot == nullptr || spot->GetType() != kActorObject || spot->mFireObjects.size() != 1)
            continue;
        const EFireObject* fire = EActor::AsFireObject(spot->mFireObjects.front());
        // Materials are compared by record pointer, not by name, so the record must come from the
        // same scene.
        if (fire == nullptr || fire->GetMaterialRecord() != material)
            continue;
        mExplosionIds.push_back(spot->GetId());
        const EPrototype* prototype = spot->GetPrototype();
        // Only a spot whose prototype bears the marker name is hidden; any other object of the
        // material is a spot too but stays visible.
        if (prototype != nullptr && prototype->GetName().EqualsNoCase(kind.mMarker))
            spot->MakeInvisible();
    }
}

bool EFPExplosion::LoadParameters(const BLXmlElement* element, bool reset)
{
    const bool base = EFreeplayEvent::LoadParameters(element, reset);
    if (!mBomb)
        return base;
    // no default: a file without the key keeps the earlier value
    const bool mapType = ReadIntParameter(element, "MapType", mMapType);
    return base && mapType;
}

int32_t EFPExplosion::GetScore()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetEventScore(KindOf(mBomb).mScoreKey) : kDefaultScore;
}

void EFPExplosion::CheckStatus()
{
    fireincident::CheckFireStatus(*this);
}

// Each usable spot has the same chance. With three of them the third replaces the choice with 1/3,
// and the second is left with 1/2 * 2/3 = 1/3. Null when no spot passes the tests.
EGenericObject* EFPExplosion::PickSpot() const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    UniformPick<EGenericObject> pick;
    for (int32_t id : mExplosionIds)
    {
        EGenericObject* spot = scene->GetGenericObject(id);
        // the bomb ignores the mission's areas
        if (spot != nullptr && !spot->IsBurning() && spot->GetBurnStage() != fireincident::kBurntDown &&
            IsPositionAllowed(spot->GetPosition(), !mBomb))
            pick.Offer(spot);
    }
    return pick.Get();
}

// The loops run on after the first hit, because the thawing must reach the surroundings of every
// fire object: Trigger later reignites the gas spot without thawing them again.
bool EFPExplosion::CanSpread(const EGenericObject& spot)
{
    bool spreads = false;
    for (EFireObject* fire : fireincident::FireObjectsOf(spot))
    {
        const std::vector<EFireObject*> around = fireincident::CollectNeighbourFires(*fire);
        // thawed even when nothing can catch fire
        fireincident::ThawFires(around);
        for (const EFireObject* other : around)
        {
            const EGenericObject* owner = other->GetOwner();
            // Fires that belong to persons or vehicles do not count as something the explosion can
            // spread to.
            if (owner == nullptr || owner->GetType() == kActorPerson || owner->GetType() == kActorVehicle)
                continue;
            // Counts only a fire object that carries no incident number, does not burn and has
            // fuel left.
            if (other->GetCulpritId() < 0 && !other->IsFireBurning() && other->GetFuel() > 0.0f)
                spreads = true;
        }
    }
    return spreads;
}

// Every test that can answer 0 comes before EnsureRunningNumber, so a failed attempt takes no
// number from the controller.
int32_t EFPExplosion::Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
{
    (void)object;
    (void)overLimit;
    if (mExplosionIds.empty())
        return 0;
    EGenericObject* spot = PickSpot();
    if (spot == nullptr)
        return 0;
    if (mBomb)
    {
        if (mMapType == kDrillMap)
        {
            SetTextId(BLWString(u"ID_FREEPLAY_EVENT_BOMB_EXPLOSION_MAP_DRILL"));
            SetSupervisorStart(BLWString(u"ID_SUPERV_EVENT_106"));
        }
        else if (BLRand() % 2 == 1)
        {
            SetTextId(BLWString(u"ID_FREEPLAY_EVENT_BOMB_EXPLOSION"));
            SetSupervisorStart(BLWString(u"ID_SUPERV_EVENT41"));
        }
        else
        {
            SetTextId(BLWString(u"ID_FREEPLAY_EVENT_SEWERAGE_EXPLOSION"));
            SetSupervisorStart(BLWString(u"ID_SUPERV_EVENT42"));
        }
    }
    else if (!CanSpread(*spot))
    {
        return 0;
    }
    // Needed before the reignition, which tags each fire object with this number; CheckFireStatus
    // finds the incident's fires by it.
    const int32_t number = fireincident::EnsureRunningNumber(*this);
    // the gas spot's surroundings were thawed by the spread test already
    for (EFireObject* fire : fireincident::FireObjectsOf(*spot))
        fireincident::ReigniteFireObject(*fire, number, mBomb);
    position = spot->GetPosition();
    const ExplosionKind& kind = KindOf(mBomb);
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3D(BLWString(BLRand01() < 0.5f ? kind.mLowSound : kind.mHighSound), position.x,
                            position.y, position.z, false);
    AssignRunningNumber();
    if (mBomb)
    {
        if (EFreeplay* freeplay = EFreeplay::GetController())
            freeplay->SetLoseDelay(kBombLoseDelay);
    }
    return 2;
}

bool EFPExplosion::SerializeTo(EArchive* archive)
{
    if (!EFreeplayEvent::SerializeTo(archive))
        return false;
    // SerializeFrom reads in this same order, and MapType stands in the bomb's record alone.
    fireincident::WriteIdList(archive, mExplosionIds, false);
    if (mBomb)
        archive->WriteInt(mMapType);
    return true;
}

bool EFPExplosion::SerializeFrom(EArchive* archive)
{
    return SerializeFromWithTail(archive,
                                 [&]
                                 {
                                     saverecord::Reader in(archive);
                                     // Everything is read into locals first, and the members
                                     // change only after the last check.
                                     std::vector<int32_t> ids;
                                     if (!fireincident::ReadIdList(in, ids, false))
                                         return false;
                                     int32_t mapType = mMapType;
                                     if (mBomb)
                                         in.Int(mapType);
                                     if (!in.Ok())
                                         return false;
                                     // The ids go behind those already held; an id that is in the
                                     // list twice is offered twice by PickSpot.
                                     mExplosionIds.insert(mExplosionIds.end(), ids.begin(), ids.end());
                                     mMapType = mapType;
                                     return true;
                                 });
}
