// The generic object's network delta: what the server sends of a changed
// object each network tick and how a client applies it.
//
// Wire form after the actor's part: per item a changed bit, then the value
// only when the bit is 1, in this order:
//   1 carrier (int)            2 container (int)
//   only while the object is free (neither carried nor in a container; the
//   two items above bring the client to the same answer):
//   3 speed (float)            4 route window (int first index, route nodes)
//   5 position (vector)        6 rotation (quaternion as 4 floats)
//   7 route distance (float)   8 server route distance (float)
//   then always:
//   9 placement (int)          10 animation (table string, bit looped, bit
//                                 immediate)
//   11 flags (int)             12 kinematic (bit)
//   13 linked person (int)     14 contained objects (count, ints)
//   15 commandable (bit)       16 can take orders (bit)
//   17 command table (count of groups; per group: int group, int n, n x
//      (narrow string, bit enabled))
//   18 command states (entries of bit 1, int group, int index, bit enabled;
//      a bit 0 ends the list)
//   19 traffic-light state (int)    20 replicated byte (bit)
//   21 may dive (bit)               22 replicated int (int)
//   23 in grid (bit)                24 occupants (count, ints)
//   25 has link (bit)               26 in water (bit)
//   27 carried person (int)         28 pulled object (int)
//   29 fire hose (int)              30 burn stage (int)
//   31 fire signal (bit)            32 lights deleted (no value)
//   33 light changes (count; per change byte type, bit on)
//   34 owner (int)                  35 head action type id (byte)
//   36 house (int)                  37 incident role (int)
//   38 visibility held (bit)        39 heat bar shown (bit)
//   40 average fire temperature (float)
//   41 average maximum temperature (float)
//   42 use progress (float)         43 heating (bit)
// Priorities (mode 0): 1 for speed, position (2 beyond 500 units),
// rotation, animation, traffic light, burn stage, fire signal and light
// changes; the temperature and progress items by their size; 2 for the rest.

#include "game/actions/EAction.h"
#include "game/actions/EActionTypeRegistry.h"
#include "game/commands/ECommand.h"
#include "game/commands/ECommandManager.h"
#include "game/map/ELightSource.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/router/ERouterPath.h"
#include "game/scene/EScene.h"
#include "game/scene/PrototypeAnimation.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "platform/kit/KitMemory.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr float kPositionThreshold = 2.0f;
constexpr float kPositionUrgent = 500.0f;
constexpr float kRotationThreshold = 0.01f;
constexpr float kSpeedThreshold = 0.1f;
// The route window: nodes are sent while the unit is within this distance
// of the end of what was sent, this far ahead each time.
constexpr float kRouteLead = 2000.0f;
constexpr float kRouteWindow = 4000.0f;

constexpr uint8_t kFindPathKind = ActionTypeIdOf("EActionFindPath");
constexpr uint8_t kMoveKind = ActionTypeIdOf("EActionMove");
constexpr uint8_t kUseKind = ActionTypeIdOf("EActionUse");

// Begins each item: in mode 0 it only notes the priority of a change; in
// the write modes it writes the changed bit and answers whether the value
// follows.
struct DeltaWriter
{
    EArchive* stream;
    int32_t mode;
    EActor* actor;
    int32_t priority = 0;
    bool written = false;

    bool Item(bool changed, int32_t itemPriority)
    {
        if (mode == 0)
        {
            if (changed)
                priority = std::max(priority, itemPriority);
            return false;
        }
        stream->WriteBool(changed);
        if (changed)
        {
            written = true;
            actor->SetNetRoundsWaited(0);
        }
        return changed;
    }
};

const char* AnimationName(const PrototypeAnimation* animation)
{
    return animation != nullptr && animation->mName.GetText() != nullptr ? animation->mName.GetText()
                                                                         : "none";
}

float Distance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float RotationDifference(const kit::Matrix3& a, const kit::Matrix3& b)
{
    float sum = 0.0f;
    for (int i = 0; i < 9; ++i)
        sum += std::fabs(a.m[i] - b.m[i]);
    return sum;
}

// The first node at or beyond the distance; count when none.
int32_t FirstNodeFrom(const ERouterPath& route, float distance)
{
    const int32_t count = route.GetNodeCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (route.GetNode(i).mDistance >= distance)
            return i;
    }
    return count;
}

// Readers of one value each: false when the stream ran dry.
bool ReadBit(EArchive* stream, bool& out)
{
    return stream->ReadBool(&out) > 0;
}

bool ReadInt(EArchive* stream, int32_t& out)
{
    return stream->ReadInt(&out) > 0;
}

bool ReadFloat(EArchive* stream, float& out)
{
    return stream->ReadFloat(&out) > 0;
}

// A narrow text (32-bit length, then the bytes); false when it cannot be
// read whole.
bool ReadNarrowText(EArchive* stream, BLString& out)
{
    char* text = nullptr;
    const int32_t bits = stream->ReadText(&text);
    if (bits < 0 || text == nullptr)
    {
        kit::HeapFree(text);
        return false;
    }
    out = BLString(text);
    kit::HeapFree(text);
    return true;
}

// A count and that many identifiers; the list grows only by what really
// arrives, so a lying count allocates nothing beyond the message.
bool ReadIdList(EArchive* stream, std::vector<int32_t>& out)
{
    uint32_t count = 0;
    if (stream->ReadCount(&count) <= 0)
        return false;
    std::vector<int32_t> ids;
    for (uint32_t i = 0; i < count; ++i)
    {
        int32_t id = 0;
        if (!ReadInt(stream, id))
            return false;
        ids.push_back(id);
    }
    out = std::move(ids);
    return true;
}

void WriteIdList(EArchive* stream, const std::vector<int32_t>& ids)
{
    stream->WriteCount(static_cast<uint32_t>(ids.size()));
    for (int32_t id : ids)
        stream->WriteInt(id);
}

using CommandTable = EGenericObject::CommandTable;
using CommandList = EGenericObject::CommandList;

CommandTable::Node* FindGroup(const CommandTable& table, int32_t group)
{
    for (CommandTable::Node* node = table.First(); node != nullptr; node = table.Next(node))
    {
        if (node->mKey == group)
            return node;
    }
    return nullptr;
}

// The index-th entry of the group; null when the group is shorter.
EGenericObject::CommandEntry* EntryAt(CommandTable::Node* group, int32_t index)
{
    if (group == nullptr || index < 0)
        return nullptr;
    int32_t i = 0;
    for (auto* node = group->mValue.GetHead(); node != nullptr; node = node->mNext, ++i)
    {
        if (i == index)
            return &node->mItem;
    }
    return nullptr;
}

void WriteCommandTable(EArchive* stream, const CommandTable& table)
{
    stream->WriteCount(static_cast<uint32_t>(table.GetCount()));
    for (CommandTable::Node* group = table.First(); group != nullptr; group = table.Next(group))
    {
        stream->WriteInt(group->mKey);
        int32_t n = 0;
        for (auto* node = group->mValue.GetHead(); node != nullptr; node = node->mNext)
            ++n;
        stream->WriteInt(n);
        for (auto* node = group->mValue.GetHead(); node != nullptr; node = node->mNext)
        {
            const ECommand* command = node->mItem.mCommand;
            stream->WriteString(command != nullptr ? command->GetName() : BLString(""));
            stream->WriteBool(node->mItem.mEnabled != 0);
        }
    }
}

// The table as it arrives: names are looked up in the command manager (an
// unknown one is left out); a group that came already is skipped, its
// entries consumed.
bool ReadCommandTable(EArchive* stream, CommandTable& out)
{
    uint32_t groups = 0;
    if (stream->ReadCount(&groups) <= 0)
        return false;
    const ECommandManager* manager = ECommandManager::GetInstance();
    CommandTable table;
    for (uint32_t g = 0; g < groups; ++g)
    {
        int32_t group = 0;
        int32_t n = 0;
        if (!ReadInt(stream, group) || !ReadInt(stream, n) || n < 0)
            return false;
        const bool skip = FindGroup(table, group) != nullptr;
        CommandList list;
        for (int32_t i = 0; i < n; ++i)
        {
            BLString name;
            bool enabled = false;
            if (!ReadNarrowText(stream, name) || !ReadBit(stream, enabled))
                return false;
            ECommand* command = manager != nullptr && !skip ? manager->Find(name) : nullptr;
            if (command != nullptr)
                list.PushBack(EGenericObject::CommandEntry{command, static_cast<uint8_t>(enabled ? 1 : 0)});
        }
        if (!skip && !list.IsEmpty())
            table.Insert(group, list);
    }
    out = table;
    return true;
}

} // namespace

// ---- Writing ----

float EGenericObject::ComputeUseProgress() const
{
    const EScene* scene = EScene::GetInstance();
    const EPerson* user = scene != nullptr ? EActor::AsPerson(scene->GetGenericObject(mUserId)) : nullptr;
    const EAction* action = user != nullptr ? user->GetCurrentAction() : nullptr;
    if (action == nullptr || action->GetTypeId() != kUseKind)
        return -1.0f;
    return action->GetUseProgress();
}

bool EGenericObject::FindDueRouteNodes(const EGenericObject* copy, int32_t& first, int32_t& last,
                                       float& sentDistance) const
{
    sentDistance = mRouteSentDistance;
    first = -1;
    last = -1;
    const ERouterPath* route = mRoutePath.get();
    if (route == nullptr)
        return false;
    const int32_t count = route->GetNodeCount();
    bool due = false;

    // a new route: from the first node the client does not have yet
    if (route->IsChanged())
    {
        const ERouterPath empty;
        const ERouterPath& sent = copy->mRoutePath != nullptr ? *copy->mRoutePath : empty;
        const int32_t k = route->FindFirstDifference(sent);
        if (k >= count && k >= 0)
        {
            // the route got shorter: the client cuts its own there
            first = k;
            last = k - 1;
            sentDistance = route->GetLength();
            due = true;
        }
        else if (k >= 0)
        {
            const float m = route->GetNode(k).mDistance;
            if (sentDistance > m)
                sentDistance = m - 1.0f;
        }
    }

    // the window ahead of the unit
    const float covered = GetRouteDistance();
    while (sentDistance - covered < kRouteLead && route->GetLength() > sentDistance)
    {
        const int32_t from = FirstNodeFrom(*route, sentDistance + 0.1f);
        if (from >= count)
            break;
        int32_t to = FirstNodeFrom(*route, sentDistance + kRouteWindow);
        to = std::clamp(to, from, count - 1);
        if (first < 0 || from < first)
            first = from;
        last = std::max(last, to);
        sentDistance = route->GetNode(to).mDistance;
        due = true;
    }
    return due;
}

int32_t EGenericObject::NetWriteDelta(EArchive* stream, int32_t mode)
{
    const int32_t base = EActor::NetWriteDelta(stream, mode);
    EGenericObject* copy = EActor::AsGenericObject(GetNetCopy());
    // Without a copy every compared item reads unchanged: the object is
    // compared with itself, and nothing of it is touched.
    const bool hasCopy = copy != nullptr && copy != this;
    EGenericObject* c = hasCopy ? copy : this;
    const bool update = mode == 1 && hasCopy;

    DeltaWriter w{stream, mode, this};
    w.priority = base;
    w.written = base != 0;

    // 1-2 carrier and container
    if (w.Item(mCarrierId != c->mCarrierId, 2))
    {
        stream->WriteInt(mCarrierId);
        if (update)
            c->mCarrierId = mCarrierId;
    }
    if (w.Item(mContainerId != c->mContainerId, 2))
    {
        stream->WriteInt(mContainerId);
        if (update)
            c->mContainerId = mContainerId;
    }

    // 3-8 the movement block; the copy now has the carrier and container
    // the client will have, so both sides agree whether it follows
    if (IsFree())
    {
        // 3 speed: a stop is sent one tick late, through the copy's speed
        // negated by the first write
        const float speedGap = std::fabs(mReplicatedSpeed - c->mReplicatedSpeed);
        bool sendSpeed = false;
        bool delayStop = false;
        if (!(mPhysicsDriven && !mPhysicsSettled) && speedGap > kSpeedThreshold)
        {
            if (mReplicatedSpeed != 0.0f || c->mReplicatedSpeed <= 0.0f)
                sendSpeed = true;
            else
                delayStop = true;
        }
        if (mode == 0 && delayStop)
            w.priority = std::max(w.priority, 1);
        if (w.Item(sendSpeed, 1))
        {
            stream->WriteFloat(mReplicatedSpeed);
            if (update)
                c->mReplicatedSpeed = mReplicatedSpeed;
        }
        if (delayStop && update)
            c->mReplicatedSpeed = -c->mReplicatedSpeed;

        // 4 route window
        int32_t first = -1;
        int32_t last = -1;
        float sentDistance = mRouteSentDistance;
        const bool routeDue = FindDueRouteNodes(c, first, last, sentDistance);
        if (w.Item(routeDue, 2))
        {
            stream->WriteInt(first);
            mRoutePath->SerializeRangeTo(stream, first, last + 1);
            if (update)
                c->mRoutePath = std::make_unique<ERouterPath>(*mRoutePath);
        }
        if (mode == 1)
        {
            mRouteSentDistance = sentDistance;
            if (mRoutePath != nullptr)
                mRoutePath->SetChanged(false);
        }
        const bool fromStart = routeDue && first == 0;

        // 5-6 position and rotation, not while kinematic on a route
        const bool kinematicRoute = mKinematic && mRoutePath != nullptr && mRoutePath->GetNodeCount() > 0;
        const float moved = Distance(mPosition, c->mPosition);
        if (w.Item(!kinematicRoute && moved > kPositionThreshold, moved > kPositionUrgent ? 2 : 1))
        {
            const float value[3] = {mPosition.x, mPosition.y, mPosition.z};
            stream->WriteVector(value);
            if (update)
                c->mPosition = mPosition;
        }
        if (w.Item(!kinematicRoute && RotationDifference(mRotation, c->mRotation) > kRotationThreshold, 1))
        {
            const kit::Quaternion q = kit::Quaternion::FromMatrix(mRotation);
            const float value[4] = {q.x, q.y, q.z, q.w};
            stream->WriteFloat4(value);
            if (update)
                c->mRotation = mRotation;
        }

        // 7-8 route distances
        if (w.Item(mRouteDistance != c->mRouteDistance || fromStart, 2))
        {
            stream->WriteFloat(mRouteDistance);
            if (update)
                c->mRouteDistance = mRouteDistance;
        }
        if (w.Item(mRouteDistanceServer != c->mRouteDistanceServer || fromStart, 2))
        {
            stream->WriteFloat(mRouteDistanceServer);
            if (update)
                c->mRouteDistanceServer = mRouteDistanceServer;
        }
    }

    // 9 placement
    if (w.Item(mPlacement != c->mPlacement, 2))
    {
        stream->WriteInt(mPlacement);
        if (update)
            c->mPlacement = mPlacement;
    }
    // 10 animation
    const BLString animation(AnimationName(mCurrentAnimation));
    if (w.Item(!animation.EqualsNoCase(AnimationName(c->mCurrentAnimation)), 1))
    {
        EArchiveStringTable::Create()->WriteString(stream, animation);
        stream->WriteBool(mAnimationLooped);
        stream->WriteBool(mAnimationImmediate);
        if (update)
        {
            c->mCurrentAnimation = mCurrentAnimation;
            c->mAnimationLooped = mAnimationLooped;
            c->mAnimationImmediate = mAnimationImmediate;
        }
    }
    // 11-13 flags, kinematic, linked person
    if (w.Item(mFlags != c->mFlags, 2))
    {
        stream->WriteInt(static_cast<int32_t>(mFlags));
        if (update)
            c->mFlags = mFlags;
    }
    if (w.Item(mKinematic != c->mKinematic, 2))
    {
        stream->WriteBool(mKinematic);
        if (update)
            c->mKinematic = mKinematic;
    }
    if (w.Item(mLinkedPersonId != c->mLinkedPersonId, 2))
    {
        stream->WriteInt(mLinkedPersonId);
        if (update)
            c->mLinkedPersonId = mLinkedPersonId;
    }
    // 14 contained objects
    if (w.Item(mContainedIds != c->mContainedIds, 2))
    {
        WriteIdList(stream, mContainedIds);
        if (update)
            c->mContainedIds = mContainedIds;
    }
    // 15-16
    if (w.Item(mCommandable != c->mCommandable, 2))
    {
        stream->WriteBool(mCommandable);
        if (update)
            c->mCommandable = mCommandable;
    }
    if (w.Item(mCanTakeOrders != c->mCanTakeOrders, 2))
    {
        stream->WriteBool(mCanTakeOrders);
        if (update)
            c->mCanTakeOrders = mCanTakeOrders;
    }
    // 17 command table: the copy takes a clone of it
    if (w.Item(hasCopy && mCommandsChanged != 0, 2))
    {
        WriteCommandTable(stream, mCommands);
        if (update)
            c->mCommands = mCommands;
    }
    if (mode == 1 && hasCopy)
        mCommandsChanged = 0;
    // 18 command states: the entries whose enabled byte differs from the
    // copy's entry in the same place, then one 0 bit
    if (w.Item(hasCopy && mCommandStatesChanged != 0, 2))
    {
        for (CommandTable::Node* group = mCommands.First(); group != nullptr; group = mCommands.Next(group))
        {
            CommandTable::Node* sent = FindGroup(c->mCommands, group->mKey);
            int32_t index = 0;
            for (auto* node = group->mValue.GetHead(); node != nullptr; node = node->mNext, ++index)
            {
                CommandEntry* other = EntryAt(sent, index);
                if (other != nullptr && other->mEnabled == node->mItem.mEnabled)
                    continue;
                stream->WriteBool(true);
                stream->WriteInt(group->mKey);
                stream->WriteInt(index);
                stream->WriteBool(node->mItem.mEnabled != 0);
                if (update && other != nullptr)
                    other->mEnabled = node->mItem.mEnabled;
            }
        }
        stream->WriteBool(false);
    }
    if (mode == 1 && hasCopy)
        mCommandStatesChanged = 0;
    // 19 traffic light
    if (w.Item(mTrafficState != c->mTrafficState, 1))
    {
        stream->WriteInt(mTrafficState);
        if (update)
            c->mTrafficState = mTrafficState;
    }
    // 20-23
    if (w.Item(mReplicatedByte != c->mReplicatedByte, 2))
    {
        stream->WriteBool(mReplicatedByte != 0);
        if (update)
            c->mReplicatedByte = mReplicatedByte;
    }
    if (w.Item(mMayDive != c->mMayDive, 2))
    {
        stream->WriteBool(mMayDive);
        if (update)
            c->mMayDive = mMayDive;
    }
    if (w.Item(mReplicatedInt != c->mReplicatedInt, 2))
    {
        stream->WriteInt(mReplicatedInt);
        if (update)
            c->mReplicatedInt = mReplicatedInt;
    }
    if (w.Item(mInGrid != c->mInGrid, 2))
    {
        stream->WriteBool(mInGrid);
        if (update)
            c->mInGrid = mInGrid;
    }
    // 24 occupants
    if (w.Item(mOccupantIds != c->mOccupantIds, 2))
    {
        WriteIdList(stream, mOccupantIds);
        if (update)
            c->mOccupantIds = mOccupantIds;
    }
    // 25-29
    if (w.Item(mHasLink != c->mHasLink, 2))
    {
        stream->WriteBool(mHasLink);
        if (update)
            c->mHasLink = mHasLink;
    }
    if (w.Item(mInWater != c->mInWater, 2))
    {
        stream->WriteBool(mInWater);
        if (update)
            c->mInWater = mInWater;
    }
    if (w.Item(mCarriedPersonId != c->mCarriedPersonId, 2))
    {
        stream->WriteInt(mCarriedPersonId);
        if (update)
            c->mCarriedPersonId = mCarriedPersonId;
    }
    if (w.Item(mPulledObjectId != c->mPulledObjectId, 2))
    {
        stream->WriteInt(mPulledObjectId);
        if (update)
            c->mPulledObjectId = mPulledObjectId;
    }
    if (w.Item(mFirehoseId != c->mFirehoseId, 2))
    {
        stream->WriteInt(mFirehoseId);
        if (update)
            c->mFirehoseId = mFirehoseId;
    }
    // 30-31 burn stage and fire signal
    if (w.Item(mBurnStage != c->mBurnStage, 1))
    {
        stream->WriteInt(mBurnStage);
        if (update)
            c->mBurnStage = mBurnStage;
    }
    if (w.Item(mFireSignal != c->mFireSignal, 1))
    {
        stream->WriteBool(mFireSignal != 0);
        if (update)
            c->mFireSignal = mFireSignal;
    }
    // 32 lights deleted: once, then the copy has none either
    if (w.Item(mLights.empty() && !c->mLights.empty(), 2) && update)
        c->DeleteLights();
    // 33 light changes, emptied once written
    if (w.Item(!mLightChanges.empty(), 1))
    {
        stream->WriteCount(static_cast<uint32_t>(mLightChanges.size()));
        for (const auto& [type, on] : mLightChanges)
        {
            stream->WriteUChar(type);
            stream->WriteBool(on != 0);
        }
    }
    if (mode == 1)
        mLightChanges.clear();
    // 34 owner
    if (w.Item(mOwner != c->mOwner, 2))
    {
        stream->WriteInt(mOwner);
        if (update)
            c->mOwner = mOwner;
    }
    // 35 head action: the last kind sent is kept in mCurrentActionKind
    const EAction* head = mActionList.GetHead();
    const uint8_t kind = head != nullptr ? head->GetTypeId() : 0;
    if (w.Item(kind != mCurrentActionKind, 2))
    {
        stream->WriteUChar(kind);
        if (mode == 1)
            mCurrentActionKind = kind;
    }
    // 36-38
    if (w.Item(mHouseId != c->mHouseId, 2))
    {
        stream->WriteInt(mHouseId);
        if (update)
            c->mHouseId = mHouseId;
    }
    if (w.Item(mIncidentRole != c->mIncidentRole, 2))
    {
        stream->WriteInt(mIncidentRole);
        if (update)
            c->mIncidentRole = mIncidentRole;
    }
    if (w.Item(mVisibilityHeld != c->mVisibilityHeld, 2))
    {
        stream->WriteBool(mVisibilityHeld);
        if (update)
            c->mVisibilityHeld = mVisibilityHeld;
    }
    // 39 heat bar shown
    const bool barShown = mHeatBarTime < 1;
    if (w.Item(barShown != (c->mHeatBarTime < 1), 2))
    {
        stream->WriteBool(barShown);
        if (update)
            c->mHeatBarTime = mHeatBarTime;
    }
    // 40-41 temperatures, by their size against the maximum
    int32_t temperaturePriority = 0;
    if (mAverageMaxTemperature > 0.0f)
    {
        const float now = mAverageFireTemperature;
        const float sent = c->mAverageFireTemperature;
        const float gap = std::fabs(now - sent);
        if ((now < 1.0f) != (sent < 1.0f) || gap > 0.1f * mAverageMaxTemperature)
            temperaturePriority = 2;
        else if (gap > 0.02f * mAverageMaxTemperature)
            temperaturePriority = 1;
    }
    if (w.Item(temperaturePriority > 0, temperaturePriority))
    {
        stream->WriteFloat(mAverageFireTemperature);
        if (update)
            c->mAverageFireTemperature = mAverageFireTemperature;
    }
    if (w.Item(mAverageMaxTemperature != c->mAverageMaxTemperature, 2))
    {
        stream->WriteFloat(mAverageMaxTemperature);
        if (update)
            c->mAverageMaxTemperature = mAverageMaxTemperature;
    }
    // 42 use progress
    mProgress = ComputeUseProgress();
    const float progressGap = std::fabs(mProgress - c->mProgress);
    const int32_t progressPriority = progressGap > 0.1f ? 2 : (progressGap > 0.02f ? 1 : 0);
    if (w.Item(progressPriority > 0, progressPriority))
    {
        stream->WriteFloat(mProgress);
        if (update)
            c->mProgress = mProgress;
    }
    // 43 heating, shown only under the drone's highlight
    const bool heating = mHeating && mDroneHighlight;
    if (w.Item(heating != c->mHeating, 2))
    {
        stream->WriteBool(heating);
        if (update)
            c->mHeating = heating;
    }

    if (mode == 0)
        return w.priority;
    return w.written ? 1 : 0;
}

// ---- Reading ----

void EGenericObject::NetReadDelta(EArchive* stream)
{
    EActor::NetReadDelta(stream);
    if (stream->HasReadFailed())
        return;
    EGenericObject* copy = EActor::AsGenericObject(GetNetCopy());
    if (copy == this)
        copy = nullptr;
    const auto fail = [stream]() { stream->MarkReadFailed(); };
    bool changed = false;
    int32_t value = 0;

    // 1-2
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mCarrierId)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mContainerId)))
        return fail();

    // 3-8 the movement block
    if (IsFree())
    {
        if (!ReadBit(stream, changed) || (changed && !ReadFloat(stream, mReplicatedSpeed)))
            return fail();
        if (!ReadBit(stream, changed))
            return fail();
        if (changed)
        {
            int32_t first = 0;
            ERouterPath received;
            if (!ReadInt(stream, first) || !received.SerializeFrom(stream))
                return fail();
            if (mRoutePath == nullptr)
                mRoutePath = std::make_unique<ERouterPath>();
            mRoutePath->Truncate(first);
            mRoutePath->AppendPath(received, 0, false);
        }
        if (!ReadBit(stream, changed))
            return fail();
        if (changed)
        {
            float position[3] = {0.0f, 0.0f, 0.0f};
            if (stream->ReadVector(position) <= 0)
                return fail();
            const kit::Vector target(position[0], position[1], position[2], 1.0f);
            // the object takes the previous target; the new one waits in
            // the copy, towards which the client moves it
            if (copy != nullptr)
            {
                if (copy->mPosition.x != kUnsetPosition.x || copy->mPosition.y != kUnsetPosition.y ||
                    copy->mPosition.z != kUnsetPosition.z)
                    SetPosition(copy->mPosition);
                copy->mPosition = target;
            }
            else
            {
                SetPosition(target);
            }
        }
        if (!ReadBit(stream, changed))
            return fail();
        if (changed)
        {
            float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            if (stream->ReadFloat4(q) <= 0)
                return fail();
            const kit::Matrix3 target = kit::Quaternion{q[0], q[1], q[2], q[3]}.Normalized().ToMatrix();
            if (copy != nullptr)
            {
                SetRotation(copy->mRotation);
                copy->mRotation = target;
            }
            else
            {
                SetRotation(target);
            }
        }
        float distance = 0.0f;
        if (!ReadBit(stream, changed) || (changed && !ReadFloat(stream, distance)))
            return fail();
        if (changed)
            SetRouteDistance(distance);
        if (!ReadBit(stream, changed) || (changed && !ReadFloat(stream, mRouteDistanceServer)))
            return fail();
    }

    // 9-10 placement and animation
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mPlacement)))
        return fail();
    if (!ReadBit(stream, changed))
        return fail();
    if (changed)
    {
        BLString name;
        bool looped = false;
        bool immediate = false;
        if (!EArchiveStringTable::Create()->ReadString(stream, &name) || !ReadBit(stream, looped) ||
            !ReadBit(stream, immediate))
            return fail();
        PlayAnimation(name, looped ? 1 : 0, immediate ? 1 : 0, 0);
    }
    // 11-13
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, value)))
        return fail();
    if (changed)
    {
        const uint32_t old = mFlags;
        mFlags = static_cast<uint32_t>(value);
        OnFlagsChanged(mFlags, old);
    }
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, mKinematic)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mLinkedPersonId)))
        return fail();
    if (changed)
    {
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->RebuildObject(this);
    }
    // 14-16
    if (!ReadBit(stream, changed) || (changed && !ReadIdList(stream, mContainedIds)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, mCommandable)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, mCanTakeOrders)))
        return fail();
    // 17 command table
    if (!ReadBit(stream, changed) || (changed && !ReadCommandTable(stream, mCommands)))
        return fail();
    // 18 command states
    if (!ReadBit(stream, changed))
        return fail();
    if (changed)
    {
        bool more = false;
        if (!ReadBit(stream, more))
            return fail();
        while (more)
        {
            int32_t group = 0;
            int32_t index = 0;
            bool enabled = false;
            if (!ReadInt(stream, group) || !ReadInt(stream, index) || !ReadBit(stream, enabled) ||
                !ReadBit(stream, more))
                return fail();
            if (CommandEntry* entry = EntryAt(FindGroup(mCommands, group), index))
                entry->mEnabled = enabled ? 1 : 0;
        }
    }
    // 19 traffic light
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mTrafficState)))
        return fail();
    if (changed)
    {
        switch (mTrafficState)
        {
        case 0:
            SetTrafficLamps(1);
            break;
        case 1:
            SetTrafficLamps(2);
            break;
        case 2:
            SetTrafficLamps(3);
            break;
        case 3:
            mTrafficTimer = 0.85f;
            SetTrafficLamps(2);
            break;
        default:
            break;
        }
    }
    // 20-23
    bool bit = false;
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, bit)))
        return fail();
    if (changed)
        mReplicatedByte = bit ? 1 : 0;
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, mMayDive)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mReplicatedInt)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, bit)))
        return fail();
    if (changed)
        SetInGrid(bit);
    // 24-29
    if (!ReadBit(stream, changed) || (changed && !ReadIdList(stream, mOccupantIds)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, mHasLink)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, mInWater)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mCarriedPersonId)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, value)))
        return fail();
    if (changed)
        SetPulledObject(value);
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mFirehoseId)))
        return fail();
    // 30-31
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, value)))
        return fail();
    if (changed)
        SetBurnStage(value);
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, bit)))
        return fail();
    if (changed)
        SetFireSignal(bit);
    // 32 lights deleted
    if (!ReadBit(stream, changed))
        return fail();
    if (changed)
        DeleteLights();
    // 33 light changes: all of them read before any is applied
    if (!ReadBit(stream, changed))
        return fail();
    if (changed)
    {
        uint32_t count = 0;
        if (stream->ReadCount(&count) <= 0)
            return fail();
        std::vector<std::pair<uint8_t, bool>> changes;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint8_t type = 0;
            bool on = false;
            if (stream->ReadUChar(&type) <= 0 || !ReadBit(stream, on))
                return fail();
            changes.emplace_back(type, on);
        }
        for (const auto& [type, on] : changes)
            SetLightTypeState(type, on ? 1 : 0);
    }
    // 34-35
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mOwner)))
        return fail();
    if (!ReadBit(stream, changed))
        return fail();
    if (changed)
    {
        uint8_t kind = 0;
        if (stream->ReadUChar(&kind) <= 0)
            return fail();
        mCurrentActionKind = kind;
        mMoving = kind == kFindPathKind || kind == kMoveKind;
        mOnRoute = kind == kFindPathKind;
    }
    // 36 house: a person moves into that open house
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, value)))
        return fail();
    if (changed)
    {
        EPerson* person = EActor::AsPerson(this);
        const EScene* scene = EScene::GetInstance();
        EOpenHouse* house = value >= 0 && scene != nullptr ? scene->GetOpenHouse(value) : nullptr;
        if (person != nullptr && (value < 0 || house != nullptr))
            person->SetHouse(house);
        else
            mHouseId = value;
    }
    // 37-39
    if (!ReadBit(stream, changed) || (changed && !ReadInt(stream, mIncidentRole)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, bit)))
        return fail();
    if (changed)
    {
        if (bit)
            MakeInvisible();
        else
            mVisibilityHeld = false;
    }
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, bit)))
        return fail();
    if (changed)
        mHeatBarTime = bit ? 0 : 10;
    // 40-43
    if (!ReadBit(stream, changed) || (changed && !ReadFloat(stream, mAverageFireTemperature)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadFloat(stream, mAverageMaxTemperature)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadFloat(stream, mProgress)))
        return fail();
    if (!ReadBit(stream, changed) || (changed && !ReadBit(stream, bit)))
        return fail();
    if (changed)
        mHeating = bit;
}
