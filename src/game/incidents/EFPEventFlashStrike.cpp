/*
 * Stages a lightning strike that draws random points in the incident's area until one of them
 * hurts a person or lights something. Trigger drives this: DrawPoint supplies a point, StrikeAt
 * applies the damage there, and ShowLightning adds a flash and bolt that are purely visual.
 * StrikeAt leaves its result in the victim id, which CheckStatus later uses to choose between
 * following a struck person and following the fires. That id is also the one value this class adds
 * to the saved record, so a loaded incident continues on the same branch.
 */
#include "game/incidents/EFPEventFlashStrike.h"

#include "game/actions/EActionDeleteOwner.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPFireProcedures.h"
#include "game/incidents/EFPMedicalIncident.h"
#include "game/map/EWeather.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"
#include "render/RenderUtil.h"

namespace
{

// "DamageRadius" in the defaults pass: already world units
constexpr float kDefaultDamageRadius = 250.0f;
// Scale used when there is no render helper: a radius of 4 metres then becomes 200 world units.
constexpr float kUnitsPerMeter = 50.0f;
// plain objects, houses, persons, open houses
constexpr int32_t kStrikeMask = kActorObject | kActorHouse | kActorPerson | kActorOpenHouse;
// lightning: burns (the injury kind of fire)
constexpr int32_t kStrikeInjuryKind = 3;
// one strike in twenty flashes the sky
constexpr int32_t kFlashChancePercent = 5;
constexpr int32_t kFlashMilliseconds = 250;
constexpr float kBoltSeconds = 0.5f;
// push modes: abort everything queued, clear, append; append
constexpr int32_t kAbortAllAndAppend = 4;
constexpr int32_t kAppend = 0;
constexpr const char16_t* kBoltPrototype = u"mod:Prototypes/Objects/Particles/lightning01.k7p";
constexpr const char16_t* kStruckBoltPrototype = u"mod:Prototypes/Objects/Particles/lightning02.k7p";
constexpr int32_t kDefaultScore = 1;

// Height is ignored, so a person on a slope counts by ground distance alone. The result is squared
// and must be compared with a squared radius: offsets of 150 and 200 give 62500, exactly 250
// squared.
float GroundDistanceSquared(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

EFPEventFlashStrike::EFPEventFlashStrike() : EFreeplayEvent(BLWString(u"EFPEventFlashStrike"))
{
    SetTextId(BLWString(u"ID_FREEPLAY_EVENT_FLASHSTRIKE"));
}

void EFPEventFlashStrike::Prepare()
{
    EFreeplayEvent::Prepare();
    // -1 stands for no struck person and sends CheckStatus to the fire check.
    mVictimId = -1;
}

float EFPEventFlashStrike::GetFrequency()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    // Without a controller the factor is zero, and so is the frequency.
    return GetAverageFrequency() * (freeplay != nullptr ? freeplay->GetFlashFrequencyFactor() : 0.0f);
}

bool EFPEventFlashStrike::LoadParameters(const BLXmlElement* element, bool reset)
{
    // Each read is stored before the results are combined, so a missing key does not keep the
    // later ones from being read. If the radius is missing, the earlier value or the reset default
    // stays.
    const bool base = EFreeplayEvent::LoadParameters(element, reset);
    if (reset)
        mDamageRadius = kDefaultDamageRadius;
    float meters = 0.0f;
    const bool radius = ReadFloatParameter(element, "DamageRadius", meters);
    if (radius)
    {
        const RenderUtil* render = RenderUtil::GetInstance();
        mDamageRadius = render != nullptr ? render->MetersToWorldUnits(meters) : meters * kUnitsPerMeter;
    }
    const bool rounds = ReadIntParameter(element, "SearchDamageRounds", mSearchDamageRounds);
    return base && radius && rounds;
}

int32_t EFPEventFlashStrike::GetScore()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetEventScore("ScoreFlashStrike") : kDefaultScore;
}

kit::Vector EFPEventFlashStrike::DrawPoint() const
{
    const kit::Vector& low = GetAreaMin();
    const kit::Vector& high = GetAreaMax();
    // Each axis is scaled separately: with a low edge of 100, a high edge of 500 and a draw of
    // 0.25, x becomes 200.
    const float x = low.x + (high.x - low.x) * BLRand01();
    const float y = low.y + (high.y - low.y) * BLRand01();
    return kit::Vector(x, y, 0.0f, 1.0f);
}

// Injures persons and ignites fire objects within the radius, and returns true if at least one was
// hit. One strike can hit several actors; the last one hit in list order decides whether the
// victim id holds a person or -1.
bool EFPEventFlashStrike::StrikeAt(const kit::Vector& point)
{
    const float reach = mDamageRadius * mDamageRadius;
    // The search only supplies candidates. Each person and each fire object is measured again
    // below by its own position, since an object's fires need not stand where the object does.
    const std::vector<EActor*> near =
        fireincident::CollectNearPoint(point.x, point.y, 0.0f, mDamageRadius, kStrikeMask);
    bool struck = false;
    for (EActor* actor : near)
    {
        if (EPerson* person = EActor::AsPerson(actor))
        {
            if (GroundDistanceSquared(person->GetPosition(), point) > reach ||
                !IsPositionAllowed(person->GetPosition(), true))
                continue;
            // The number is requested only after a hit is certain, so a round that misses does not
            // ask for one.
            const int32_t number = fireincident::EnsureRunningNumber(*this);
            person->Injure(kStrikeInjuryKind, false, number);
            person->mCulpritId = number;
            mVictimId = person->GetId();
            struck = true;
            continue;
        }
        const EGenericObject* object = EActor::AsGenericObject(actor);
        if (object == nullptr)
            continue;
        bool lit = false;
        for (EFireObject* fire : fireincident::FireObjectsOf(*object))
        {
            if (!fire->IsActive() || fire->IsInHouse() ||
                GroundDistanceSquared(fire->GetPosition(), point) > reach)
                continue;
            const int32_t number = fireincident::EnsureRunningNumber(*this);
            fire->Ignite();
            fire->SetCulpritId(number);
            lit = true;
        }
        if (lit)
        {
            mVictimId = -1;
            struck = true;
        }
    }
    return struck;
}

void EFPEventFlashStrike::ShowLightning(const kit::Vector& point, bool struck) const
{
    EScene* scene = EScene::GetInstance();
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    if (scene == nullptr)
        return;
    WeatherFlash& flash = scene->GetFlash();
    // the draw is taken only while the sky is dark
    if (flash.IsFlashActive() || BLRand() % 100 >= kFlashChancePercent)
        return;
    flash.TriggerFlash(kFlashMilliseconds);
    EPrototype* prototype =
        prototypes != nullptr
            ? prototypes->GetPrototype(BLWString(struck ? kStruckBoltPrototype : kBoltPrototype))
            : nullptr;
    if (prototype == nullptr)
        return;
    EGenericObject* bolt = scene->CreateObjectFromPrototype(prototype, -1);
    if (bolt == nullptr)
        return;
    // Getting the same pointer back means the scene took the bolt; otherwise it still belongs to
    // this function and must be deleted here.
    if (scene->AddActor(bolt, false) != bolt)
    {
        delete bolt;
        return;
    }
    bolt->SetPlacement(EGenericObject::kPlacementFree);
    const float ground = scene->GetGrid().GetTerrainHeight(point.x, point.y);
    bolt->SetPosition(kit::Vector(point.x, point.y, ground, 1.0f));
    bolt->SetHeightOffset(ground);
    const EAction* head = bolt->GetCurrentAction();
    if (head != nullptr && !head->IsInterruptible())
        return;
    // the bolt removes itself after half a second
    bolt->PushAction<EActionWait>(kAbortAllAndAppend, kBoltSeconds);
    // This has to follow the wait, whose push mode clears the queue: in the reverse order the
    // deletion would be thrown away and the bolt would stay.
    bolt->PushAction<EActionDeleteOwner>(kAppend);
}

int32_t EFPEventFlashStrike::Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
{
    (void)object;
    // This point serves strikes that skip the search, as when over the limit: lightning may still
    // show there, but nothing is damaged and the result is 0.
    kit::Vector point = DrawPoint();
    bool struck = false;
    if (!overLimit)
    {
        // Stops at the first hit, so the point still holds the struck place for the lightning and
        // the reported position. With three rounds and a hit in the second, no third point is
        // drawn.
        for (int32_t round = 0; round < mSearchDamageRounds && !struck; ++round)
        {
            point = DrawPoint();
            struck = StrikeAt(point);
        }
    }
    ShowLightning(point, struck);
    if (!struck)
        return 0;
    position = kit::Vector(point.x, point.y, 0.0f, 1.0f);
    AssignRunningNumber();
    return 2;
}

void EFPEventFlashStrike::CheckStatus()
{
    if (!IsActive())
        return;
    if (mVictimId <= 0)
    {
        fireincident::CheckFireStatus(*this);
        return;
    }
    CheckVictimLeftLying(*this, mVictimId);
}

bool EFPEventFlashStrike::SerializeTo(EArchive* archive)
{
    if (!EFreeplayEvent::SerializeTo(archive))
        return false;
    archive->WriteInt(mVictimId);
    return true;
}

bool EFPEventFlashStrike::SerializeFrom(EArchive* archive)
{
    // The id is read into a local and stored only when the read succeeded, so a short record
    // leaves the member unchanged. The order must match SerializeTo: base record first, then the
    // id.
    return SerializeFromWithTail(archive,
                                 [&]
                                 {
                                     saverecord::Reader in(archive);
                                     int32_t victim = -1;
                                     in.Int(victim);
                                     if (!in.Ok())
                                         return false;
                                     mVictimId = victim;
                                     return true;
                                 });
}
