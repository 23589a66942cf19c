// The generic object's save-game record, written after the actor's and read
// back by the scene's save-game reader and by its network shadow copy.
//
// Reading takes the whole record into a SaveRecord first, every count
// checked against what the archive can still hold, and looks up what it
// names; only a record that is whole changes the object. The action list
// reads its own record in place and is taken back when the rest fails.

#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/EPath.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/ChildModelStateRecord.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/PrototypeLookup.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EFireObject.h"
#include "game/world/EForceField.h"
#include "game/world/EPrototypeFireChild.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/WorldBounds.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLError.h"
#include "platform/kit/KitMemory.h"
#include "platform/kit/KitMeshBuffer.h"
#include "render/ParticleManager.h"
#include "render/VxPhysXEntity.h"

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

using saverecord::Reader;
using saverecord::WriteQuaternion;
using saverecord::WriteVector;

// The smallest stored forms, for the count tests: an identifier, a command
// group (count and number), a command (an empty name and its byte), a fire
// object, a child model, a light record, a light state, a body.
constexpr int64_t kIdBytes = 4;
// Each of these is the least a single entry can take, not its usual size: a group without commands
// is a 4-byte count and a 4-byte number, so 8. The reader refuses a count the remaining bytes
// cannot hold, so with 100 bytes left at most 25 identifiers of 4 bytes can be announced. A value
// above the true minimum would refuse good records, so lower it when a stored form gets shorter.
constexpr int64_t kGroupBytes = 8;
constexpr int64_t kCommandBytes = 5;
constexpr int64_t kFireObjectBytes = 8;
constexpr int64_t kChildModelBytes = 4 + childmodelrecord::kBytes;
constexpr int64_t kLightBytes = 2;
constexpr int64_t kLightStateBytes = 5;
// Position, orientation and the two velocities: three floats, four floats, three and three, 52
// bytes for each body. It must follow the body loop in WriteEntityState.
constexpr int64_t kBodyBytes = 12 + 16 + 12 + 12;
constexpr int64_t kNameBytes = 4;

// The shape of the record depends on this answer: a copy leaves out the light records, the
// particle block and the current path. Writer and reader ask separately, so both must run in the
// same mode or every later field is read from the wrong place. Without a scene the full form is
// used.
bool IsCopying()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

// Stores a link as an identifier, with -1 for no link. ApplySaveRecord turns the number back into
// a pointer through the scene.
int32_t IdOf(const EActor* actor)
{
    return actor != nullptr ? actor->GetId() : -1;
}

// The prototype kind of the dummy that stands in for an actor type.
int32_t DummyKindOf(int32_t actorType)
{
    // Four actor types have a dummy kind of their own; every other type falls back to the plain
    // object kind, so the caller always has a kind to look for.
    switch (actorType)
    {
    case kActorPerson:
        return EPrototype::kTypePerson;
    case kActorHouse:
        return EPrototype::kTypeHouse;
    case kActorVehicle:
        return EPrototype::kTypeVehicle;
    case kActorOpenHouse:
        return EPrototype::kTypeOpenHouse;
    default:
        return EPrototype::kTypeObject;
    }
}

// The order of the calls is the format: ReadEntityState takes the same fields in the same order,
// so a field added to one must be added at the same place in the other.
void WriteEntityState(EArchive* archive, const PhysicsEntityState& s)
{
    archive->PutInt(s.mMode);
    archive->PutVector(s.mBodyOffset);
    archive->PutBool(s.mActive);
    archive->PutBool(s.mDescribedStatic);
    archive->PutBool(s.mMeshCollision);
    archive->PutBool(s.mKinematicRequested);
    archive->PutInt(s.mBuildStamp);
    archive->PutBool(s.mRagdoll);
    archive->PutBool(s.mResting);
    archive->PutInt(s.mRestFrames);
    archive->PutInt(static_cast<int32_t>(s.mBodies.size()));
    for (const PhysicsBodyState& body : s.mBodies)
    {
        WriteVector(archive, body.mPosition);
        WriteQuaternion(archive, body.mOrientation);
        WriteVector(archive, body.mLinearVelocity);
        WriteVector(archive, body.mAngularVelocity);
    }
}

// Appends the bodies to the state it is given, so it expects a state whose body list is still
// empty, as a new SaveRecord has.
void ReadEntityState(Reader& in, PhysicsEntityState& s)
{
    in.Int(s.mMode);
    // The body offset is a plain array of three floats in the state, while the reader fills a kit
    // vector, hence the detour through a local.
    kit::Vector offset;
    in.Vector(offset);
    s.mBodyOffset[0] = offset.x;
    s.mBodyOffset[1] = offset.y;
    s.mBodyOffset[2] = offset.z;
    in.Bool(s.mActive);
    in.Bool(s.mDescribedStatic);
    in.Bool(s.mMeshCollision);
    in.Bool(s.mKinematicRequested);
    in.Int(s.mBuildStamp);
    in.Bool(s.mRagdoll);
    in.Bool(s.mResting);
    in.Int(s.mRestFrames);
    int32_t bodies = 0;
    in.IntCountOf(bodies, kBodyBytes);
    // Testing Ok() on each round ends the loop at the first failed read, so a broken record does
    // not go on adding default bodies. The other counted loops of the reader follow the same
    // pattern.
    for (int32_t k = 0; in.Ok() && k < bodies; ++k)
    {
        PhysicsBodyState body;
        in.Vector(body.mPosition);
        in.Quaternion(body.mOrientation);
        in.Vector(body.mLinearVelocity);
        in.Vector(body.mAngularVelocity);
        s.mBodies.push_back(body);
    }
}

// Adds to the list without clearing it. On a failed read the list may hold part of the entries,
// which does no harm because the caller then drops the whole record.
void ReadIds(Reader& in, std::vector<int32_t>& ids)
{
    uint32_t count = 0;
    in.CountOf(count, kIdBytes);
    for (uint32_t k = 0; in.Ok() && k < count; ++k)
    {
        int32_t id = -1;
        in.Int(id);
        ids.push_back(id);
    }
}

void WriteIds(EArchive* archive, const std::vector<int32_t>& ids)
{
    archive->PutCount(static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids)
        archive->PutInt(id);
}

// A particle block as the archive stores it, released with the record.
struct HeapBlock
{
    // A unique_ptr to void has no usable default deleter. The archive's block belongs to the kit
    // heap, so it has to go back through the kit's own free call.
    void operator()(void* block) const { kit::HeapFree(block); }
};

// The prototype a save record names. A save game names a few prototypes
// for many objects: within one load of the scene each file is looked up
// once (the prototypes in use are loaded, and the others purged, before the
// actors are read, so none goes while the load runs). A file that names no
// prototype is looked up again every time, each refusal reported as before.
EPrototype* FindSavedPrototype(const BLWString& file)
{
    // The cache applies only while a save game is being loaded. Outside of that, or with a null
    // text from which no key could be built, the call goes straight to the lookup.
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || !scene->IsLoadingSaveGame() || file.GetText() == nullptr)
        return protolookup::FindAcceptedPrototype(file);
    static uint32_t s_load = 0;
    static std::unordered_map<std::u16string, EPrototype*> s_found;
    // The load counter tells one load from the next. The cached pointers hold only for the load
    // that found them, since prototypes may be purged before the next one, so a changed counter
    // empties the map before any search.
    if (s_load != EScene::GetSaveGameLoadCount())
    {
        s_found.clear();
        s_load = EScene::GetSaveGameLoadCount();
    }
    const std::u16string key(file.GetText());
    const auto known = s_found.find(key);
    if (known != s_found.end())
        return known->second;
    EPrototype* prototype = protolookup::FindAcceptedPrototype(file);
    // Only a hit is stored. With 200 objects naming the same existing file the lookup runs once;
    // with 200 naming a missing one it runs 200 times.
    if (prototype != nullptr)
        s_found.emplace(key, prototype);
    return prototype;
}

} // namespace

// Everything the record holds, as read, in the order of the record.
struct EGenericObject::SaveRecord
{
    // Taken once at the start of the read and used by all later steps, so reading, checking and
    // applying cannot disagree about the form of the record.
    bool copying = false;
    kit::Vector boundCenter{0.0f, 0.0f, 0.0f, 1.0f};
    float boundRadius = 0.0f;
    float boundRadius2D = 0.0f;
    kit::Vector position{0.0f, 0.0f, 0.0f, 1.0f};
    float heightOffset = 0.0f;
    kit::Matrix3 rotation;
    int32_t containerId = 0;
    int32_t placement = 0;
    float replicatedSpeed = 0.0f;
    BLWString prototypeFile;
    BLWString missingPrototypeFile;
    // Filled twice by the reader, since the record holds the stored transform in two places; the
    // later values overwrite the earlier ones.
    kit::Vector storedPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 storedRotation;
    float editorLift = 0.0f;
    int32_t selectionMask = 0;
    bool editorRotating = false;
    bool kinematic = false;
    bool onRoute = false;
    bool moving = false;
    uint8_t replicatedByte = 0;
    bool commandable = false;
    int32_t replicatedInt = -1;
    bool inWater = false;
    bool mayDive = false;
    kit::Vector placedPosition{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t firehoseId = -1;
    bool inGrid = true;
    bool separateChildrenMade = false;
    bool physicsDriven = false;
    bool physicsSettled = true;
    bool physicsStatic = true;
    bool bodiesAnimated = false;
    bool contactHit = false;
    bool prototypePhysics = true;
    bool hasEntityState = false;
    PhysicsEntityState entityState;
    // -1 until the action list has been read
    int32_t actionsBefore = -1;
    // group number, then (name, enabled) per entry
    std::vector<std::pair<int32_t, std::vector<std::pair<BLString, uint8_t>>>> commandGroups;
    int32_t carrierId = -1;
    std::vector<int32_t> containedIds;
    // actor identifier, index in the prototype's list
    std::vector<std::pair<int32_t, int32_t>> fireObjects;
    // Runs parallel to fireObjects: entry k here is the actor found for the identifier in entry k
    // there. The pointers are borrowed from the scene. For a network copy all entries stay null.
    std::vector<EActor*> resolvedFireObjects;
    std::vector<std::pair<int32_t, ChildModelState>> childModels;
    // Kept apart from the list of lights because a copy's record has the count but no light
    // records, and the copy still needs that many empty entries.
    uint32_t lightCount = 0;
    // The lights are built here and moved to the object only when the whole record is good. When
    // the read fails they are destroyed along with the record.
    std::vector<std::unique_ptr<ELightSource>> lights;
    BLString savedTextA;
    BLString savedTextB;
    bool placementDirty = false;
    BLString startAnimation;
    bool hitFlag = false;
    int32_t flags = 0;
    std::vector<std::array<float, 5>> particleLayers;
    BLString currentAnimation;
    bool pathLocked = false;
    bool interpolating = false;
    float interpolation = 0.0f;
    float moveStepLength = 0.0f;
    kit::Vector moveDirection{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Quaternion prevRotationQuat;
    kit::Quaternion rotationQuat;
    kit::Vector prevPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector lastTrackPosition{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t burnStage = 1;
    int32_t savedIntA = -1;
    int32_t terrainClass = 0;
    bool hasParticleBlock = false;
    std::unique_ptr<void, HeapBlock> particleBlock;
    // Stays 0 when the archive delivers no block, so size and pointer always agree.
    int32_t particleBlockSize = 0;
    int32_t houseId = -1;
    std::vector<int32_t> occupantIds;
    std::vector<std::pair<int32_t, uint8_t>> lightStates;
    float lastFuelSum = 1e30f;
    int32_t carriedPersonId = -1;
    int32_t pulledObjectId = -1;
    int32_t linkedPersonId = -1;
    int32_t pathId = -1;
    // Present in the archive only when pathId is not -1; otherwise it keeps this default.
    int32_t pathSection = -1;
    bool pathForward = true;
    float pathSpeed = 5.0f;
    float pathSpeedStep = 0.0f;
    float pathTargetSpeed = 0.0f;
    bool pathPaused = false;
    BLString pendingAnimation;
    std::vector<int32_t> forceFieldIds;
    float steerAngle = 0.0f;
    uint8_t savedByteA = 0;
    int32_t trafficState = 0;
    bool trafficBlinkOn = false;
    float trafficTimer = 0.0f;
    int32_t trafficGroup = -1;
    int32_t trafficIndex = -1;
    float trafficDuration = 0.0f;
    int32_t trafficAreaId = -1;
    int32_t savedIntC = 0;
    kit::Vector savedPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Vector pullOffset{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 pullRotation;
    uint8_t savedByteB = 0;
    int32_t bridgeId = -1;
    // This slot carries the object's mScriptState, in spite of its different name.
    int32_t savedIntB = 0;
    kit::Vector savedVector{0.0f, 0.0f, 0.0f, 1.0f};
    bool onlookersOnHurt = false;
    int32_t waitingPointId = -1;
    uint8_t fireSignal = 0;
    bool terrainArea = false;
    bool fixedBounds = false;
    uint8_t savedByteC = 0;
    float moveSpeed = 10.0f;
    float savedFloat = 100.0f;
    bool hasLink = false;
    BLWString linkName;
    bool waitForAnimation = false;
    bool contaminationSource = false;
    float contaminationRadius = 0.0f;
    int32_t contaminationKind = 0;
    int32_t incidentRole = -1;
    int32_t owner = 0;
    bool isJumpPad = false;
    bool isRoadBlock = false;
    bool isHydrant = false;
    bool isAreaLight = false;
    bool mouseOverHighlight = false;
    bool tutorialHighlight = false;
    ERouterPath routePath;
    float routeDistance = -1.0f;
    float routeDistanceServer = -1.0f;
    float routeSentDistance = -1.0f;
    bool lightsDirty = false;
    bool hasLink2 = false;
    BLWString linkName2;
    uint8_t savedByteD = 0;
    bool isBarrierTape = false;
    bool visibilityHeld = false;
    float averageFireTemperature = 0.0f;
    float averageMaxTemperature = 0.0f;
    int32_t heatBarTime = 0;
    std::vector<BLString> commandNames;
    // what the lookups found
    EPrototype* prototype = nullptr;
    // The file name to remember when a dummy stands in for the real prototype. It starts as the
    // name stored in the record and takes prototypeFile only when that one is empty.
    BLWString missing;
};

// ---------------------------------------------------------------- writing

bool EGenericObject::SerializeTo(EArchive* archive)
{
    // Nothing but the order ties this record to ReadSaveRecord. A field added, removed or moved
    // here needs the same change at the same place there, or all that follows is misread. A false
    // return can leave a partly written record in the archive.
    if (archive == nullptr || !EActor::SerializeTo(archive))
        return false;
    const bool copying = IsCopying();
    const bool particle = mPrototype != nullptr && mPrototype->IsParticle();
    const EScene* scene = EScene::GetInstance();

    archive->PutFloat(mBoundCenter.x);
    archive->PutFloat(mBoundCenter.y);
    archive->PutFloat(mBoundCenter.z);
    archive->PutFloat(mBoundRadius);
    archive->PutFloat(mBoundRadius2D);
    WriteVector(archive, mPosition);
    archive->PutFloat(mHeightOffset);
    archive->PutMatrix3x3(mRotation.m);
    archive->PutInt(mContainerId);
    archive->PutInt(mPlacement);
    archive->PutFloat(mReplicatedSpeed);
    archive->WriteString(mPrototype != nullptr ? mPrototype->GetFileName() : BLWString(u""));
    // Goes out next to the current prototype's name, so that an object standing on a dummy carries
    // the name of its real prototype from one save to the next.
    archive->WriteString(mMissingPrototypeFile);
    WriteVector(archive, mStoredPosition);
    archive->PutMatrix3x3(mStoredRotation.m);
    archive->PutFloat(mEditorLift);
    archive->PutInt(static_cast<int32_t>(mSelectionMask));
    archive->PutBool(mEditorRotating);
    archive->PutBool(mKinematic);
    archive->PutBool(mOnRoute);
    archive->PutBool(mMoving);
    // Only whether the byte is nonzero is kept; its exact value does not survive the record. The
    // bytes mSavedByteA to mSavedByteD and mFireSignal are stored the same way.
    archive->PutBool(mReplicatedByte != 0);
    archive->PutBool(mCommandable);
    archive->PutInt(mReplicatedInt);
    archive->PutBool(mInWater);
    archive->PutBool(mMayDive);
    WriteVector(archive, mPlacedPosition);
    archive->PutInt(mFirehoseId);
    // The reader fills eight flags from a list of pointers in this same order. Swapping two
    // entries in one list alone would exchange their meaning without any error.
    for (bool value : {mInGrid, mSeparateChildrenMade, mPhysicsDriven, mPhysicsSettled, mPhysicsStatic,
                       mBodiesAnimated, mContactHit, mPrototypePhysics})
        archive->PutBool(value);

    // An entity that is not a physics entity still gets a state, made of the default values,
    // because the flag before it has announced one. Particle objects store none.
    const bool entityState = mEntity != nullptr && !particle;
    archive->PutBool(entityState);
    if (entityState)
    {
        PhysicsEntityState state;
        if (const VxPhysXEntity* physics = AsPhysicsEntity(mEntity))
            physics->SaveState(state);
        WriteEntityState(archive, state);
    }
    if (!mActionList.SerializeTo(archive))
        return false;

    // the command table, group by group
    archive->PutCount(static_cast<uint32_t>(mCommands.GetCount()));
    for (const CommandTable::Node* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
    {
        // The count has to come before the entries, so the group is walked twice, and both walks
        // must skip the same empty entries. A group holding a command, an empty entry and another
        // command is stored with a count of 2.
        uint32_t entries = 0;
        for (const CommandEntry& entry : group->mValue)
            entries += entry.mCommand != nullptr ? 1 : 0;
        archive->PutCount(entries);
        // A group without any command is still written, as count 0 and its number, because the
        // group count above includes it. The reader then leaves it out of the table.
        archive->PutInt(group->mKey);
        for (const CommandEntry& entry : group->mValue)
        {
            if (entry.mCommand == nullptr)
                continue;
            // Commands are stored by name, as a pointer would mean nothing in the next run;
            // ApplySaveRecord asks the command manager for the name again.
            archive->WriteString(entry.mCommand->GetName());
            archive->PutBool(entry.mEnabled != 0);
        }
    }

    archive->PutInt(mCarrierId);
    WriteIds(archive, mContainedIds);

    // fire objects by identifier and their place in the prototype's list
    std::vector<std::pair<int32_t, int32_t>> fires;
    for (EActor* actor : mFireObjects)
    {
        const EFireObject* fire = EActor::AsFireObject(actor);
        if (fire == nullptr)
            continue;
        // Stays -1 when there is no prototype or its list lacks the fire object's child id. The
        // reader then restores owner and transform but none of the prototype's description.
        int32_t index = -1;
        if (mPrototype != nullptr)
        {
            const auto& list = mPrototype->GetFireChildren();
            for (size_t k = 0; k < list.size(); ++k)
            {
                if (list[k]->mId == fire->GetFireChildId())
                {
                    index = static_cast<int32_t>(k);
                    break;
                }
            }
        }
        // Collected first and written afterwards, since entries that are not fire objects drop out
        // and the count must match what follows.
        fires.emplace_back(fire->GetId(), index);
    }
    archive->PutCount(static_cast<uint32_t>(fires.size()));
    for (const auto& [id, index] : fires)
    {
        archive->PutInt(id);
        archive->PutInt(index);
    }

    archive->PutCount(static_cast<uint32_t>(mChildModels.size()));
    for (const auto& [key, state] : mChildModels)
    {
        archive->PutInt(key);
        childmodelrecord::Write(archive, state);
    }

    // The count is written for a copy as well, although no light records follow then. That number
    // is how the copy learns how many empty entries to make.
    archive->PutCount(static_cast<uint32_t>(mLights.size()));
    if (!copying)
    {
        for (const auto& light : mLights)
        {
            if (light != nullptr)
            {
                if (!light->SerializeTo(archive))
                    return false;
                continue;
            }
            // An empty entry is written as a fresh light, because the reader expects one record
            // for each light counted. After loading, such an entry is a real light and no longer
            // null.
            ELightSource empty(this);
            if (!empty.SerializeTo(archive))
                return false;
        }
    }

    archive->WriteString(mSavedTextA);
    archive->WriteString(mSavedTextB);
    archive->PutBool(mPlacementDirty);
    archive->WriteString(mStartAnimation);
    archive->PutBool(mHitFlag);
    archive->PutInt(static_cast<int32_t>(mFlags));
    archive->PutInt(static_cast<int32_t>(mParticleLayerBase.size()));
    for (const auto& layer : mParticleLayerBase)
    {
        for (float value : layer)
            archive->PutFloat(value);
    }
    // "none" stands for no animation at all, and ApplySaveRecord tests for this word when it sets
    // up a copy.
    archive->WriteString(mCurrentAnimation != nullptr ? mCurrentAnimation->mName : BLString("none"));
    archive->PutBool(mPathLocked);
    archive->PutBool(mInterpolating);
    // The same transform was already written near the start of the record. The reader takes it in
    // both places, so dropping either one would shift everything behind it.
    WriteVector(archive, mStoredPosition);
    archive->PutMatrix3x3(mStoredRotation.m);
    archive->PutFloat(mInterpolation);
    archive->PutFloat(mMoveStepLength);
    WriteVector(archive, mMoveDirection);
    WriteQuaternion(archive, mPrevRotationQuat);
    WriteQuaternion(archive, mRotationQuat);
    WriteVector(archive, mPrevPosition);
    WriteVector(archive, mLastTrackPosition);
    archive->PutInt(mBurnStage);
    archive->PutInt(mSavedIntA);
    archive->PutInt(mTerrainClass);
    // a particle object keeps its block in step even when its effect is
    // gone: the reader cannot tell
    if (particle && !copying)
    {
        // (a state that does not fit is written as an empty block too)
        if (ParticleEffect* effect = GetParticleEffect())
            archive->WriteParticleEffect(effect);
        else
            archive->WriteBlock(nullptr, 0);
    }
    archive->PutInt(mHouseId);
    // Identifiers the scene no longer knows are left out, so the stored list can be shorter than
    // mOccupantIds. If 4, 7 and 9 are listed and 7 is gone, 4 and 9 are written. Without a scene
    // the list is written empty.
    std::vector<int32_t> occupants;
    for (int32_t id : mOccupantIds)
    {
        if (scene != nullptr && scene->GetActor(id) != nullptr)
            occupants.push_back(id);
    }
    WriteIds(archive, occupants);
    archive->PutCount(static_cast<uint32_t>(mLightStates.size()));
    for (const auto& [id, state] : mLightStates)
    {
        archive->PutInt(id);
        archive->PutBool(state != 0);
    }
    archive->PutFloat(mLastFuelSum);
    archive->PutInt(mCarriedPersonId);
    archive->PutInt(mPulledObjectId);
    archive->PutInt(mLinkedPersonId);
    // With a path, two numbers follow, its identifier and the section; without one, a single -1.
    // The reader decides by the first number whether to read the second. A copy always gets the
    // single -1.
    if (mCurrentPath != nullptr && !copying)
    {
        archive->PutInt(mCurrentPath->GetId());
        // a section not taken up again since the last read is the one read
        archive->PutInt(mPathSection >= 0 ? mPathSection : mSavedPathSection);
    }
    else
        archive->PutInt(-1);
    archive->PutBool(mPathForward);
    archive->PutFloat(mPathSpeed);
    archive->PutFloat(mPathSpeedStep);
    archive->PutFloat(mPathTargetSpeed);
    archive->PutBool(mPathPaused);
    archive->WriteString(mPendingAnimation);
    WriteIds(archive, mForceFieldIds);
    archive->PutFloat(mSteerAngle);
    archive->PutBool(mSavedByteA != 0);
    archive->PutInt(mTrafficState);
    archive->PutBool(mTrafficBlinkOn);
    archive->PutFloat(mTrafficTimer);
    archive->PutInt(mTrafficGroup);
    archive->PutInt(mTrafficIndex);
    archive->PutFloat(mTrafficDuration);
    archive->PutInt(IdOf(mTrafficArea));
    archive->PutInt(mSavedIntC);
    WriteVector(archive, mSavedPosition);
    WriteVector(archive, mPullOffset);
    archive->PutMatrix3x3(mPullRotation.m);
    archive->PutBool(mSavedByteB != 0);
    archive->PutInt(IdOf(mBridgeInstallPoint));
    // The reader takes this number into savedIntB, and ApplySaveRecord hands it back to
    // mScriptState.
    archive->PutInt(mScriptState);
    archive->PutVector(mSavedVector);
    archive->PutBool(mOnlookersOnHurt);
    archive->PutInt(IdOf(mWaitingPoint));
    archive->PutBool(mFireSignal != 0);
    archive->PutBool(mTerrainArea);
    archive->PutBool(mFixedBounds);
    archive->PutBool(mSavedByteC != 0);
    archive->PutFloat(mMoveSpeed);
    archive->PutFloat(mSavedFloat);
    archive->PutBool(mHasLink);
    archive->WriteString(mLinkName);
    archive->PutBool(mWaitForAnimation);
    archive->PutBool(mContaminationSource);
    archive->PutFloat(mContaminationRadius);
    archive->PutInt(mContaminationKind);
    archive->PutInt(mIncidentRole);
    archive->PutInt(mOwner);
    for (bool value :
         {mIsJumpPad, mIsRoadBlock, mIsHydrant, mIsAreaLight, mMouseOverHighlight, mTutorialHighlight})
        archive->PutBool(value);
    // The path has no flag in front of it, so an object without one writes a default path to keep
    // the fields behind it in place.
    if (mRoutePath != nullptr)
        mRoutePath->SerializeTo(archive);
    else
        ERouterPath().SerializeTo(archive);
    archive->PutFloat(mRouteDistance);
    archive->PutFloat(mRouteDistanceServer);
    archive->PutFloat(mRouteSentDistance);
    archive->PutBool(mLightsDirty);
    archive->PutBool(mHasLink2);
    archive->WriteString(mLinkName2);
    archive->PutBool(mSavedByteD != 0);
    archive->PutBool(mIsBarrierTape);
    archive->PutBool(mVisibilityHeld);
    archive->PutFloat(mAverageFireTemperature);
    archive->PutFloat(mAverageMaxTemperature);
    archive->PutInt(mHeatBarTime);
    archive->PutCount(static_cast<uint32_t>(mCommandNames.size()));
    for (const BLString& name : mCommandNames)
        archive->WriteString(name);
    return true;
}

// ---------------------------------------------------------------- reading

bool EGenericObject::ReadSaveRecord(EArchive* archive, SaveRecord& r)
{
    // Up to the end, the action list is the only part of the object this method changes; the rest
    // goes into the record. The nested readers for actions, lights, particle block and route path
    // work on the archive directly, so the reader's own state is checked before most of them and
    // their failures are passed on to it or returned at once.
    Reader in(archive);
    r.copying = IsCopying();
    in.Float(r.boundCenter.x);
    in.Float(r.boundCenter.y);
    in.Float(r.boundCenter.z);
    in.Float(r.boundRadius);
    in.Float(r.boundRadius2D);
    in.Vector(r.position);
    in.Float(r.heightOffset);
    in.Matrix(r.rotation);
    in.Int(r.containerId);
    in.Int(r.placement);
    in.Float(r.replicatedSpeed);
    in.Text(r.prototypeFile);
    in.Text(r.missingPrototypeFile);
    if (!in.Ok())
        return false;
    // Tested before the prototype lookup and the action list, so an object with an impossible
    // place is refused while there is nothing to take back yet.
    if (!worldbounds::IsRecordPosition(r.position.x, r.position.y, r.position.z))
    {
        ConsolePrintf("?EGenericObject::SerializeFrom: object %d stands outside the map (%g, %g, %g)", mId,
                      static_cast<double>(r.position.x), static_cast<double>(r.position.y),
                      static_cast<double>(r.position.z));
        return false;
    }

    // the prototype, or the dummy of the object's kind
    r.missing = r.missingPrototypeFile;
    if (!r.prototypeFile.IsEmpty())
    {
        // The lookup cannot wait until the record is complete: the prototype decides further down
        // how many lights a copy may have and whether a particle block follows.
        r.prototype = FindSavedPrototype(r.prototypeFile);
        if (r.prototype == nullptr)
        {
            r.prototype = protolookup::FindDummyPrototype(DummyKindOf(mType));
            if (r.prototype == nullptr)
                return false;
            // Keeps the first name that went missing. If "a" is not found, the dummy is used and
            // "a" remembered. The next save stores the dummy's file with "a" beside it; the load
            // after that finds the dummy, and "a" is still there.
            if (r.missing.IsEmpty())
                r.missing = r.prototypeFile;
        }
    }

    in.Vector(r.storedPosition);
    in.Matrix(r.storedRotation);
    in.Float(r.editorLift);
    in.Int(r.selectionMask);
    in.Bool(r.editorRotating);
    in.Bool(r.kinematic);
    in.Bool(r.onRoute);
    in.Bool(r.moving);
    in.Byte(r.replicatedByte);
    in.Bool(r.commandable);
    in.Int(r.replicatedInt);
    in.Bool(r.inWater);
    in.Bool(r.mayDive);
    in.Vector(r.placedPosition);
    in.Int(r.firehoseId);
    for (bool* value : {&r.inGrid, &r.separateChildrenMade, &r.physicsDriven, &r.physicsSettled,
                        &r.physicsStatic, &r.bodiesAnimated, &r.contactHit, &r.prototypePhysics})
        in.Bool(*value);
    in.Bool(r.hasEntityState);
    // Read only if announced, and only while the reader is still good, so a flag left over from a
    // failed read cannot start it.
    if (in.Ok() && r.hasEntityState)
        ReadEntityState(in, r.entityState);
    if (!in.Ok())
        return false;

    // the action list reads itself in place; a failure ends the read
    r.actionsBefore = mActionList.GetCount();
    if (!mActionList.SerializeFrom(archive))
        return false;

    uint32_t groups = 0;
    in.CountOf(groups, kGroupBytes);
    for (uint32_t g = 0; in.Ok() && g < groups; ++g)
    {
        uint32_t entries = 0;
        int32_t number = 0;
        in.CountOf(entries, kCommandBytes);
        in.Int(number);
        std::vector<std::pair<BLString, uint8_t>> list;
        for (uint32_t k = 0; in.Ok() && k < entries; ++k)
        {
            BLString name;
            uint8_t enabled = 0;
            in.Text(name);
            in.Byte(enabled);
            list.emplace_back(name, enabled);
        }
        // Groups are kept exactly as stored, repeated numbers and unknown names included; sorting
        // them out is left to ApplySaveRecord.
        r.commandGroups.emplace_back(number, std::move(list));
    }
    in.Int(r.carrierId);
    ReadIds(in, r.containedIds);

    uint32_t fires = 0;
    in.CountOf(fires, kFireObjectBytes);
    for (uint32_t k = 0; in.Ok() && k < fires; ++k)
    {
        int32_t id = -1;
        int32_t index = -1;
        in.Int(id);
        in.Int(index);
        r.fireObjects.emplace_back(id, index);
    }

    uint32_t children = 0;
    in.CountOf(children, kChildModelBytes);
    for (uint32_t k = 0; in.Ok() && k < children; ++k)
    {
        int32_t key = 0;
        ChildModelState state;
        in.Int(key);
        childmodelrecord::Read(in, state);
        r.childModels.emplace_back(key, std::move(state));
    }

    // the records are not there while the scene copies an actor: its count
    // cannot be more than the prototype's lights
    if (r.copying)
    {
        in.Count(r.lightCount);
        // Without a prototype the limit is 0, so any light at all fails the read. With a prototype
        // of two lights, a count of 2 passes and 3 fails.
        const size_t described = r.prototype != nullptr ? r.prototype->GetLights().size() : 0;
        if (in.Ok() && r.lightCount > described)
            in.Fail();
    }
    else
        in.CountOf(r.lightCount, kLightBytes);
    for (uint32_t k = 0; !r.copying && in.Ok() && k < r.lightCount; ++k)
    {
        auto light = std::make_unique<ELightSource>(this);
        // The light reads from the archive itself, so the reader does not notice its failure.
        // Fail() makes the rest of the method and its return value reflect it.
        if (!light->SerializeFrom(archive))
        {
            ConsolePrintf("?EGenericObject::SerializeFrom: light %u of object %d cannot be read", k, mId);
            in.Fail();
            break;
        }
        r.lights.push_back(std::move(light));
    }

    in.Text(r.savedTextA);
    in.Text(r.savedTextB);
    in.Bool(r.placementDirty);
    in.Text(r.startAnimation);
    in.Bool(r.hitFlag);
    in.Int(r.flags);
    int32_t layers = 0;
    // One layer is five floats of 4 bytes, 20 in all, so with 40 bytes left no more than two
    // layers can follow.
    in.IntCountOf(layers, 20);
    for (int32_t k = 0; in.Ok() && k < layers; ++k)
    {
        std::array<float, 5> layer{};
        for (float& value : layer)
            in.Float(value);
        r.particleLayers.push_back(layer);
    }
    in.Text(r.currentAnimation);
    in.Bool(r.pathLocked);
    in.Bool(r.interpolating);
    // the stored transform comes twice; the second copy is the one kept
    in.Vector(r.storedPosition);
    in.Matrix(r.storedRotation);
    in.Float(r.interpolation);
    in.Float(r.moveStepLength);
    in.Vector(r.moveDirection);
    in.Quaternion(r.prevRotationQuat);
    in.Quaternion(r.rotationQuat);
    in.Vector(r.prevPosition);
    in.Vector(r.lastTrackPosition);
    in.Int(r.burnStage);
    in.Int(r.savedIntA);
    in.Int(r.terrainClass);
    // The record has no flag for this block. Both sides work it out from the prototype being a
    // particle and no copy being made, so this test has to match the one in SerializeTo.
    r.hasParticleBlock = !r.copying && r.prototype != nullptr && r.prototype->IsParticle();
    if (in.Ok() && r.hasParticleBlock)
    {
        void* block = nullptr;
        const int32_t bytes = archive->ReadBlock(&block);
        // The record takes the block over at once, so it is freed on each way out, whether the
        // read fails later or the state has been handed to the effect.
        r.particleBlock.reset(block);
        r.particleBlockSize = block != nullptr ? bytes : 0;
    }
    in.Int(r.houseId);
    ReadIds(in, r.occupantIds);
    uint32_t states = 0;
    in.CountOf(states, kLightStateBytes);
    for (uint32_t k = 0; in.Ok() && k < states; ++k)
    {
        int32_t id = 0;
        uint8_t on = 0;
        in.Int(id);
        in.Byte(on);
        r.lightStates.emplace_back(id, on);
    }
    in.Float(r.lastFuelSum);
    in.Int(r.carriedPersonId);
    in.Int(r.pulledObjectId);
    in.Int(r.linkedPersonId);
    in.Int(r.pathId);
    // The writer stores a section only behind a real path identifier. Reading one after -1 would
    // swallow the pathForward flag and the bytes that follow it.
    if (in.Ok() && r.pathId != -1)
        in.Int(r.pathSection);
    in.Bool(r.pathForward);
    in.Float(r.pathSpeed);
    in.Float(r.pathSpeedStep);
    in.Float(r.pathTargetSpeed);
    in.Bool(r.pathPaused);
    in.Text(r.pendingAnimation);
    ReadIds(in, r.forceFieldIds);
    in.Float(r.steerAngle);
    in.Byte(r.savedByteA);
    in.Int(r.trafficState);
    in.Bool(r.trafficBlinkOn);
    in.Float(r.trafficTimer);
    in.Int(r.trafficGroup);
    in.Int(r.trafficIndex);
    in.Float(r.trafficDuration);
    in.Int(r.trafficAreaId);
    in.Int(r.savedIntC);
    in.Vector(r.savedPosition);
    in.Vector(r.pullOffset);
    in.Matrix(r.pullRotation);
    in.Byte(r.savedByteB);
    in.Int(r.bridgeId);
    in.Int(r.savedIntB);
    in.Vector(r.savedVector);
    in.Bool(r.onlookersOnHurt);
    in.Int(r.waitingPointId);
    in.Byte(r.fireSignal);
    in.Bool(r.terrainArea);
    in.Bool(r.fixedBounds);
    in.Byte(r.savedByteC);
    in.Float(r.moveSpeed);
    in.Float(r.savedFloat);
    in.Bool(r.hasLink);
    in.Text(r.linkName);
    in.Bool(r.waitForAnimation);
    in.Bool(r.contaminationSource);
    in.Float(r.contaminationRadius);
    in.Int(r.contaminationKind);
    in.Int(r.incidentRole);
    in.Int(r.owner);
    for (bool* value : {&r.isJumpPad, &r.isRoadBlock, &r.isHydrant, &r.isAreaLight, &r.mouseOverHighlight,
                        &r.tutorialHighlight})
        in.Bool(*value);
    // The path is read into the record's own copy, so a failure here leaves the object's present
    // route as it was.
    if (in.Ok() && !r.routePath.SerializeFrom(archive))
        in.Fail();
    in.Float(r.routeDistance);
    in.Float(r.routeDistanceServer);
    in.Float(r.routeSentDistance);
    in.Bool(r.lightsDirty);
    in.Bool(r.hasLink2);
    in.Text(r.linkName2);
    in.Byte(r.savedByteD);
    in.Bool(r.isBarrierTape);
    in.Bool(r.visibilityHeld);
    in.Float(r.averageFireTemperature);
    in.Float(r.averageMaxTemperature);
    in.Int(r.heatBarTime);
    uint32_t names = 0;
    in.CountOf(names, kNameBytes);
    for (uint32_t k = 0; in.Ok() && k < names; ++k)
    {
        BLString name;
        in.Text(name);
        r.commandNames.push_back(name);
    }
    // One test is enough for the long runs of reads above, because a failure stays with the reader
    // once it has happened.
    return in.Ok();
}

bool EGenericObject::SavedWaitingPointIsFree(const SaveRecord& r) const
{
    // two objects sharing a point would leave the other one dangling when
    // the first takes the point along
    const EScene* scene = EScene::GetInstance();
    const EWaitingPoint* point =
        !r.copying && scene != nullptr ? scene->GetWaitingPoint(r.waitingPointId) : nullptr;
    // Free means that there is no such point, that it is linked to nobody (-1), or that it is
    // already linked to this object. For object 12, a point linked to 12 passes and one linked to
    // 15 refuses the record. A copy passes, since it takes no links.
    if (point == nullptr || point->GetLinkedObjectId() == -1 || point->GetLinkedObjectId() == mId)
        return true;
    ConsolePrintf("?Object %d: waiting point %d belongs to object %d", mId, r.waitingPointId,
                  point->GetLinkedObjectId());
    return false;
}

bool EGenericObject::ResolveSavedFireObjects(SaveRecord& r) const
{
    // Sized before any early return, so it matches fireObjects entry for entry even for a copy,
    // and the index k can be used for both lists later.
    r.resolvedFireObjects.assign(r.fireObjects.size(), nullptr);
    // a shadow copy takes no links: its entries stay empty
    if (r.copying)
        return true;
    const EScene* scene = EScene::GetInstance();
    for (size_t k = 0; k < r.fireObjects.size(); ++k)
    {
        const int32_t id = r.fireObjects[k].first;
        EFireObject* fire = scene != nullptr ? scene->GetFireObject(id) : nullptr;
        if (fire == nullptr)
        {
            ConsolePrintf(
                "?EGenericObject::SerializeFrom: object %d names fire object %d, which does not exist", mId,
                id);
            return false;
        }
        // A fire object may have no owner yet, or this object already; one held by another object
        // would end up in two lists, each of them treating it as its own.
        if (fire->GetOwner() != nullptr && fire->GetOwner() != this)
        {
            ConsolePrintf("?EGenericObject::SerializeFrom: object %d names fire object %d of object %d", mId,
                          id, fire->GetOwner()->GetId());
            return false;
        }
        // Compares with the entries already found. The same fire object twice would put it in the
        // list twice and set it up twice.
        for (size_t j = 0; j < k; ++j)
        {
            if (r.resolvedFireObjects[j] == fire)
            {
                ConsolePrintf("?EGenericObject::SerializeFrom: object %d names fire object %d twice", mId,
                              id);
                return false;
            }
        }
        r.resolvedFireObjects[k] = fire;
    }
    return true;
}

void EGenericObject::LoadBurnStageModel()
{
    // Needs mPrototype and mBurnStage to be in place, so ApplySaveRecord calls it only after
    // setting both.
    if (mPrototype == nullptr)
        return;
    const BLWString* model = nullptr;
    // Only stages 2 and 4 have a model of their own, and only if the prototype names one. Stage 2
    // with an empty half-burned name, like any other stage, ends in the call with a null name. The
    // cast there picks the overload for narrow text.
    if (mBurnStage == 2 && !mPrototype->mHalfBurnedModelName.IsEmpty())
        model = &mPrototype->mHalfBurnedModelName;
    else if (mBurnStage == 4 && !mPrototype->mFullBurnedModelName.IsEmpty())
        model = &mPrototype->mFullBurnedModelName;
    if (model != nullptr)
        LoadModel(model->GetText());
    else
        LoadModel(static_cast<const char*>(nullptr));
}

void EGenericObject::ApplySaveRecord(SaveRecord& r)
{
    // Runs only after all checks have passed and has no way to report failure. It moves the child
    // models and lights out of the record, so the caller must not use those parts afterwards; the
    // physics fields it still needs stay untouched.
    EScene* scene = EScene::GetInstance();
    const bool copying = r.copying;

    mBoundCenter = kit::Vector(r.boundCenter.x, r.boundCenter.y, r.boundCenter.z, 1.0f);
    mBoundRadius = r.boundRadius;
    mBoundRadius2D = r.boundRadius2D;
    mPosition = r.position;
    mHeightOffset = r.heightOffset;
    mRotation = r.rotation;
    mContainerId = r.containerId;
    mPlacement = r.placement;
    mReplicatedSpeed = r.replicatedSpeed;
    // Set early because the fire objects, the burn stage model and a copy's animation further down
    // all look things up in the prototype.
    mPrototype = r.prototype;
    mMissingPrototypeFile = r.missing;
    mStoredPosition = r.storedPosition;
    mStoredRotation = r.storedRotation;
    mEditorLift = r.editorLift;
    mSelectionMask = static_cast<uint32_t>(r.selectionMask);
    mEditorRotating = r.editorRotating;
    mKinematic = r.kinematic;
    mOnRoute = r.onRoute;
    mMoving = r.moving;
    mReplicatedByte = r.replicatedByte;
    mCommandable = r.commandable;
    mReplicatedInt = r.replicatedInt;
    mInWater = r.inWater;
    mMayDive = r.mayDive;
    mPlacedPosition = r.placedPosition;
    mInGrid = r.inGrid;
    mSeparateChildrenMade = r.separateChildrenMade;
    mPhysicsDriven = r.physicsDriven;
    mPhysicsSettled = r.physicsSettled;
    mPhysicsStatic = r.physicsStatic;
    mBodiesAnimated = r.bodiesAnimated;
    mContactHit = r.contactHit;
    mPrototypePhysics = r.prototypePhysics;

    // links by identifier; a shadow copy takes none
    mFirehoseId =
        !copying && scene != nullptr && scene->GetFirehose(r.firehoseId) != nullptr ? r.firehoseId : -1;
    mCurrentPath = !copying && scene != nullptr && r.pathId != -1 ? scene->GetPath(r.pathId) : nullptr;
    // The stored section waits here while mPathSection is -1. If section 3 was loaded and the
    // object is saved again before taking it up, SerializeTo sees the -1 and writes 3 again.
    mSavedPathSection = r.pathSection;
    mPathSection = -1;
    mForceFieldIds.clear();
    // Identifiers without a force field in the scene are dropped, so the list can come out shorter
    // than it was stored.
    for (int32_t id : r.forceFieldIds)
    {
        if (!copying && scene != nullptr && scene->GetForceField(id) != nullptr)
            mForceFieldIds.push_back(id);
    }
    mTrafficArea = !copying && scene != nullptr ? scene->GetVirtualObject(r.trafficAreaId) : nullptr;
    mBridgeInstallPoint = !copying && scene != nullptr ? scene->GetBridgeInstall(r.bridgeId) : nullptr;
    mWaitingPoint = !copying && scene != nullptr ? scene->GetWaitingPoint(r.waitingPointId) : nullptr;

    // the command table; names the manager lacks are left out, and a group
    // stored twice keeps its first entries
    RemoveAllCommands();
    const ECommandManager* manager = ECommandManager::GetInstance();
    std::set<int32_t> seen;
    for (const auto& [number, entries] : r.commandGroups)
    {
        // The number counts as seen even if none of the group's commands can be found. If group 3
        // comes first with only unknown names and then again with known ones, the second is still
        // skipped and there is no group 3.
        if (!seen.insert(number).second)
            continue;
        CommandList list;
        for (const auto& [name, enabled] : entries)
        {
            // Without a command manager no name can be found, so the command table simply stays
            // empty.
            if (ECommand* command = manager != nullptr ? manager->Find(name) : nullptr)
                list.PushBack(CommandEntry{command, enabled});
        }
        // the group's key exists only with an entry in it
        if (!list.IsEmpty() && mCommands.Insert(number, list, true) == nullptr)
            BLRaiseOutOfMemory("game\\objects\\save", 1);
    }

    mCarrierId = r.carrierId;
    mContainedIds = r.containedIds;

    // fire objects: the object owns them again, set up from the
    // prototype's description of their place in its list
    mFireObjects = r.resolvedFireObjects;
    if (!copying)
    {
        const size_t described = mPrototype != nullptr ? mPrototype->GetFireChildren().size() : 0;
        for (size_t k = 0; k < mFireObjects.size(); ++k)
        {
            EFireObject* fire = EActor::AsFireObject(mFireObjects[k]);
            if (fire == nullptr)
                continue;
            // Both lists have the same length and order, so k leads from the actor to its stored
            // place. The place is tested against the present prototype, whose list may be shorter
            // than when the record was written, or belong to a dummy.
            const int32_t index = r.fireObjects[k].second;
            if (index >= 0 && static_cast<size_t>(index) < described)
            {
                const EPrototypeFireChild& d = *mPrototype->GetFireChildren()[static_cast<size_t>(index)];
                fire->SetFireChildId(d.mId);
                fire->SetUnlinked(d.mUnlink);
                // The patch is passed as a bare pointer with its width and height, so the number
                // of points must fit exactly: 4 by 3 needs 12. Converting before the
                // multiplication keeps large sizes from overflowing an int.
                if (d.mSmutWidth > 0 && d.mSmutHeight > 0 &&
                    d.mSmutPoints.size() ==
                        static_cast<size_t>(d.mSmutWidth) * static_cast<size_t>(d.mSmutHeight))
                    fire->SetSmutPatch(d.mSmutPoints.data(), d.mSmutWidth, d.mSmutHeight);
            }
            else
                ConsolePrintf("!Fire object %d of object %d: index %d is not in its prototype's list",
                              fire->GetId(), mId, index);
            // Done whether or not the index was good, so each fire object ends up with this owner
            // and at this object's place. The transform was set above.
            fire->SetOwner(this);
            fire->SetTransform(mPosition, mRotation);
        }
    }

    for (auto& [key, state] : r.childModels)
        mChildModels.emplace(key, std::move(state));

    // lights: a shadow copy keeps empty entries
    mLights.clear();
    // Makes null entries, which keeps the number of lights right for the copy without creating any
    // light.
    if (copying)
        mLights.resize(r.lightCount);
    else
        mLights = std::move(r.lights);
    // The count is held separately from the list, so it has to be set again whenever the list is
    // replaced.
    mLightCount = static_cast<int32_t>(mLights.size());
    mLightStates.clear();
    for (const auto& [id, on] : r.lightStates)
        mLightStates.emplace(id, on);

    mSavedTextA = r.savedTextA;
    mSavedTextB = r.savedTextB;
    mPlacementDirty = r.placementDirty;
    mStartAnimation = r.startAnimation;
    mHitFlag = r.hitFlag;
    mFlags = static_cast<uint32_t>(r.flags);
    mParticleLayerBase = r.particleLayers;
    mPathLocked = r.pathLocked;
    mInterpolating = r.interpolating;
    mInterpolation = r.interpolation;
    mMoveStepLength = r.moveStepLength;
    mMoveDirection = r.moveDirection;
    mPrevRotationQuat = r.prevRotationQuat;
    mRotationQuat = r.rotationQuat;
    mPrevPosition = r.prevPosition;
    mLastTrackPosition = r.lastTrackPosition;
    mBurnStage = r.burnStage;
    mSavedIntA = r.savedIntA;
    mTerrainClass = r.terrainClass;

    // the model of the stored burn stage; a shadow copy only names its
    // current animation
    if (copying)
    {
        mCurrentAnimation = nullptr;
        if (mPrototype != nullptr && !r.currentAnimation.EqualsNoCase("none"))
            mCurrentAnimation = mPrototype->GetAnimations().FindValue(r.currentAnimation);
    }
    else
    {
        // A copy loads no model; it only points to an animation in its prototype. A real object
        // needs the model that fits the burn stage, which was set just above.
        LoadBurnStageModel();
        if (mType == kActorPerson)
            mLoadedAnimationName = r.currentAnimation;
    }
    if (r.particleBlock != nullptr)
    {
        ParticleEffect* effect = GetParticleEffect();
        // A refused particle state is only reported, and the object still counts as loaded. If
        // there is no effect to receive it, the block is dropped without a message.
        if (effect != nullptr && effect->LoadState(r.particleBlock.get(), r.particleBlockSize) < 0)
            ConsolePrintf("!Object %d: its particle effect's state cannot be restored", mId);
    }

    mHouseId = r.houseId;
    mOccupantIds = r.occupantIds;
    mLastFuelSum = r.lastFuelSum;
    mCarriedPersonId = r.carriedPersonId;
    mPulledObjectId = r.pulledObjectId;
    mLinkedPersonId = r.linkedPersonId;
    mPathForward = r.pathForward;
    mPathSpeed = r.pathSpeed;
    mPathSpeedStep = r.pathSpeedStep;
    mPathTargetSpeed = r.pathTargetSpeed;
    mPathPaused = r.pathPaused;
    mPendingAnimation = r.pendingAnimation;
    mSteerAngle = r.steerAngle;
    mSavedByteA = r.savedByteA;
    mTrafficState = r.trafficState;
    mTrafficBlinkOn = r.trafficBlinkOn;
    mTrafficTimer = r.trafficTimer;
    mTrafficGroup = r.trafficGroup;
    mTrafficIndex = r.trafficIndex;
    mTrafficDuration = r.trafficDuration;
    mSavedIntC = r.savedIntC;
    mSavedPosition = r.savedPosition;
    mPullOffset = r.pullOffset;
    mPullRotation = r.pullRotation;
    mSavedByteB = r.savedByteB;
    mScriptState = r.savedIntB;
    // The object keeps this vector as an array of three floats, so the components are copied one
    // by one.
    mSavedVector[0] = r.savedVector.x;
    mSavedVector[1] = r.savedVector.y;
    mSavedVector[2] = r.savedVector.z;
    mOnlookersOnHurt = r.onlookersOnHurt;
    mFireSignal = r.fireSignal;
    mTerrainArea = r.terrainArea;
    mFixedBounds = r.fixedBounds;
    mSavedByteC = r.savedByteC;
    mMoveSpeed = r.moveSpeed;
    mSavedFloat = r.savedFloat;
    mHasLink = r.hasLink;
    mLinkName = r.linkName;
    mWaitForAnimation = r.waitForAnimation;
    mContaminationSource = r.contaminationSource;
    mContaminationRadius = r.contaminationRadius;
    mContaminationKind = r.contaminationKind;
    mIncidentRole = r.incidentRole;
    mOwner = r.owner;
    mIsJumpPad = r.isJumpPad;
    mIsRoadBlock = r.isRoadBlock;
    mIsHydrant = r.isHydrant;
    mIsAreaLight = r.isAreaLight;
    mMouseOverHighlight = r.mouseOverHighlight;
    mTutorialHighlight = r.tutorialHighlight;
    // The object may not have a route path yet. After this step it always has one, possibly a
    // default path that stood for none when the record was written.
    if (mRoutePath == nullptr)
        mRoutePath = std::make_unique<ERouterPath>();
    *mRoutePath = r.routePath;
    mRouteDistance = r.routeDistance;
    mRouteDistanceServer = r.routeDistanceServer;
    mRouteSentDistance = r.routeSentDistance;
    mLightsDirty = r.lightsDirty;
    mHasLink2 = r.hasLink2;
    mLinkName2 = r.linkName2;
    mSavedByteD = r.savedByteD;
    mIsBarrierTape = r.isBarrierTape;
    mVisibilityHeld = r.visibilityHeld;
    mAverageFireTemperature = r.averageFireTemperature;
    mAverageMaxTemperature = r.averageMaxTemperature;
    mHeatBarTime = r.heatBarTime;
    mCommandNames = r.commandNames;
}

bool EGenericObject::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EActor::SerializeFrom(archive))
        return false;
    SaveRecord r;
    // The order matters: the two checks need the identifiers the read has collected, and all three
    // must pass before ApplySaveRecord touches the object. The first failure skips the rest.
    bool ok = ReadSaveRecord(archive, r) && ResolveSavedFireObjects(r) && SavedWaitingPointIsFree(r);
    // A count of -1 means that the read stopped before the action list, so nothing is removed.
    // With 2 actions before and 5 now, the last three go. This relies on the list adding what it
    // reads at its end.
    if (!ok)
    {
        // the actions the record brought go again
        while (r.actionsBefore >= 0 && mActionList.GetCount() > r.actionsBefore)
            mActionList.Remove(mActionList.GetLast());
        ConsolePrintf("?EGenericObject::SerializeFrom failed (ID = %d)", mId);
        return false;
    }
    ApplySaveRecord(r);
    const bool copying = r.copying;
    EScene* scene = EScene::GetInstance();

    // out of the grid around the physics state, and in again
    const bool gridded = !copying && scene != nullptr && mPrototype != nullptr && mPrototype->mGridMember &&
                         !mPrototype->IsParticle();
    // The object leaves the grid before physics is switched on and its state loaded, and returns
    // once both are done, so the grid takes it in with its final state.
    if (gridded)
        scene->GetGrid().RemoveActor(this, true);
    if (r.physicsDriven && !copying)
    {
        // The flag came from the record, but the object's physics has not been switched on yet.
        // Clearing it lets EnablePhysics start from an object that is not driven.
        mPhysicsDriven = false;
        EnablePhysics();
    }
    if (r.hasEntityState && mEntity != nullptr)
    {
        // Comes after EnablePhysics so that the stored bodies have the last word. A state that was
        // saved for an entity of another kind is passed over without failing the read.
        VxPhysXEntity* physics = AsPhysicsEntity(mEntity);
        if (physics != nullptr && !physics->LoadState(r.entityState))
        {
            ConsolePrintf("?EGenericObject::SerializeFrom: the physics state of object %d was refused", mId);
            ok = false;
        }
    }
    // Stands before the test of the result on purpose: after a refused physics state the object
    // still has to go back into the grid it was taken from.
    if (gridded)
        scene->GetGrid().InsertActor(this);
    if (!ok)
        return false;

    // the ground shadow, hidden with the object
    if (!copying && scene != nullptr && k7_fakeshadow.GetBool() && mPrototype != nullptr &&
        mPrototype->mFakeShadow && !mPrototype->IsParticle())
    {
        // The ground is searched from 10 units above the object, so one that stands slightly below
        // the surface still has the ground under the starting point.
        const float ground = scene->GetGrid().GetGroundHeight(
            kit::Vector(mPosition.x, mPosition.y, mPosition.z + 10.0f, 1.0f));
        const float h = mPosition.z - ground;
        // The factor is 1/128: on the ground the value is 1, at 32 units above it 0.75, and at 128
        // units it reaches 0.
        UpdateGroundShadow(1.0f - h * 0.0078125f);
        // Buried means deeper below the ground than the object is tall. With a box 2 units high,
        // an object 3 below the ground is buried and one 1 below is not. An empty box has no
        // height to compare with, so it never counts.
        const bool buried = !IsBoxEmpty() && -h > mBoxMax.z - mBoxMin.z;
        const bool hidden = buried || (mFlags & kObjectFlagInvisible) != 0;
        for (const auto& shadow : {mShadowQuad, mShadowQuad2})
        {
            if (shadow != nullptr)
                shadow->SetVisibleBitmask(hidden ? 0u : 0xFFFFFFFFu);
        }
    }

    // hidden state and held visibility
    if (!copying)
    {
        if ((mFlags & kObjectFlagInvisible) != 0)
        {
            // ApplySaveRecord wrote mFlags directly, without going through SetFlags. Clearing the
            // bit first lets SetFlags see it change from off to on instead of finding it already
            // set.
            ClearFlags(kObjectFlagInvisible);
            SetFlags(kObjectFlagInvisible);
        }
        if (mHidden)
            HideKeepPosition();
    }
    // Outside the test for copying, so a held object is made invisible in a network copy too,
    // unlike the two steps above.
    if (mVisibilityHeld)
        MakeInvisible();
    return true;
}
