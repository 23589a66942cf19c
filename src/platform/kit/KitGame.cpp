/*
 * Entities are held in one list from creation until removal moves them to a second list, where
 * they stay allocated until the free step. Each live entity carries its own slot number, so a
 * removal needs no search, and a count of null slots tells when the list must be packed. Entity
 * callbacks can create or remove entities while these methods run, which is why thinking works on
 * a snapshot and clearing looks at the list afresh each round.
 */
#include "platform/kit/KitGame.h"

#include "platform/kit/KitCamera.h"

namespace kit
{

Game::~Game()
{
    Clear();
}

Entity* Game::CreateEntity(const char* className, const Vector& position, const char* modelFile,
                           const char* parameters)
{
    std::unique_ptr<Entity> e = EntityClassRegistry::Create(className);
    if (!e)
        return nullptr;
    // A refusal here destroys the entity before it was listed, so neither InitFunction nor
    // DeInitFunction is called for it.
    if (modelFile != nullptr && *modelFile != '\0' && !e->SetModelFile(modelFile))
        return nullptr;
    e->mParameters = parameters ? parameters : "";
    // the parameter text sets the class's variables it names (others are
    // left to the class)
    for (const auto& [name, value] : ParseEntityParameters(e->mParameters))
        e->SetVariable(name, value);
    e->SetPosition(position);
    Entity* raw = e.get();
    // The slot is set and the entity listed before InitFunction runs, so that InitFunction can
    // already look up or remove its own entity.
    raw->mGameSlot = mEntities.size();
    mEntities.push_back(std::move(e));
    raw->InitFunction();
    return raw;
}

void Game::RemoveEntity(Entity* entity)
{
    if (entity == nullptr || entity->mRemoved)
        return;
    if (entity->mGameSlot >= mEntities.size() || mEntities[entity->mGameSlot].get() != entity)
        return;
    entity->mRemoved = true;
    entity->DeInitFunction();
    // DeInitFunction may have removed other entities (and closed the holes):
    // its slot is read again.
    const size_t slot = entity->mGameSlot;
    mRemoved.push_back(std::move(mEntities[slot]));
    if (slot + 1 == mEntities.size())
    {
        mEntities.pop_back();
        // Nulls now at the end go too, each taken off the count: A, null, B loses B and becomes
        // just A, with mHoles back from 1 to 0.
        while (!mEntities.empty() && mEntities.back() == nullptr)
        {
            mEntities.pop_back();
            --mHoles;
        }
    }
    else
    {
        ++mHoles;
    }
}

void Game::CloseHolesNow() const
{
    size_t kept = 0;
    for (size_t i = 0; i < mEntities.size(); ++i)
    {
        if (mEntities[i] == nullptr)
            continue;
        if (kept != i)
            mEntities[kept] = std::move(mEntities[i]);
        mEntities[kept]->mGameSlot = kept;
        ++kept;
    }
    mEntities.resize(kept);
    mHoles = 0;
}

void Game::FreeRemovedEntities()
{
    mRemoved.clear();
}

void Game::Clear()
{
    for (;;)
    {
        CloseHoles();
        if (mEntities.empty())
            break;
        RemoveEntity(mEntities.back().get());
    }
    FreeRemovedEntities();
    mFrameCounter = 0;
}

Entity* Game::GetEntity(int32_t index) const
{
    if (index < 0 || index >= GetEntityCount())
        return nullptr;
    return mEntities[static_cast<size_t>(index)].get();
}

bool Game::IsLive(const Entity* entity) const
{
    if (entity == nullptr)
        return false;
    // Only addresses are compared, so the pointer may belong to an entity already freed.
    for (const auto& e : mEntities)
    {
        if (e.get() == entity)
            return true;
    }
    return false;
}

void Game::GetAnimatedEntities(std::vector<Entity*>& out) const
{
    out.clear();
    CloseHoles();
    for (const auto& e : mEntities)
    {
        if (e->GetAnimConfig())
            out.push_back(e.get());
    }
}

void Game::RunThinkFunctions()
{
    // A snapshot: think functions may create or remove entities.
    CloseHoles();
    std::vector<Entity*> snapshot;
    // Taking the held buffer leaves the member empty, so a nested call fills a vector of its own
    // instead of changing this one.
    snapshot.swap(mThinkSnapshot);
    snapshot.clear();
    for (const auto& e : mEntities)
        snapshot.push_back(e.get());
    for (Entity* e : snapshot)
    {
        if (!e->IsRemoved() && e->GetPreThinkFunctionStatus())
            e->PreThinkFunction();
    }
    for (Entity* e : snapshot)
    {
        if (!e->IsRemoved() && e->GetThinkFunctionStatus())
            e->ThinkFunction();
    }
    snapshot.swap(mThinkSnapshot);
}

bool Game::Project2D(const Vector& world, float& x, float& y) const
{
    return GetMainRenderContext().Project2D(world, x, y);
}

Game& GetGame()
{
    static Game game;
    return game;
}

void Game::SendMsg(Entity* target, int32_t id, const void* record, size_t size)
{
    // The size travels inside the pointer argument; the receiver must cast it back and never
    // dereference it.
    if (target != nullptr)
        target->MessageFunction(id, record, reinterpret_cast<const void*>(size));
}

} // namespace kit
