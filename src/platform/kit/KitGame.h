#pragma once
// The kit's game object: it creates entities by class name, position and
// model file, owns them, runs their think functions each frame and frees the
// removed ones at the next FreeRemovedEntities. Removal is two-step so that
// an entity removed while the frame still holds pointers to it stays valid
// memory (IsRemoved() true) until the frame's free step. A removal leaves a
// hole in the live list that the next look at the list closes, keeping the
// live entities in their order: a scene of thousands leaves without the list
// being searched and shifted once per entity.

#include "platform/kit/KitEntity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit
{

class Game
{
public:
    Game() = default;
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Creates an entity of a registered class at a position with a model
    // (none for a null or empty name) and parameter text, then runs its
    // InitFunction. Null for an unknown class or a model that cannot be
    // loaded.
    Entity* CreateEntity(const char* className, const Vector& position, const char* modelFile,
                         const char* parameters);
    // Runs DeInitFunction and takes the entity out of the live list; it is
    // deleted at the next FreeRemovedEntities. Null, unknown and already
    // removed entities are ignored.
    void RemoveEntity(Entity* entity);
    void FreeRemovedEntities();
    // Removes and frees every entity.
    void Clear();

    int32_t GetEntityCount() const
    {
        CloseHoles();
        return static_cast<int32_t>(mEntities.size());
    }
    Entity* GetEntity(int32_t index) const;
    bool IsLive(const Entity* entity) const;
    // The live entities that have an animation configuration.
    void GetAnimatedEntities(std::vector<Entity*>& out) const;

    // Hands the message to the target's MessageFunction at once (nothing
    // for a null target); the record and its size are the parameters.
    void SendMsg(Entity* target, int32_t id, const void* record, size_t size);

    // Every live entity's pre-think, then every live entity's think, each
    // where switched on. Entities removed during the pass are skipped.
    void RunThinkFunctions();

    void IncFrameCounter() { ++mFrameCounter; }
    int32_t GetFrameCounter() const { return mFrameCounter; }

    // The main render context's projection in pixels; false behind the
    // camera (x and y then untouched).
    bool Project2D(const Vector& world, float& x, float& y) const;

private:
    // Closes the holes that removals left, in order.
    void CloseHoles() const
    {
        if (mHoles > 0)
            CloseHolesNow();
    }
    void CloseHolesNow() const;

    // live entities in creation order; a removed one leaves a null slot
    // until CloseHoles
    mutable std::vector<std::unique_ptr<Entity>> mEntities;
    // RunThinkFunctions' snapshot, held so that a frame asks the heap for
    // nothing (a nested call makes its own)
    std::vector<Entity*> mThinkSnapshot;
    mutable size_t mHoles = 0;
    std::vector<std::unique_ptr<Entity>> mRemoved;
    int32_t mFrameCounter = 0;
};

Game& GetGame();

} // namespace kit
