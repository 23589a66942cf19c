/*
 * Holds the steps the fire incidents have in common: finding fire objects, lighting them for an
 * incident and judging the outcome. The running number links these steps: ReigniteFireObject
 * writes it into a fire object as culprit id, and TallyFires and CheckFireStatus find the fires
 * again by it. Results of grid queries are handed out as copies, since the grid reuses its array.
 */
#include "game/incidents/EFPFireProcedures.h"

#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EFreeplayEvent.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/world/EFireObject.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"

namespace fireincident
{

bool IsBurnable(const EGenericObject& object)
{
    return !object.mFireObjects.empty() && !object.IsBurning() && object.GetBurnStage() != kBurntDown;
}

EFireObject* PickFireObject(const EGenericObject& object)
{
    // Without this test the modulo below would divide by zero.
    if (object.mFireObjects.empty())
        return nullptr;
    const size_t slot = static_cast<size_t>(BLRand()) % object.mFireObjects.size();
    EFireObject* fire = EActor::AsFireObject(object.mFireObjects[slot]);
    if (fire == nullptr || !fire->IsActive() || fire->IsInHouse())
        return nullptr;
    return fire;
}

// May still return a negative number when there is no controller; TallyFires then finds nothing.
int32_t EnsureRunningNumber(EFreeplayEvent& incident)
{
    if (incident.GetRunningNumber() < 0)
    {
        if (EFreeplay* freeplay = EFreeplay::GetController())
            incident.SetRunningNumber(freeplay->TakeRunningNumber());
    }
    return incident.GetRunningNumber();
}

std::vector<EFireObject*> CollectNeighbourFires(EFireObject& fire)
{
    std::vector<EFireObject*> out;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return out;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(&fire, fire.GetOuterRadius(), kFireObjectMask))
        return out;
    // the grid's array is shared: what the caller does next may query again
    for (EActor* actor : grid.GetResults())
    {
        if (EFireObject* other = EActor::AsFireObject(actor))
            out.push_back(other);
    }
    return out;
}

void ThawFires(const std::vector<EFireObject*>& fires)
{
    for (EFireObject* fire : fires)
    {
        if (fire->GetTemperature() < 0.0f)
            fire->SetTemperature(0.0f);
    }
}

void ReigniteFireObject(EFireObject& fire, int32_t number, bool thawNeighbours)
{
    // an extinguished neighbour keeps a deep negative temperature that
    // would swallow the new fire's heat at once
    if (thawNeighbours)
        ThawFires(CollectNeighbourFires(fire));
    // The old effects are stopped before the marks are reset, and Activate and Ignite come last so
    // that they meet a fire object with full fuel and no leftover temperature.
    fire.StopSmallFireEffects();
    fire.StopLargeFireEffects();
    fire.SetTemperature(0.0f);
    fire.SetHeatInput(0.0f);
    fire.SetFuel(1.0f);
    fire.SetExploded(false);
    fire.SetFireBurning(false);
    fire.SetEffectsReleased(false);
    fire.Activate();
    fire.Ignite();
    // From here on the fire counts for this incident, even if it carried another number before.
    fire.SetCulpritId(number);
}

std::vector<EFireObject*> FireObjectsOf(const EGenericObject& object)
{
    std::vector<EFireObject*> out;
    for (EActor* actor : object.mFireObjects)
    {
        if (EFireObject* fire = EActor::AsFireObject(actor))
            out.push_back(fire);
    }
    return out;
}

FireTally TallyFires(int32_t number)
{
    FireTally tally;
    const EScene* scene = EScene::GetInstance();
    // A negative number means no incident; without this test every untagged fire object would
    // match it.
    if (scene == nullptr || number < 0)
        return tally;
    const EScene::ActorMap& objects = scene->GetGenericObjects();
    for (const EScene::ActorMap::Node* node = objects.First(); node != nullptr; node = objects.Next(node))
    {
        const EGenericObject* object = EActor::AsGenericObject(node->mValue);
        if (object == nullptr)
            continue;
        for (EActor* actor : object->mFireObjects)
        {
            const EFireObject* fire = EActor::AsFireObject(actor);
            if (fire == nullptr || fire->GetCulpritId() != number)
                continue;
            ++tally.mTotal;
            if (fire->IsFireBurning())
                ++tally.mBurning;
            else if (fire->GetFuel() > 0.0f && fire->GetFuel() < 1.0f)
                ++tally.mPartlyBurnt;
        }
    }
    return tally;
}

// Meant to be called again and again: it answers false while something burns and true just once
// per end, when it calls Finish.
bool CheckFireStatus(EFreeplayEvent& incident)
{
    if (!incident.IsActive())
        return false;
    const EFreeplay* freeplay = EFreeplay::GetController();
    const int32_t number = incident.GetRunningNumber();
    if (freeplay != nullptr && freeplay->GetBurningCount(number) > 0)
        return false;
    bool saved = freeplay == nullptr || freeplay->IsEventFireSaved(number);
    // Only a "saved" needs the second look; a "not saved" from the controller stands.
    if (saved)
    {
        // The controller counts the fires of the scene's fire list, which a
        // fire object leaves soon after it burnt out: once all of them
        // burnt out and left, the controller has no entry for the number
        // and answers "saved". The fire objects themselves stay with their
        // owners, so the verdict is taken again over them, by the same rule.
        const FireTally tally = TallyFires(number);
        if (tally.mBurning > 0)
            return false;
        // Two tagged fires with fuel 0 and 0.4 give a total of 2 and one partly burnt, so the
        // incident is solved; with fuel 0 in both it is lost. No tagged fire at all leaves the
        // controller's answer as it is.
        saved = tally.mTotal == 0 || tally.mPartlyBurnt > 0;
    }
    incident.Finish(saved, true);
    return true;
}

std::vector<EActor*> CollectNearPoint(float x, float y, float z, float radius, int32_t typeMask)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return {};
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearPoint(x, y, z, radius, typeMask))
        return {};
    return grid.GetResults();
}

void WriteIdList(EArchive* archive, const std::vector<int32_t>& ids, bool unsignedCount)
{
    if (unsignedCount)
        archive->WriteCount(static_cast<uint32_t>(ids.size()));
    else
        archive->WriteInt(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        archive->WriteInt(id);
}

bool ReadIdList(saverecord::Reader& in, std::vector<int32_t>& ids, bool unsignedCount)
{
    int64_t count = 0;
    if (unsignedCount)
    {
        uint32_t n = 0;
        // The 4 is the size of one id in bytes, by which the reader can hold the count against
        // what is left.
        in.CountOf(n, 4);
        count = n;
    }
    else
    {
        int32_t n = 0;
        in.IntCountOf(n, 4);
        count = n;
    }
    // Must come before the vector is made, as a bad count would otherwise set its size.
    if (!in.Ok())
        return false;
    // Filled apart from ids, so that a record that breaks off halfway leaves the caller's list
    // untouched.
    std::vector<int32_t> read(static_cast<size_t>(count), -1);
    for (int32_t& id : read)
        in.Int(id);
    if (!in.Ok())
        return false;
    ids.insert(ids.end(), read.begin(), read.end());
    return true;
}

} // namespace fireincident
