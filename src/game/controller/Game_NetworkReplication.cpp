// The host's object replication: which actors of the scene's network queue
// go into a tick's object data, in what order, within the send budget.

#include "game/controller/GameNetwork.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "ge_baselib/EMemoryArchive.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace QOR
{

int32_t ReplicateObjects(EScene& scene, EMemoryArchive* records, int32_t budget)
{
    if (records == nullptr)
        return 0;
    // the sent actors leave the queue while it is walked: a snapshot first
    const ESceneActorTable& queue = scene.GetNetworkQueue();
    std::vector<EActor*> urgent;
    std::vector<EActor*> waiting;
    for (int32_t i = 0; i < queue.GetCount(); ++i)
    {
        EActor* actor = queue.GetAt(i);
        // a delta is the difference to the last-sent copy: none, nothing to
        // send
        if (actor == nullptr || actor->GetNetCopy() == nullptr)
            continue;
        EMemoryArchive probe;
        const int32_t answer = actor->NetWriteDelta(&probe, 0);
        if (answer == 2)
            urgent.push_back(actor);
        else if (answer == 1)
            waiting.push_back(actor);
    }
    // the longest waiting first; among equals, those most players look at
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const EActor* a, const EActor* b)
                     {
                         if (a->GetNetRoundsWaited() != b->GetNetRoundsWaited())
                             return a->GetNetRoundsWaited() > b->GetNetRoundsWaited();
                         return std::popcount(static_cast<uint32_t>(a->GetNetInterest())) >
                                std::popcount(static_cast<uint32_t>(b->GetNetInterest()));
                     });

    int32_t written = 0;
    int64_t left = budget;
    const auto write = [&](EActor* actor)
    {
        EMemoryArchive delta;
        if (actor->NetWriteDelta(&delta, 1) == 0)
            return;
        // the id, then the delta's bits without a length; the id's 32 bits
        // are not charged
        records->WriteInt(actor->GetId());
        records->AppendArchive(&delta);
        actor->MarkSent();
        actor->SetNetRoundsWaited(0);
        left -= delta.GetSize();
        ++written;
    };
    for (EActor* actor : urgent)
        write(actor);
    for (EActor* actor : waiting)
    {
        if (left > 0)
            write(actor);
        else
            actor->SetNetRoundsWaited(actor->GetNetRoundsWaited() + 1);
    }
    return written;
}

} // namespace QOR
