#pragma once
// The command events of a client: its selection as it changed, and one
// player command for one selected unit. The server applies the selection to
// the sender's slot and runs the command for the sender's selection.
// Payloads: int32 count n, n int32 identifiers; the command's name (narrow
// text), int32 target identifier (-1 none), the clicked position (3
// floats, relative to the target's centre when there is a target), int32
// child id.

#include "game/events/MPEvent.h"
#include "game/events/MPEventIds.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <vector>

class EGenericObject;

class MPSelectionChangedEvent : public MPClientEvent
{
public:
    MPSelectionChangedEvent() : MPClientEvent(kMPSelectionChangedEvent) {}
    explicit MPSelectionChangedEvent(std::vector<int32_t> objects)
        : MPClientEvent(kMPSelectionChangedEvent), mObjects(std::move(objects))
    {
    }
    const char* GetName() const override { return "MPSelectionChangedEvent"; }
    // The sender's selection becomes the objects still in the scene, in
    // order.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    // A count beyond what the stream still holds is refused.
    bool Read(EMemoryArchive* archive) override;
    const std::vector<int32_t>& GetObjects() const { return mObjects; }

private:
    std::vector<int32_t> mObjects;
};

class MPCommandEvent : public MPClientEvent
{
public:
    MPCommandEvent() : MPClientEvent(kMPCommandEvent) {}
    // The position is stored relative to the target's centre when there is
    // a target, else as it is.
    MPCommandEvent(const BLString& command, EGenericObject* target, const kit::Vector& position,
                   int32_t childId);
    const char* GetName() const override { return "MPCommandEvent"; }
    // On the server: an unknown command or a target that is gone drops the
    // event; otherwise the command runs for the sender's selection at the
    // position rebuilt from the target's current centre.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    const BLString& GetCommand() const { return mCommand; }
    int32_t GetTargetId() const { return mTargetId; }
    const kit::Vector& GetPosition() const { return mPosition; }
    int32_t GetChildId() const { return mChildId; }

private:
    BLString mCommand;
    int32_t mTargetId = -1;
    kit::Vector mPosition;
    int32_t mChildId = 0;
};
