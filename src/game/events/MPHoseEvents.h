#pragma once
// Fire hose events: the server tells its clients about hoses laid and taken
// away; a client lays or removes the same hose under the same identifier.
//
// MPAddFirehoseEvent (56)    MPRemoveFirehoseEvent (57)
//   int32  person id           int32  hose id
//   int32  source id
//   int32  hose id

#include "game/events/MPEvent.h"

#include <cstdint>

class MPAddFirehoseEvent : public MPEvent
{
public:
    MPAddFirehoseEvent();
    MPAddFirehoseEvent(int32_t personId, int32_t sourceId, int32_t hoseId);
    const char* GetName() const override { return "MPAddFirehoseEvent"; }
    // EScene::AddFirehose with the person and the source the scene knows.
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mPersonId = -1;
    int32_t mSourceId = -1;
    int32_t mHoseId = -1;
};

class MPRemoveFirehoseEvent : public MPEvent
{
public:
    MPRemoveFirehoseEvent();
    explicit MPRemoveFirehoseEvent(int32_t hoseId);
    const char* GetName() const override { return "MPRemoveFirehoseEvent"; }
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mHoseId = -1;
};
