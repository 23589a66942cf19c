#pragma once
// Selection events: a serving host tells its clients about the selection
// changes that commands and actions make, before it makes them itself.
//
// MPRemoveFromSelectionEvent (94)
//   int32  object identifier
// MPAddToSelectionHintEvent (95)
//   int32  object identifier
//   int32  hint object identifier (-1: none)

#include "game/events/MPEvent.h"

#include <cstdint>

class MPRemoveFromSelectionEvent : public MPEvent
{
public:
    MPRemoveFromSelectionEvent();
    explicit MPRemoveFromSelectionEvent(int32_t objectId);
    const char* GetName() const override { return "MPRemoveFromSelectionEvent"; }
    // The object leaves the local selection; an unknown object is ignored.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
};

class MPAddToSelectionHintEvent : public MPEvent
{
public:
    MPAddToSelectionHintEvent();
    MPAddToSelectionHintEvent(int32_t objectId, int32_t hintId);
    const char* GetName() const override { return "MPAddToSelectionHintEvent"; }
    // The controller's SelectWithHint with both objects; nothing when the
    // object is unknown or a hint that was given is gone.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mObjectId = -1;
    int32_t mHintId = -1;
};
