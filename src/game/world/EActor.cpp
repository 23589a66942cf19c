/*
 * Holds what the map's actors share: their save record, map record and network delta, the bounding
 * box with the distances drawn from it, and the casts to the concrete classes. The type code ties
 * these together, since the casts rely on it alone and both record readers refuse a record of
 * another type. For the network, ClassifyNetState picks a starting state, and the Mark methods
 * move the actor through its states and in and out of the scene's network queue. NetWriteDelta
 * then finds what to send by comparing the actor with mNetCopy, its record of what was last sent.
 */
#include "game/world/EActor.h"

#include "game/controller/Game.h"
#include "game/map/ELiquid.h"
#include "game/map/EPath.h"
#include "game/map/ESpawnPoint.h"
#include "game/map/EStartEntryPoint.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EStreet.h"
#include "game/map/ETrigger.h"
#include "game/map/EVirtualObject.h"
#include "game/map/EWaitingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EHouse.h"
#include "game/objects/EObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EAmbientPolygon.h"
#include "game/world/EBridgeInstallPoint.h"
#include "game/world/EDecal.h"
#include "game/world/EDetailPolygon.h"
#include "game/world/EFireObject.h"
#include "game/world/EForceField.h"
#include "game/world/EForceVolume.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "platform/kit/KitRenderer.h"

#include <cmath>

using namespace maprecord;

namespace
{

// The cast is unchecked and rests on the type code, so an actor must carry the code of the class
// it was built as. The match is exact: a house gives null from AsObject.
template <typename T>
T* AsExactly(EActor* actor, int32_t type)
{
    return actor != nullptr && actor->GetType() == type ? static_cast<T*>(actor) : nullptr;
}

void QueueForNetwork(EActor* actor)
{
    if (EScene* scene = EScene::GetInstance())
        scene->NetworkQueueAppend(actor);
}

void UnqueueFromNetwork(EActor* actor)
{
    if (EScene* scene = EScene::GetInstance())
        scene->NetworkQueueRemove(actor);
}

} // namespace

// Gives null for a code that is not listed, so a caller has to test the result before printing it,
// as ReadMapData does.
const char* GetActorTypeName(int32_t type)
{
    switch (type)
    {
    case kActorUnknown:
        return "Unknown actor type";
    case kActorObject:
        return "Object";
    case kActorHouse:
        return "House";
    case kActorVehicle:
        return "Vehicle";
    case kActorPerson:
        return "Person";
    case kActorLiquid:
        return "Liquid";
    case kActorVirtualObject:
        return "Virtual object";
    case kActorFireObject:
        return "Fire object";
    case kActorPath:
        return "Path";
    case kActorForceField:
        return "Force field";
    case kActorForceVolume:
        return "Force volume";
    case kActorTrigger:
        return "Trigger";
    case kActorStreet:
        return "Street";
    case kActorOpenHouse:
        return "Open house";
    case kActorSpawnPoint:
        return "Spawn";
    case kActorDetailPolygon:
        return "Detailpoly";
    case kActorWaitingPoint:
        return "Waitpoint";
    case kActorAmbientPolygon:
        return "Ambientpoly";
    case kActorBridgeInstallPoint:
        return "Brigdeinstall";
    case kActorStoppingPoint:
        return "Stoppingpoint";
    case kActorDecal:
        return "Decal";
    case kActorStartEntryPoint:
        return "StartEntrypoint";
    default:
        return nullptr;
    }
}

// The default name is the one IsNamed treats as no name.
EActor::EActor(int32_t type) : mName(u"Unnamed"), mType(type) {}

// Order and types here are the save format and must stay in step with SerializeFrom. The box
// corners are stored as x, y and z without their w.
bool EActor::SerializeTo(EArchive* archive)
{
    archive->WriteInt(mType);
    archive->WriteInt(mId);
    archive->WriteString(mName);
    archive->WriteInt(mCellMinX);
    archive->WriteInt(mCellMinY);
    archive->WriteInt(mCellMaxX);
    archive->WriteInt(mCellMaxY);
    archive->WriteInt(mQueryStamp);
    const float min[3] = {mBoxMin.x, mBoxMin.y, mBoxMin.z};
    const float max[3] = {mBoxMax.x, mBoxMax.y, mBoxMax.z};
    archive->WriteVector(min);
    archive->WriteVector(max);
    archive->WriteBool(mBoxEmpty);
    archive->WriteBool(mHidden);
    archive->WriteBool(mBurning);
    archive->WriteInt(mExtra);
    archive->WriteInt(mNetRoundsWaited);
    return true;
}

// Values go into the actor as they arrive, so after a false result it can be partly changed,
// unlike after ReadMapData.
bool EActor::SerializeFrom(EArchive* archive)
{
    // Every fixed-size value must arrive: a record cut short is a failed
    // read, not a success with the rest left at its old values.
    bool whole = true;
    // The read has already happened when its result is passed in, so one failure does not stop the
    // later reads; whole just stays false from then on.
    auto got = [&whole](int32_t read) { whole = whole && read > 0; };
    // The type code names the actor's class: a blank actor takes the stored
    // type, a typed one refuses a record of another type.
    int32_t type = mType;
    got(archive->ReadInt(&type));
    if (mType == kActorUnknown)
        mType = type;
    else if (type != mType)
        whole = false;
    got(archive->ReadInt(&mId));
    archive->ReadString(&mName);
    // The scene grid's bookkeeping. An actor that stands in the grid keeps
    // its own: the stored cells would leave it behind in the grid's cells
    // when it moves or goes.
    int32_t grid[5] = {mCellMinX, mCellMinY, mCellMaxX, mCellMaxY, mQueryStamp};
    for (int32_t& value : grid)
        got(archive->ReadInt(&value));
    // A negative mCellMinX means that the actor does not stand in the grid, so the stored cells
    // and stamp can be taken over directly.
    if (mCellMinX < 0)
    {
        mCellMinX = grid[0];
        mCellMinY = grid[1];
        mCellMaxX = grid[2];
        mCellMaxY = grid[3];
        mQueryStamp = grid[4];
    }
    else if (EScene* scene = EScene::GetInstance(); scene != nullptr && scene->IsLoadingSaveGame())
    {
        // one that entered the grid before its record came (a fire object
        // its owner made) takes the stored stamp all the same
        scene->GetGrid().KeepLoadedStamp(this, grid[4]);
    }
    // The arrays start from the present corners, so a vector that does not arrive leaves the old
    // values, and w is carried over because the archive has none.
    float min[3] = {mBoxMin.x, mBoxMin.y, mBoxMin.z};
    float max[3] = {mBoxMax.x, mBoxMax.y, mBoxMax.z};
    got(archive->ReadVector(min));
    got(archive->ReadVector(max));
    mBoxMin = kit::Vector(min[0], min[1], min[2], mBoxMin.w);
    mBoxMax = kit::Vector(max[0], max[1], max[2], mBoxMax.w);
    got(archive->ReadBool(&mBoxEmpty));
    got(archive->ReadBool(&mHidden));
    got(archive->ReadBool(&mBurning));
    // Older saves end before these two values, which then keep what the actor already has.
    if (archive->GetVersion() >= kActorSaveFirstWithNetRounds)
    {
        got(archive->ReadInt(&mExtra));
        got(archive->ReadInt(&mNetRoundsWaited));
    }
    return whole;
}

// Half the box's diagonal: a box of 2 by 4 by 4 has a diagonal of 6 and a radius of 3.
float EActor::GetRadius() const
{
    const float dx = mBoxMax.x - mBoxMin.x;
    const float dy = mBoxMax.y - mBoxMin.y;
    const float dz = mBoxMax.z - mBoxMin.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) * 0.5f;
}

// The same in plan, without the height: a box of 6 by 8 has half sides 3 and 4 and a radius of 5.
// The circle encloses the whole box, so it reaches beyond the sides.
float EActor::GetRadius2D() const
{
    const float hx = (mBoxMax.x - mBoxMin.x) / 2.0f;
    const float hy = (mBoxMax.y - mBoxMin.y) / 2.0f;
    return std::sqrt(hx * hx + hy * hy);
}

kit::Vector EActor::GetCenter() const
{
    return kit::Vector(mBoxMin.x + (mBoxMax.x - mBoxMin.x) * 0.5f, mBoxMin.y + (mBoxMax.y - mBoxMin.y) * 0.5f,
                       mBoxMin.z + (mBoxMax.z - mBoxMin.z) * 0.5f, 1.0f);
}

// The chain stops at the first failed write, which leaves the fields before it in the file.
// ReadMapData expects this same order.
bool EActor::WriteMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    return WriteInt(file, kActorMapVersion) && WriteInt(file, mType) && WriteInt(file, mId) &&
           WriteWStringToFile(file, mName) && WriteFloat(file, mBoxMin.x) && WriteFloat(file, mBoxMin.y) &&
           WriteFloat(file, mBoxMin.z) && WriteFloat(file, mBoxMax.x) && WriteFloat(file, mBoxMax.y) &&
           WriteFloat(file, mBoxMax.z);
}

// Everything is read into locals and stored at the end, so a refused or damaged record leaves the
// actor as it was.
bool EActor::ReadMapData(BLFile* file)
{
    if (file == nullptr)
        return false;
    int32_t version = 0;
    if (!ReadInt(file, version))
        return false;
    // A newer record may have another layout, so it is refused before any field is read.
    if (version > kActorMapVersion)
    {
        ConsolePrintf("?Invalid actor version");
        return false;
    }
    int32_t type = 0;
    int32_t id = 0;
    if (!ReadInt(file, type) || !ReadInt(file, id))
        return false;
    if (version < kActorMapFirstWithTypeBit)
    {
        // the bit's index; one that names no bit of a 32-bit word is no type
        if (type < 0 || type > 30)
            return false;
        // A stored 4 becomes 16. Index 31 was refused above because it would give the sign bit.
        type = 1 << type;
    }
    // The type names the class that reads the record: a blank actor takes
    // it, a typed one refuses another class's record, whose fields it would
    // otherwise be taken for.
    if (mType != kActorUnknown && type != mType)
    {
        const char* stored = GetActorTypeName(type);
        const char* own = GetActorTypeName(mType);
        ConsolePrintf("?Actor %d: a record of type %d (%s) cannot be read as %s", id, type,
                      stored != nullptr ? stored : "no actor type", own != nullptr ? own : "no actor type");
        return false;
    }
    BLWString name;
    if (!ReadName(file, version >= kActorMapFirstWithWideName, name))
        return false;
    // Records from before the box keep the actor's present corners, since these values are then
    // written back unchanged.
    float box[6] = {mBoxMin.x, mBoxMin.y, mBoxMin.z, mBoxMax.x, mBoxMax.y, mBoxMax.z};
    if (version >= kActorMapFirstWithBox)
    {
        for (float& value : box)
            if (!ReadFloat(file, value))
                return false;
    }
    mType = type;
    mId = id;
    mName = name;
    mBoxMin = kit::Vector(box[0], box[1], box[2], mBoxMin.w);
    mBoxMax = kit::Vector(box[3], box[4], box[5], mBoxMax.w);
    return true;
}

// Gives a point beside this actor, towards the other one, at the sum of both plan radii from this
// centre. With centres at (0,0,0) and (10,0,0) and radii 3 and 2 the result is (5,0,0). The height
// stays that of this centre; without another actor the result is the centre itself.
kit::Vector EActor::GetCommandTargetPosition(const EActor* other, int32_t mode, const kit::Vector& hint) const
{
    (void)mode;
    (void)hint;
    const kit::Vector centre = GetCenter();
    kit::Vector p = centre;
    if (other == nullptr)
        return p;
    const kit::Vector target = other->GetCenter();
    float dx = target.x - centre.x;
    float dy = target.y - centre.y;
    float dz = target.z - centre.z;
    // The length includes the height difference, so a target above or below shortens the step in
    // plan: for an offset of (3,0,4) dx becomes 0.6, and the point moves 0.6 times the sum of the
    // radii.
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Skips the division for coinciding centres, which would give no numbers.
    if (length > 0.0f)
    {
        dx /= length;
        dy /= length;
        dz /= length;
    }
    // Centres this close give no usable direction, so the x axis is taken and the point still
    // leaves the centre.
    if (length < 0.01f)
        dx = 1.0f;
    const float r = GetRadius2D();
    const float ro = other->GetRadius2D();
    p.x += r * dx;
    p.y += r * dy;
    p.x += ro * dx;
    p.y += ro * dy;
    p.z = centre.z;
    return p;
}

void EActor::DrawBoundingBox(uint8_t a, uint8_t b, uint8_t c) const
{
    if (mBoxEmpty)
        return;
    // Full opacity in the top byte, then a, b and c downwards: 255, 128 and 0 give 0xFFFF8000.
    const uint32_t colour = 0xFF000000u + a * 65536u + b * 256u + c;
    kit::GetRenderer().DrawBoundingBox(kit::BoundingBox(mBoxMin, mBoxMax), colour, 1.0f);
}

// Mode 0 is a question: it leaves the stream alone and answers 2 when something is waiting to be
// sent, otherwise 0. The other modes write the delta and answer 1 when it holds a change, 0 when
// it is three false flags.
int32_t EActor::NetWriteDelta(EArchive* stream, int32_t mode)
{
    // Without mNetCopy neither state counts as changed, which is also what allows the code below
    // to use mNetCopy without another test.
    const bool hiddenChanged = mNetCopy != nullptr && mHidden != mNetCopy->mHidden;
    const bool burningChanged = mNetCopy != nullptr && mBurning != mNetCopy->mBurning;
    if (mode == 0)
        return mNameChanged || hiddenChanged || burningChanged ? 2 : 0;

    int32_t result = 0;
    stream->WriteBool(mNameChanged);
    if (mNameChanged)
    {
        result = 1;
        mNetRoundsWaited = 0;
        if (mode == 1)
        {
            // With the mark cleared here, a name goes out once and then not again until SetName
            // sets the mark.
            mNameChanged = false;
            EArchiveStringTable::Create()->WriteString(stream, mName);
            if (mNetCopy != nullptr)
                mNetCopy->mName = mName;
        }
    }
    // The flag is written even when false, because the reader expects name, hidden and burning in
    // this fixed order.
    stream->WriteBool(hiddenChanged);
    if (hiddenChanged)
    {
        result = 1;
        stream->WriteBool(mHidden);
        // Bringing the copy up to date ends the difference, so the next call does not send the
        // same value again.
        mNetCopy->mHidden = mHidden;
        mNetRoundsWaited = 0;
    }
    stream->WriteBool(burningChanged);
    if (burningChanged)
    {
        result = 1;
        stream->WriteBool(mBurning);
        mNetCopy->mBurning = mBurning;
        mNetRoundsWaited = 0;
    }
    return result;
}

// Mirrors the write order of NetWriteDelta: a flag, then its value if the flag is true. Changes
// read before a failure stay in the actor.
void EActor::NetReadDelta(EArchive* stream)
{
    // A value that cannot be read marks the stream failed and ends the read:
    // the message's reader drops the rest of the message.
    const auto fail = [stream]() { stream->MarkReadFailed(); };
    bool changed = false;
    if (stream->ReadBool(&changed) <= 0)
        return fail();
    // The name goes straight into mName and not through SetName, so a received name is not marked
    // for sending back.
    if (changed && !EArchiveStringTable::Create()->ReadString(stream, &mName))
        return fail();
    changed = false;
    if (stream->ReadBool(&changed) <= 0)
        return fail();
    if (changed)
    {
        bool hidden = false;
        if (stream->ReadBool(&hidden) <= 0)
            return fail();
        // The copy takes the received value too, so a later NetWriteDelta does not find a
        // difference in what came from the network.
        if (mNetCopy != nullptr)
            mNetCopy->mHidden = hidden;
        if (hidden)
            Hide();
        else
            Show();
    }
    changed = false;
    if (stream->ReadBool(&changed) <= 0)
        return fail();
    if (changed && stream->ReadBool(&mBurning) <= 0)
        return fail();
}

// Marks the name as changed even when it equals the old one.
void EActor::SetName(const BLWString& name)
{
    mName = name;
    mNameChanged = true;
}

// The result refers to a member that is rewritten at every call, so a reference kept from earlier
// shows the new text after a rename and another call.
const BLString& EActor::GetNameA()
{
    mNameA = mName.ToNarrow();
    return mNameA;
}

// Case does not matter, so "unnamed" counts as no name too. ClassifyNetState uses this to decide
// whether liquids and virtual objects are sent.
bool EActor::IsNamed() const
{
    return !mName.IsEmpty() && mName.NotEqualsNoCase(u"Unnamed");
}

// The zero corners are no real box; mBoxEmpty says so. Without it the next point would stretch a
// box from the origin.
void EActor::ResetBoundingBox()
{
    mBoxMin = kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    mBoxMax = kit::Vector(0.0f, 0.0f, 0.0f, 0.0f);
    mBoxEmpty = true;
}

void EActor::ExtendBoundingBox(float x, float y, float z)
{
    // The first point becomes both corners: after a reset, (5,6,7) gives a box of size zero at
    // that point.
    if (mBoxEmpty)
    {
        mBoxMin.x = mBoxMax.x = x;
        mBoxMin.y = mBoxMax.y = y;
        mBoxMin.z = mBoxMax.z = z;
        mBoxEmpty = false;
        return;
    }
    float* mins[3] = {&mBoxMin.x, &mBoxMin.y, &mBoxMin.z};
    float* maxs[3] = {&mBoxMax.x, &mBoxMax.y, &mBoxMax.z};
    const float values[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // One value cannot lie below the minimum and above the maximum, so the else loses nothing
        // as long as the corners are in order. A range of 2 to 5 becomes 2 to 7 with 7, and 1 to 5
        // with 1.
        if (*mins[axis] > values[axis])
            *mins[axis] = values[axis];
        else if (*maxs[axis] < values[axis])
            *maxs[axis] = values[axis];
    }
}

void EActor::ExtendBoundingBox(const kit::Vector& point)
{
    ExtendBoundingBox(point.x, point.y, point.z);
}

// Each axis is extended on its own, so two opposite corners do in either order.
void EActor::ExtendBoundingBox(const kit::Vector& min, const kit::Vector& max)
{
    ExtendBoundingBox(min);
    ExtendBoundingBox(max);
}

// The gap in plan between the two enclosing circles, negative when they overlap: centres 10 apart
// with radii 3 and 4 give 3, centres 5 apart give -2. The other actor must not be null.
float EActor::GetDistance(const EActor* other) const
{
    const kit::Vector a = GetCenter();
    const kit::Vector b = other->GetCenter();
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy) - GetRadius2D() - other->GetRadius2D();
}

// Negative inside the circle: with radius 5, a point 3 from the centre gives -2.
float EActor::GetDistanceToPoint(float x, float y) const
{
    const kit::Vector c = GetCenter();
    const float dx = x - c.x;
    const float dy = y - c.y;
    return std::sqrt(dx * dx + dy * dy) - GetRadius2D();
}

// The point's height is not used.
float EActor::GetDistanceToPoint(const kit::Vector& point) const
{
    return GetDistanceToPoint(point.x, point.y);
}

EObject* EActor::AsObject(EActor* actor)
{
    return AsExactly<EObject>(actor, kActorObject);
}
EHouse* EActor::AsHouse(EActor* actor)
{
    return AsExactly<EHouse>(actor, kActorHouse);
}
EVehicle* EActor::AsVehicle(EActor* actor)
{
    return AsExactly<EVehicle>(actor, kActorVehicle);
}
EPerson* EActor::AsPerson(EActor* actor)
{
    return AsExactly<EPerson>(actor, kActorPerson);
}
ELiquid* EActor::AsLiquid(EActor* actor)
{
    return AsExactly<ELiquid>(actor, kActorLiquid);
}
EVirtualObject* EActor::AsVirtualObject(EActor* actor)
{
    return AsExactly<EVirtualObject>(actor, kActorVirtualObject);
}
EFireObject* EActor::AsFireObject(EActor* actor)
{
    return AsExactly<EFireObject>(actor, kActorFireObject);
}
EPath* EActor::AsPath(EActor* actor)
{
    return AsExactly<EPath>(actor, kActorPath);
}
EForceField* EActor::AsForceField(EActor* actor)
{
    return AsExactly<EForceField>(actor, kActorForceField);
}
EForceVolume* EActor::AsForceVolume(EActor* actor)
{
    return AsExactly<EForceVolume>(actor, kActorForceVolume);
}
ETrigger* EActor::AsTrigger(EActor* actor)
{
    return AsExactly<ETrigger>(actor, kActorTrigger);
}
EStreet* EActor::AsStreet(EActor* actor)
{
    return AsExactly<EStreet>(actor, kActorStreet);
}
EOpenHouse* EActor::AsOpenHouse(EActor* actor)
{
    return AsExactly<EOpenHouse>(actor, kActorOpenHouse);
}
ESpawnPoint* EActor::AsSpawnPoint(EActor* actor)
{
    return AsExactly<ESpawnPoint>(actor, kActorSpawnPoint);
}
EDetailPolygon* EActor::AsDetailPolygon(EActor* actor)
{
    return AsExactly<EDetailPolygon>(actor, kActorDetailPolygon);
}
EWaitingPoint* EActor::AsWaitingPoint(EActor* actor)
{
    return AsExactly<EWaitingPoint>(actor, kActorWaitingPoint);
}
EAmbientPolygon* EActor::AsAmbientPolygon(EActor* actor)
{
    return AsExactly<EAmbientPolygon>(actor, kActorAmbientPolygon);
}
EBridgeInstallPoint* EActor::AsBridgeInstallPoint(EActor* actor)
{
    return AsExactly<EBridgeInstallPoint>(actor, kActorBridgeInstallPoint);
}
EStoppingPoint* EActor::AsStoppingPoint(EActor* actor)
{
    return AsExactly<EStoppingPoint>(actor, kActorStoppingPoint);
}
EDecal* EActor::AsDecal(EActor* actor)
{
    return AsExactly<EDecal>(actor, kActorDecal);
}
EStartEntryPoint* EActor::AsStartEntryPoint(EActor* actor)
{
    return AsExactly<EStartEntryPoint>(actor, kActorStartEntryPoint);
}
// Takes a whole family of types, unlike the casts above. The static_cast holds as long as
// IsGenericActorType accepts just the codes of classes derived from EGenericObject.
EGenericObject* EActor::AsGenericObject(EActor* actor)
{
    return actor != nullptr && IsGenericActorType(actor->GetType()) ? static_cast<EGenericObject*>(actor)
                                                                    : nullptr;
}

// The type decides first, then for some types the name, and for the rest the game type. The name
// must therefore be set before this runs, since SetName does not classify again.
void EActor::ClassifyNetState()
{
    switch (mType)
    {
    case kActorHouse:
    case kActorVehicle:
    case kActorPerson:
    case kActorOpenHouse:
        mNetState = kNetAlwaysSent;
        return;
    case kActorUnknown:
    case kActorPath:
    case kActorForceField:
    case kActorForceVolume:
    case kActorTrigger:
    case kActorStreet:
    case kActorSpawnPoint:
    case kActorDetailPolygon:
    case kActorWaitingPoint:
    case kActorAmbientPolygon:
    case kActorBridgeInstallPoint:
    case kActorStoppingPoint:
    case kActorDecal:
        mNetState = kNetNeverSent;
        return;
    case kActorVirtualObject:
    {
        // traffic areas switch their terrain while the game runs
        static const char16_t kTraffic[] = u"traffic";
        bool traffic = true;
        // Compares the first seven characters, case included: "traffic_01" matches.
        for (int32_t i = 0; i < 7; ++i)
            traffic = traffic && mName.GetAt(i) == kTraffic[i];
        mNetState = traffic || IsNamed() ? kNetAlwaysSent : kNetNeverSent;
        return;
    }
    case kActorLiquid:
        mNetState = IsNamed() ? kNetAlwaysSent : kNetNeverSent;
        return;
    // Fire objects have states of their own, which MarkActive, MarkChanged, MarkIdle and MarkSent
    // step through.
    case kActorFireObject:
        mNetState = kNetFireIdle;
        return;
    default:
        break;
    }
    // Reached by types without a case above, such as kActorObject. Outside the lobby and loading
    // game types they are all sent; otherwise a plain object decides for itself and the others are
    // not sent.
    const QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && !IsLobbyOrLoadingGameType(game->GetGameType()))
    {
        mNetState = kNetAlwaysSent;
        return;
    }
    if (mType != kActorObject)
    {
        mNetState = kNetNeverSent;
        return;
    }
    const EGenericObject* object = static_cast<const EGenericObject*>(this);
    mNetState = object->ClassifyObjectNetState();
}

// True for the states in which the actor is not waiting in the network queue and is not sent all
// the time.
bool EActor::IsNetIdle() const
{
    return mNetState == kNetNeverSent || mNetState == kNetOnDemandIdle || mNetState == kNetFireIdle;
}

// For a fire object this starts a lasting activity: kNetFireQueuedChanged survives MarkSent, so
// the actor stays queued until MarkIdle and a further MarkSent. An on-demand actor is queued for
// one send.
void EActor::MarkActive()
{
    if (mNetState == kNetOnDemandIdle)
    {
        // Leaving the idle state together with queueing means that a second call does not append
        // the actor again.
        mNetState = kNetOnDemandQueued;
        QueueForNetwork(this);
    }
    else if (mNetState == kNetFireIdle)
    {
        mNetState = kNetFireQueuedChanged;
        QueueForNetwork(this);
    }
    else if (mNetState == kNetFireQueued)
        mNetState = kNetFireQueuedChanged;
}

// Asks for a single send: a fire object goes to kNetFireQueued, which the next MarkSent ends. One
// that is already queued keeps its state.
void EActor::MarkChanged()
{
    if (mNetState == kNetOnDemandIdle)
    {
        mNetState = kNetOnDemandQueued;
        QueueForNetwork(this);
    }
    else if (mNetState == kNetFireIdle)
    {
        mNetState = kNetFireQueued;
        QueueForNetwork(this);
    }
}

// Does not take the actor out of the queue, so its last state can still be sent; MarkSent removes
// it afterwards.
void EActor::MarkIdle()
{
    if (mNetState == kNetFireQueuedChanged)
        mNetState = kNetFireQueued;
}

// Example for a fire object: MarkActive gives kNetFireQueuedChanged, MarkSent changes nothing,
// MarkIdle gives kNetFireQueued, and the next MarkSent makes it idle and removes it from the
// queue.
void EActor::MarkSent()
{
    if (mNetState == kNetOnDemandQueued)
    {
        mNetState = kNetOnDemandIdle;
        UnqueueFromNetwork(this);
    }
    else if (mNetState == kNetFireQueued)
    {
        mNetState = kNetFireIdle;
        UnqueueFromNetwork(this);
    }
}

// Keeps one bit per player in mNetInterest; player 2 has the mask 4.
void EActor::SetInterestBit(int32_t player, float minX, float minY, float maxX, float maxY)
{
    const int32_t bit = 1 << player;
    // Clearing first lets the bit go when the actor has left the area since the last call.
    mNetInterest &= ~bit;
    // The whole box must lie inside in plan, edges included: a box from 10 to 20 does not count in
    // an area from 0 to 15, but does in one from 10 to 20.
    if (minX <= mBoxMin.x && mBoxMax.x <= maxX && minY <= mBoxMin.y && mBoxMax.y <= maxY)
        mNetInterest |= bit;
}
