#pragma once
// Transfer events: a boat transporter (function type 13, "TFMB") or a low
// loader (function type 101, "TRL") starts or aborts taking a vehicle up or
// putting it down on the server; the clients repeat the step with their
// copies of both vehicles.
//
// MPStartTFMBUploadEvent (37), MPStartTFMBUnloadEvent (38),
// MPStartTRLUploadEvent (41), MPStartTRLUnloadEvent (42)
//   int32  truck id
//   int32  carried vehicle id
// MPAbortTFMBUploadEvent (39), MPAbortTFMBUnloadEvent (40),
// MPAbortTRLUploadEvent (43), MPAbortTRLUnloadEvent (44)
//   int32  truck id
//
// A truck that is missing or has the other function, and a start whose
// carried vehicle is missing, do nothing.

#include "game/events/MPEvent.h"

#include <cstdint>

class EVehicle;

class MPTransferStartEvent : public MPEvent
{
public:
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mTruckId = -1;
    int32_t mObjectId = -1;

protected:
    MPTransferStartEvent(int32_t wireId, int32_t functionType, bool load, int32_t truckId, int32_t objectId);

private:
    int32_t mFunctionType;
    bool mLoad;
};

class MPTransferAbortEvent : public MPEvent
{
public:
    void Execute() override;
    bool Write(EMemoryArchive* archive) override;
    bool Read(EMemoryArchive* archive) override;

    int32_t mTruckId = -1;

protected:
    MPTransferAbortEvent(int32_t wireId, int32_t functionType, bool load, int32_t truckId);

private:
    int32_t mFunctionType;
    bool mLoad;
};

class MPStartTFMBUploadEvent : public MPTransferStartEvent
{
public:
    explicit MPStartTFMBUploadEvent(int32_t truckId = -1, int32_t objectId = -1);
    const char* GetName() const override { return "MPStartTFMBUploadEvent"; }
};

class MPStartTFMBUnloadEvent : public MPTransferStartEvent
{
public:
    explicit MPStartTFMBUnloadEvent(int32_t truckId = -1, int32_t objectId = -1);
    const char* GetName() const override { return "MPStartTFMBUnloadEvent"; }
};

class MPAbortTFMBUploadEvent : public MPTransferAbortEvent
{
public:
    explicit MPAbortTFMBUploadEvent(int32_t truckId = -1);
    const char* GetName() const override { return "MPAbortTFMBUploadEvent"; }
};

class MPAbortTFMBUnloadEvent : public MPTransferAbortEvent
{
public:
    explicit MPAbortTFMBUnloadEvent(int32_t truckId = -1);
    const char* GetName() const override { return "MPAbortTFMBUnloadEvent"; }
};

class MPStartTRLUploadEvent : public MPTransferStartEvent
{
public:
    explicit MPStartTRLUploadEvent(int32_t truckId = -1, int32_t objectId = -1);
    const char* GetName() const override { return "MPStartTRLUploadEvent"; }
};

class MPStartTRLUnloadEvent : public MPTransferStartEvent
{
public:
    explicit MPStartTRLUnloadEvent(int32_t truckId = -1, int32_t objectId = -1);
    const char* GetName() const override { return "MPStartTRLUnloadEvent"; }
};

class MPAbortTRLUploadEvent : public MPTransferAbortEvent
{
public:
    explicit MPAbortTRLUploadEvent(int32_t truckId = -1);
    const char* GetName() const override { return "MPAbortTRLUploadEvent"; }
};

class MPAbortTRLUnloadEvent : public MPTransferAbortEvent
{
public:
    explicit MPAbortTRLUnloadEvent(int32_t truckId = -1);
    const char* GetName() const override { return "MPAbortTRLUnloadEvent"; }
};

// The transporters' hook (TransporterHooks::queueEvent): each start and
// abort of a serving machine becomes its truck class's event to the
// clients. Installed at start-up; the transporters queue only while
// serving.
void InstallTransporterEvents();
void RemoveTransporterEvents();
bool TransporterEventsInstalled();
