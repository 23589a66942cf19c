/*
 * Starts two kinds of tree fire: a forest fire that begins at one marked tree and takes the forest
 * around it along, and a burning of several Christmas trees that stay hidden until they are lit.
 * Both collect tree ids by name in Prepare, pick from them in Trigger, light the fire objects
 * under the incident's running number and leave the end to CheckFireStatus. Trigger answers 0
 * before it takes a number or lights anything, so a failed attempt leaves the trees as they were.
 * Tree ids are saved, while the material pointers of the forest fire are looked up anew after
 * loading.
 */
#include "game/incidents/EFPForestFire.h"

#include "game/freeplay/EFreeplay.h"
#include "game/incidents/EFPFireProcedures.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/ObjectFlags.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFireObject.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLRandom.h"
#include "platform/system/SysLocalTime.h"

#include <algorithm>

namespace
{

using fireincident::UniformPick;

constexpr const char16_t* kForestFireTree = u"FORESTFIRE";
constexpr const char16_t* kChristmasTree = u"Christmastree";
// the forest materials, in the order the spread looks them up
constexpr const char* kForestMaterials[] = {"treeLarge", "treeSmall", "forest", "forest2"};
// "BurnRange" in the defaults pass
constexpr float kDefaultBurnRange = 10.0f;
constexpr int32_t kChristmasAchievement = 34;
constexpr int32_t kDecember = 12;
constexpr int32_t kDefaultScore = 1;

int32_t ScoreOf(const char* key)
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetEventScore(key) : kDefaultScore;
}

} // namespace

// ---- Forest fire ----

EFPForestFire::EFPForestFire() : EFreeplayEvent(BLWString(u"EFPForestFire"))
{
    SetTextId(BLWString(u"ID_FREEPLAY_EVENT_FORESTFIRE"));
}

// The pointers belong to the current scene and are not in the save record, so both Prepare and
// SerializeFrom call this.
void EFPForestFire::CollectForestMaterials()
{
    mForestMaterials.clear();
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (const char* name : kForestMaterials)
    {
        // A map need not have all four materials; missing ones are left out, so the list holds no
        // null that a fire object without a material could match.
        if (EMaterial* material = scene->GetMaterial(name))
            mForestMaterials.push_back(material);
    }
}

void EFPForestFire::Prepare()
{
    EFreeplayEvent::Prepare();
    mTreeIds.clear();
    if (const EScene* scene = EScene::GetInstance())
    {
        const EScene::ActorMap& objects = scene->GetGenericObjects();
        for (const auto* node = objects.First(); node != nullptr; node = objects.Next(node))
        {
            const EActor* actor = node->mValue;
            // The object's own name marks the tree here, not its prototype or its material.
            if (actor->GetType() == kActorObject && actor->GetName().EqualsNoCase(kForestFireTree))
                mTreeIds.push_back(actor->GetId());
        }
    }
    CollectForestMaterials();
}

bool EFPForestFire::LoadParameters(const BLXmlElement* element, bool reset)
{
    const bool base = EFreeplayEvent::LoadParameters(element, reset);
    // The default is set before the key is read, so a value in the file wins; without a reset a
    // missing key leaves the earlier range.
    if (reset)
        mBurnRange = kDefaultBurnRange;
    const bool range = ReadFloatParameter(element, "BurnRange", mBurnRange);
    return base && range;
}

int32_t EFPForestFire::GetScore()
{
    return ScoreOf("ScoreForestFire");
}

void EFPForestFire::CheckStatus()
{
    fireincident::CheckFireStatus(*this);
}

int32_t EFPForestFire::Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
{
    (void)object;
    (void)overLimit;
    const EScene* scene = EScene::GetInstance();
    if (mTreeIds.empty() || scene == nullptr)
        return 0;
    // Trees that burn, have burnt down or stand outside the allowed positions are not offered; the
    // others have equal chances.
    UniformPick<EGenericObject> pick;
    for (int32_t id : mTreeIds)
    {
        EGenericObject* tree = scene->GetGenericObject(id);
        if (tree != nullptr && !tree->IsBurning() && tree->GetBurnStage() != fireincident::kBurntDown &&
            IsPositionAllowed(tree->GetPosition(), false))
            pick.Offer(tree);
    }
    EGenericObject* tree = pick.Get();
    if (tree == nullptr)
        return 0;
    const int32_t number = fireincident::EnsureRunningNumber(*this);
    // The tree gets the full reset, with its neighbours thawed, so an earlier fire in it does not
    // matter.
    for (EFireObject* fire : fireincident::FireObjectsOf(*tree))
        fireincident::ReigniteFireObject(*fire, number);
    position = tree->GetPosition();
    // the forest around catches at once, whatever state it is in
    const std::vector<EActor*> near =
        fireincident::CollectNearPoint(position.x, position.y, position.z, mBurnRange, kActorObject);
    for (EActor* actor : near)
    {
        const EGenericObject* neighbour = EActor::AsGenericObject(actor);
        if (neighbour == nullptr)
            continue;
        // Neighbours are only activated and lit: unlike the tree they keep the fuel and
        // temperature they have.
        for (EFireObject* fire : fireincident::FireObjectsOf(*neighbour))
        {
            // Compares record pointers, so only the forest materials of this scene catch fire at
            // once; houses or other objects within the range have to be reached by the fire
            // itself.
            if (std::find(mForestMaterials.begin(), mForestMaterials.end(), fire->GetMaterialRecord()) ==
                mForestMaterials.end())
                continue;
            fire->Activate();
            fire->Ignite();
            // The tag makes these fires part of the incident, so it does not end while one of them
            // still burns.
            fire->SetCulpritId(number);
        }
    }
    AssignRunningNumber();
    return 2;
}

bool EFPForestFire::SerializeTo(EArchive* archive)
{
    if (!EFreeplayEvent::SerializeTo(archive))
        return false;
    archive->WriteFloat(mBurnRange);
    // The count is unsigned here, and SerializeFrom must read it with the same flag.
    fireincident::WriteIdList(archive, mTreeIds, true);
    return true;
}

bool EFPForestFire::SerializeFrom(EArchive* archive)
{
    return SerializeFromWithTail(archive,
                                 [&]
                                 {
                                     saverecord::Reader in(archive);
                                     float range = mBurnRange;
                                     in.Float(range);
                                     std::vector<int32_t> trees;
                                     // Also covers the range read just before, as ReadIdList
                                     // answers false on a reader that has failed.
                                     if (!fireincident::ReadIdList(in, trees, true))
                                         return false;
                                     mBurnRange = range;
                                     // Replaces the ids that Prepare found, unlike the Christmas
                                     // trees below, whose loaded ids are appended.
                                     mTreeIds = std::move(trees);
                                     CollectForestMaterials();
                                     return true;
                                 });
}

// ---- Christmas trees ----

EFPChristmastreeBurn::EFPChristmastreeBurn() : EFreeplayEvent(BLWString(u"EFPChristmastreeBurn"))
{
    SetTextId(BLWString(u"ID_FREEPLAY_EVENT_CHRISTMASTREEBURN"));
    // the base's defaults pass empties it unless the file names one
    SetSupervisorStart(BLWString(u"ID_SUPERV_EVENT_112"));
}

// True from 1 to 23 and from 27 to 31 December: day 23 passes, 24 to 26 do not, 27 passes again.
bool EFPChristmastreeBurn::IsInSeason(int32_t month, int32_t day)
{
    return month == kDecember && (day < 24 || day > 26);
}

void EFPChristmastreeBurn::Prepare()
{
    EFreeplayEvent::Prepare();
    mTreeIds.clear();
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* objects = scene != nullptr ? scene->GetMapOfKind(kActorObject) : nullptr;
    if (objects == nullptr)
        return;
    for (const auto* node = objects->First(); node != nullptr; node = objects->Next(node))
    {
        EGenericObject* tree = EActor::AsGenericObject(node->mValue);
        if (tree == nullptr || !tree->GetName().EqualsNoCase(kChristmasTree))
            continue;
        // Both the flag and Hide are applied, and Trigger takes both back for the trees it lights;
        // the others remain hidden.
        tree->SetFlags(kObjectFlagInvisible);
        tree->Hide();
        mTreeIds.push_back(tree->GetId());
    }
}

bool EFPChristmastreeBurn::LoadParameters(const BLXmlElement* element, bool reset)
{
    const bool base = EFreeplayEvent::LoadParameters(element, reset);
    // no defaults: a file without them keeps the earlier values
    const bool least = ReadIntParameter(element, "MinBurnTrees", mMinBurnTrees);
    const bool most = ReadIntParameter(element, "MaxBurnTrees", mMaxBurnTrees);
    const bool date = ReadBoolParameter(element, "IgnoreDate", mIgnoreDate);
    return base && least && most && date;
}

int32_t EFPChristmastreeBurn::GetScore()
{
    return ScoreOf("ScoreChristmasTreeBurn");
}

void EFPChristmastreeBurn::CheckStatus()
{
    // CheckFireStatus answers true for any end, so the achievement comes whether the trees were
    // saved or lost, and only on the call that finishes the incident.
    if (fireincident::CheckFireStatus(*this))
        EFreeplay::UnlockAchievement(kChristmasAchievement);
}

// Tests the date, the trees and the drawn number in turn before anything is shown or lit. Unlike
// the forest fire it does not ask whether a position is allowed, and it hands back the first
// chosen tree as the object.
int32_t EFPChristmastreeBurn::Trigger(kit::Vector& position, EGenericObject*& object, bool overLimit)
{
    (void)overLimit;
    if (!mIgnoreDate)
    {
        const sys::LocalTime now = sys::GetLocalTime();
        if (!IsInSeason(now.month, now.day))
            return 0;
    }
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return 0;
    std::vector<EGenericObject*> trees;
    for (int32_t id : mTreeIds)
    {
        EGenericObject* tree = scene->GetGenericObject(id);
        if (tree != nullptr && !tree->IsBurning() && tree->GetBurnStage() != fireincident::kBurntDown)
            trees.push_back(tree);
    }
    // a range that cannot be drawn from, or nothing to light, starts
    // nothing rather than divide by zero
    const int32_t span = mMaxBurnTrees - mMinBurnTrees + 1;
    if (span < 1)
        return 0;
    const int32_t count = mMinBurnTrees + BLRand() % span;
    // Too few usable trees start nothing at all rather than a smaller fire. The test also keeps
    // the list below from running empty during the draws and makes sure that chosen has a front.
    if (count < 1 || static_cast<int32_t>(trees.size()) < count)
        return 0;
    std::vector<EGenericObject*> chosen;
    for (int32_t i = 0; i < count; ++i)
    {
        const size_t index = static_cast<size_t>(BLRand()) % trees.size();
        chosen.push_back(trees[index]);
        // Removing the tree keeps it from being chosen twice; the next draw is taken modulo the
        // shorter list.
        trees.erase(trees.begin() + static_cast<std::ptrdiff_t>(index));
    }
    const int32_t number = fireincident::EnsureRunningNumber(*this);
    for (EGenericObject* tree : chosen)
    {
        // Shown before it is lit, as Prepare had hidden it.
        tree->ClearFlags(kObjectFlagInvisible);
        tree->Show();
        for (EFireObject* fire : fireincident::FireObjectsOf(*tree))
            fireincident::ReigniteFireObject(*fire, number);
    }
    position = chosen.front()->GetPosition();
    object = chosen.front();
    AssignRunningNumber();
    return 2;
}

bool EFPChristmastreeBurn::SerializeTo(EArchive* archive)
{
    if (!EFreeplayEvent::SerializeTo(archive))
        return false;
    // The order is ids, date switch, least, most; the count is signed, unlike that of the forest
    // fire.
    fireincident::WriteIdList(archive, mTreeIds, false);
    archive->WriteBool(mIgnoreDate);
    archive->WriteInt(mMinBurnTrees);
    archive->WriteInt(mMaxBurnTrees);
    return true;
}

bool EFPChristmastreeBurn::SerializeFrom(EArchive* archive)
{
    return SerializeFromWithTail(archive,
                                 [&]
                                 {
                                     saverecord::Reader in(archive);
                                     std::vector<int32_t> trees;
                                     if (!fireincident::ReadIdList(in, trees, false))
                                         return false;
                                     // Locals start from the present values and are handed over
                                     // only once the whole tail was read, so a short record
                                     // changes none of the members.
                                     bool ignoreDate = mIgnoreDate;
                                     int32_t least = mMinBurnTrees;
                                     int32_t most = mMaxBurnTrees;
                                     in.Bool(ignoreDate);
                                     in.Int(least);
                                     in.Int(most);
                                     if (!in.Ok())
                                         return false;
                                     // appended: the list of the map's own
                                     // Prepare stays in front
                                     mTreeIds.insert(mTreeIds.end(), trees.begin(), trees.end());
                                     mIgnoreDate = ignoreDate;
                                     mMinBurnTrees = least;
                                     mMaxBurnTrees = most;
                                     return true;
                                 });
}
