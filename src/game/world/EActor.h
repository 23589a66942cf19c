#pragma once
// EActor: the base of everything that stands in a map. It carries a name, a
// type bit (EActorTypes.h), the scene identifier, a world box, the grid cell
// range, the hidden and burning flags, the base records of map files and
// save games, and the base of network replication.
//
// Contracts:
// - The scene owns a registered actor and assigns its identifier; the actor
//   owns its texts but not its last-sent copy, which the scene makes and
//   deletes.
// - A subclass writes and reads the base record first and its own after it,
//   in map files and in save games alike.
// - Network deltas: mode 0 only reports (2 when something of the base
//   changed), mode 1 writes the full delta and brings the copy up to date;
//   any other mode writes the change flags without touching the copy. A
//   reader that meets a damaged delta marks the stream
//   (EArchive::MarkReadFailed) and stops; the message's reader then drops
//   the rest of the message.
// Main thread only.

#include "game/world/EActorTypes.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class BLFile;

// Map record versions of the actor base.
constexpr int32_t kActorMapVersion = 259;
constexpr int32_t kActorMapFirstWithBox = 257;
constexpr int32_t kActorMapFirstWithTypeBit = 258;  // older files store the bit's index
constexpr int32_t kActorMapFirstWithWideName = 259; // older files store narrow text
// The first save-game archive version that carries mExtra and the rounds
// waited.
constexpr int32_t kActorSaveFirstWithNetRounds = 260;

// Replication states.
enum ActorNetState : int32_t
{
    kNetNeverSent = 0,
    kNetOnDemandIdle = 1,
    kNetOnDemandQueued = 2,
    kNetFireIdle = 3,
    kNetFireQueuedChanged = 4,
    kNetFireQueued = 5,
    kNetAlwaysSent = 6,
};

class EActor : public ISerializable
{
public:
    explicit EActor(int32_t type);
    ~EActor() override = default;
    EActor(const EActor&) = delete;
    EActor& operator=(const EActor&) = delete;

    // The base save-game record in the archive's typed values.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // Called by the scene once the actor is registered.
    virtual void InitInstance() {}
    virtual float GetRadius() const;
    virtual float GetRadius2D() const;
    // The box centre, w 1.
    virtual kit::Vector GetCenter() const;
    // The base map record; false for a null file, a failed write or read, or
    // a version newer than this reader's.
    virtual bool WriteMapData(BLFile* file);
    virtual bool ReadMapData(BLFile* file);
    virtual void Hide() { mHidden = true; }
    virtual void Show() { mHidden = false; }
    // Where the other actor stands to act on this one: on the line towards
    // it, where the two circles touch. The last two arguments serve the
    // subclasses.
    virtual kit::Vector GetCommandTargetPosition(const EActor* other, int32_t mode,
                                                 const kit::Vector& hint) const;
    // The box in the colour 0xFF000000 + a * 65536 + b * 256 + c; an empty
    // box draws nothing.
    virtual void DrawBoundingBox(uint8_t a, uint8_t b, uint8_t c) const;
    virtual void SetBurning(bool burning) { mBurning = burning; }
    // A generic object sets its burning flag from its fire objects here.
    virtual void UpdateBurning() {}
    // Called on every actor once a save game was read whole.
    virtual void AfterLoad() {}
    virtual void ClearNameDirty() { mNameChanged = false; }
    virtual int32_t NetWriteDelta(EArchive* stream, int32_t mode);
    virtual void NetReadDelta(EArchive* stream);
    // A generic object smooths its replicated motion here.
    virtual void UpdateClientState() {}

    // Marks the name changed for the network.
    void SetName(const BLWString& name);
    const BLWString& GetName() const { return mName; }
    // The name in narrow text, kept in a cache.
    const BLString& GetNameA();
    // The name is neither empty nor "Unnamed" (any case).
    bool IsNamed() const;

    int32_t GetType() const { return mType; }
    int32_t GetId() const { return mId; }
    void SetId(int32_t id) { mId = id; }
    bool IsHidden() const { return mHidden; }
    virtual bool IsBurning() const { return mBurning; }
    bool IsNameChanged() const { return mNameChanged; }
    bool IsEntityRemoved() const { return mEntityRemoved; }
    void SetEntityRemoved(bool removed) { mEntityRemoved = removed; }
    // Marked for removal: the actor is taken away at the scene's next pass.
    bool IsPendingRemoval() const { return mPendingRemoval; }
    void SetPendingRemoval(bool pending) { mPendingRemoval = pending; }
    int32_t GetExtra() const { return mExtra; }
    void SetExtra(int32_t extra) { mExtra = extra; }

    void ResetBoundingBox();
    void ExtendBoundingBox(float x, float y, float z);
    void ExtendBoundingBox(const kit::Vector& point);
    void ExtendBoundingBox(const kit::Vector& min, const kit::Vector& max);
    const kit::Vector& GetBoxMin() const { return mBoxMin; }
    const kit::Vector& GetBoxMax() const { return mBoxMax; }
    bool IsBoxEmpty() const { return mBoxEmpty; }

    // 2-D distance between the centres less both 2-D radii; negative when
    // the circles overlap.
    float GetDistance(const EActor* other) const;
    float GetDistanceToPoint(float x, float y) const;
    float GetDistanceToPoint(const kit::Vector& point) const;

    // The actor itself when its type is exactly that bit, else null (also
    // for a null actor).
    static EObject* AsObject(EActor* actor);
    static EHouse* AsHouse(EActor* actor);
    static EVehicle* AsVehicle(EActor* actor);
    static EPerson* AsPerson(EActor* actor);
    static ELiquid* AsLiquid(EActor* actor);
    static EVirtualObject* AsVirtualObject(EActor* actor);
    static EFireObject* AsFireObject(EActor* actor);
    static EPath* AsPath(EActor* actor);
    static EForceField* AsForceField(EActor* actor);
    static EForceVolume* AsForceVolume(EActor* actor);
    static ETrigger* AsTrigger(EActor* actor);
    static EStreet* AsStreet(EActor* actor);
    static EOpenHouse* AsOpenHouse(EActor* actor);
    static ESpawnPoint* AsSpawnPoint(EActor* actor);
    static EDetailPolygon* AsDetailPolygon(EActor* actor);
    static EWaitingPoint* AsWaitingPoint(EActor* actor);
    static EAmbientPolygon* AsAmbientPolygon(EActor* actor);
    static EBridgeInstallPoint* AsBridgeInstallPoint(EActor* actor);
    static EStoppingPoint* AsStoppingPoint(EActor* actor);
    static EDecal* AsDecal(EActor* actor);
    static EStartEntryPoint* AsStartEntryPoint(EActor* actor);
    // Any of the five generic kinds.
    static EGenericObject* AsGenericObject(EActor* actor);

    // Replication. Queued states (2, 4, 5) are in the scene's network queue.
    void ClassifyNetState();
    bool IsNetIdle() const;
    void MarkActive();
    void MarkChanged();
    void MarkIdle();
    void MarkSent();
    int32_t GetNetState() const { return mNetState; }
    void SetNetState(int32_t state) { mNetState = state; }
    // Bit p of the interest mask: set when the box lies inside the
    // rectangle.
    void SetInterestBit(int32_t player, float minX, float minY, float maxX, float maxY);
    int32_t GetNetInterest() const { return mNetInterest; }
    int32_t GetNetRoundsWaited() const { return mNetRoundsWaited; }
    void SetNetRoundsWaited(int32_t rounds) { mNetRoundsWaited = rounds; }
    EActor* GetNetCopy() const { return mNetCopy; }
    void SetNetCopy(EActor* copy) { mNetCopy = copy; }
    bool IsNetCopy() const { return mIsNetCopy; }
    void SetIsNetCopy(bool copy) { mIsNetCopy = copy; }

    // The scene grid's bookkeeping.
    int32_t mCellMinX = -1;
    int32_t mCellMinY = -1;
    int32_t mCellMaxX = -1;
    int32_t mCellMaxY = -1;
    int32_t mQueryStamp = 0;

protected:
    // The fields the actor's own map record sets, so that a subclass whose
    // part of the record turns out damaged can put them back.
    struct MapRecordFields
    {
        BLWString name;
        int32_t type = 0;
        int32_t id = -1;
        kit::Vector boxMin;
        kit::Vector boxMax;
        bool boxEmpty = true;
    };
    MapRecordFields GetMapRecordFields() const { return {mName, mType, mId, mBoxMin, mBoxMax, mBoxEmpty}; }
    void RestoreMapRecordFields(const MapRecordFields& fields)
    {
        mName = fields.name;
        mType = fields.type;
        mId = fields.id;
        mBoxMin = fields.boxMin;
        mBoxMax = fields.boxMax;
        mBoxEmpty = fields.boxEmpty;
    }

    // saved
    BLWString mName;
    int32_t mType;
    int32_t mId = -1;
    kit::Vector mBoxMin{0.0f, 0.0f, 0.0f, 0.0f};
    kit::Vector mBoxMax{0.0f, 0.0f, 0.0f, 0.0f};
    bool mBoxEmpty = true;
    bool mHidden = false;
    bool mBurning = false;
    int32_t mExtra = 0;
    int32_t mNetRoundsWaited = 0;
    // derived (rebuilt on demand)
    BLString mNameA;
    // presentation (never saved)
    bool mNameChanged = false;
    bool mEntityRemoved = false;
    bool mPendingRemoval = false;
    EActor* mNetCopy = nullptr;
    bool mIsNetCopy = false;
    int32_t mNetState = kNetAlwaysSent;
    int32_t mNetInterest = 0;
};
