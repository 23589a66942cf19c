// The scene's fire hoses: laying and removing them with their network
// events, clearing them, and their part of the save game.

#include "game/controller/Game.h"
#include "game/events/MPHoseEvents.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EFirehose.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <memory>
#include <vector>

namespace
{

// The hose equipment a person holds while a hose is laid or taken away.
constexpr int32_t kHoseEquipment = 256;

QOR::Game* ServingGame()
{
    QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsServingGameType(game->GetGameType()) ? game : nullptr;
}

void RenewHoseEquipment(EPerson* person)
{
    if (person == nullptr)
        return;
    person->RemoveEquipment();
    person->SetEquipment(kHoseEquipment);
}

} // namespace

EFirehose* EScene::AddFirehose(EPerson* person, EGenericObject* source, int32_t id)
{
    if (id < 0)
        id = EFirehose::TakeNextId();
    if (mFireHoses.Find(id) != nullptr)
    {
        ConsolePrintf("?AddFirehose: a hose with ID %d exists already", id);
        return nullptr;
    }
    auto* hose = new EFirehose(id);
    hose->SetPerson(person);
    hose->SetSource(source);
    if (source != nullptr)
        source->mHoseMarker = 1;
    mFireHoses.Insert(id, hose);
    RenewHoseEquipment(person);
    if (QOR::Game* game = ServingGame())
    {
        game->QueueEventToClients(new MPAddFirehoseEvent(person != nullptr ? person->GetId() : -1,
                                                         source != nullptr ? source->GetId() : -1, id));
    }
    return hose;
}

void EScene::RemoveFirehose(int32_t id)
{
    EFirehose* hose = mFireHoses.FindValue(id);
    if (hose == nullptr)
        return;
    if (EGenericObject* source = hose->GetSource())
        source->mHoseMarker = 0;
    EPerson* person = hose->GetPerson();
    delete hose;
    // only flagged while the map is walked
    mFireHoses.Remove(id);
    RenewHoseEquipment(person);
    if (QOR::Game* game = ServingGame())
        game->QueueEventToClients(new MPRemoveFirehoseEvent(id));
}

void EScene::ClearFireHoses()
{
    for (FirehoseMap::Node* node = mFireHoses.First(); node != nullptr; node = mFireHoses.Next(node))
        delete node->mValue;
    mFireHoses.Clear();
}

bool EScene::SerializeFireHosesTo(EArchive* archive) const
{
    archive->WriteCount(static_cast<uint32_t>(mFireHoses.GetCount()));
    for (FirehoseMap::Node* node = mFireHoses.First(); node != nullptr; node = mFireHoses.Next(node))
    {
        archive->WriteInt(node->mKey);
        if (!node->mValue->SerializeTo(archive))
            return false;
    }
    return true;
}

bool EScene::SerializeFireHosesFrom(EArchive* archive)
{
    uint32_t count = 0;
    if (archive->ReadCount(&count) <= 0)
        return false;
    // A hose that is not kept forgets its ends first, so that deleting it
    // leaves the links of a kept hose of the same identifier alone.
    std::vector<std::unique_ptr<EFirehose>> read;
    auto discardAll = [&read]
    {
        for (std::unique_ptr<EFirehose>& hose : read)
        {
            if (hose == nullptr)
                continue;
            hose->SetPerson(nullptr);
            hose->SetSource(nullptr);
        }
        read.clear();
    };
    // Hoses are made one at a time, each only after its identifier arrived,
    // so a damaged count allocates nothing ahead of the bytes.
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t id = -1;
        if (archive->ReadInt(&id) <= 0)
        {
            discardAll();
            return false;
        }
        // a negative entry or a record that names another hose than its
        // entry is damaged too
        if (id >= 0)
            read.push_back(std::make_unique<EFirehose>(id));
        if (id < 0 || !read.back()->SerializeFrom(archive) || read.back()->GetId() != id)
        {
            ConsolePrintf("hose->SerializeFrom failed");
            discardAll();
            return false;
        }
    }
    for (std::unique_ptr<EFirehose>& hose : read)
    {
        const int32_t id = hose->GetId();
        EFirehose::RaiseIdCounter(id);
        if (mFireHoses.Find(id) == nullptr)
            mFireHoses.Insert(id, hose.release());
    }
    discardAll();
    return true;
}
