// The open house's map record, save state and network delta.
//
// Map record: the generic object's record, then a 4-byte version word
// (257); nothing follows it. The doors come from the prototype.
//
// Save state, after the generic object's: the wall models, the door models
// (count, then key and child record each), the ceiling's child record, the
// interior flag, the door states (count; id, state, centre offset and the
// swing's own values each), the squad and the other occupants (count, then
// identifiers), the interior-forced and ladder flags, the jump pad (state,
// identifier), the basket flag and the ladder vehicle. The tail is read
// whole before anything of the house changes: a short record or a count
// the archive cannot hold fails and leaves the house's own fields as they
// were.
//
// Delta, after the generic object's: six blocks, each opened by its changed
// bit in every writing mode: the doors (mode 1: the door states that differ
// from the last-sent copy, as pairs of id and state), the interior-forced,
// ladder and basket flags, the jump pad (mode 1: state and identifier) and
// the house-light mode (mode 1: the mode).

#include "game/controller/GameQueries.h"
#include "game/objects/ChildModelStateRecord.h"
#include "game/objects/EOpenHouse.h"
#include "game/scene/EOpenHousePrototype.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t kMapVersion = 257;
// The object flags the open house reads of its map record.
constexpr uint32_t kFlagLocked = 0x2;
constexpr uint32_t kFlagAccessible = 0x40;

// The smallest stored forms, for the count tests: a part (key and child
// record), a door state (id, state, offset, two durations, elapsed time,
// phase), an identifier, a delta's door pair.
constexpr int64_t kPartBytes = 4 + childmodelrecord::kBytes;
constexpr int64_t kDoorStateBytes = 4 + 4 + 12 + 4 + 4 + 4 + 4;
constexpr int64_t kIdBytes = 4;
constexpr int64_t kDoorPairBytes = 8;

bool MakingShadowCopy()
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->IsBuildingNetworkCopy();
}

// Hands a swing its four saved values through the swing's own reader:
// read from the record into an unbound swing (which turns no entity), and
// from there into a swing bound to its door.
class SwingValues : public EArchive
{
public:
    SwingValues(float openTime, float closeTime, float elapsed, int32_t phase)
        : mFloats{openTime, closeTime, elapsed}, mPhase(phase)
    {
    }
    explicit SwingValues(const EDoorAnimator& from)
        : SwingValues(from.GetOpenTime(), from.GetCloseTime(), from.GetElapsed(), from.GetState())
    {
    }
    int32_t ReadFloat(float* value) override
    {
        if (mNextFloat >= 3)
            return 0;
        *value = mFloats[mNextFloat++];
        return 4;
    }
    int32_t ReadInt(int32_t* value) override
    {
        *value = mPhase;
        return 4;
    }

private:
    float mFloats[3];
    int32_t mPhase;
    int32_t mNextFloat = 0;
};

// The swing's values as the record stores them; the swing's reader refuses
// a phase outside 0 to 3, which fails the record.
void ReadSwing(saverecord::Reader& in, EDoorAnimator& swing)
{
    float openTime = 0.0f;
    float closeTime = 0.0f;
    float elapsed = 0.0f;
    int32_t phase = 0;
    in.Float(openTime);
    in.Float(closeTime);
    in.Float(elapsed);
    in.Int(phase);
    if (!in.Ok())
        return;
    SwingValues values(openTime, closeTime, elapsed, phase);
    if (!swing.SerializeFrom(&values))
        in.Fail();
}

void ReadParts(saverecord::Reader& in, std::vector<std::pair<int32_t, ChildModelState>>& parts)
{
    uint32_t count = 0;
    in.CountOf(count, kPartBytes);
    for (uint32_t k = 0; in.Ok() && k < count; ++k)
    {
        int32_t key = 0;
        ChildModelState state;
        in.Int(key);
        childmodelrecord::Read(in, state);
        parts.emplace_back(key, std::move(state));
    }
}

void WriteParts(EArchive* archive, const EGenericObject::ChildModelMap& parts)
{
    archive->WriteCount(static_cast<uint32_t>(parts.size()));
    for (const auto& [key, state] : parts)
    {
        archive->WriteInt(key);
        childmodelrecord::Write(archive, state);
    }
}

void ReadOccupants(saverecord::Reader& in, std::vector<int32_t>& ids)
{
    int32_t count = 0;
    in.IntCountOf(count, kIdBytes);
    for (int32_t k = 0; in.Ok() && k < count; ++k)
    {
        int32_t id = -1;
        in.Int(id);
        ids.push_back(id);
    }
}

void WriteOccupants(EArchive* archive, const std::vector<int32_t>& ids)
{
    archive->WriteInt(static_cast<int32_t>(ids.size()));
    for (int32_t id : ids)
        archive->WriteInt(id);
}

} // namespace

// ---- Map record

bool EOpenHouse::WriteMapData(BLFile* file)
{
    return EGenericObject::WriteMapData(file) && maprecord::WriteInt(file, static_cast<int32_t>(kMapVersion));
}

bool EOpenHouse::ReadMapData(BLFile* file)
{
    if (!EGenericObject::ReadMapData(file))
        return false;
    int32_t word = 0;
    if (!maprecord::ReadInt(file, word))
    {
        ConsolePrintf("?Open house record ends early");
        return false;
    }
    if (static_cast<uint32_t>(word) > kMapVersion)
    {
        ConsolePrintf("?Invalid open house version");
        return false;
    }
    LoadModel(static_cast<const char*>(nullptr));
    // an identifier another actor holds leaves the house out of the scene
    if (!RegisterSelf())
        return false;

    const EOpenHousePrototype* prototype = GetHousePrototype();
    if (prototype != nullptr)
    {
        const bool locked = (mFlags & kFlagLocked) != 0;
        for (const auto& child : prototype->mDoors)
        {
            const EPrototypeDoor* door = child->AsDoor();
            if (door == nullptr || !door->mEntrance)
                continue;
            auto state = mDoorStates.find(door->mId);
            if (state == mDoorStates.end())
                continue;
            if (locked)
                state->second.mState = kDoorLocked;
            else if (state->second.mState == kDoorLocked)
                state->second.mState = kDoorClosed;
        }
    }

    // the rule flag: the single-player rules are off
    const QOR::Game* game = RunningGame();
    if (game != nullptr && !game->HasSinglePlayerRules() && (mFlags & kFlagAccessible) == 0 &&
        !IsEntranceLocked())
        ConsolePrintf("?Inaccessible open house at (%.0f / %.0f)", static_cast<double>(mPosition.x),
                      static_cast<double>(mPosition.y));
    return true;
}

// ---- Save state

bool EOpenHouse::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EGenericObject::SerializeTo(archive))
        return false;
    WriteParts(archive, mWallModels);
    WriteParts(archive, mDoorModels);
    childmodelrecord::Write(archive, mCeilingModel);
    archive->WriteBool(mInteriorShown != 0);
    archive->WriteCount(static_cast<uint32_t>(mDoorStates.size()));
    bool ok = true;
    for (auto& [id, door] : mDoorStates)
    {
        archive->WriteInt(door.mId);
        archive->WriteInt(door.mState);
        saverecord::WriteVector(archive, door.mCenterOffset);
        ok = door.mSwing.SerializeTo(archive) && ok;
    }
    WriteOccupants(archive, mSquadOccupants);
    WriteOccupants(archive, mOtherOccupants);
    archive->WriteBool(mInteriorForced != 0);
    archive->WriteBool(mLadderInstalled != 0);
    archive->WriteInt(mJumpPadState);
    archive->WriteInt(mJumpPadId);
    archive->WriteBool(mBasketAtHouse != 0);
    archive->WriteInt(mLadderVehicleId);
    return ok;
}

namespace
{

// The open house's part of a save record, as read.
struct OpenHouseRecord
{
    struct Door
    {
        int32_t id = 0;
        int32_t state = EOpenHouse::kDoorClosed;
        kit::Vector offset{0.0f, 0.0f, 0.0f, 1.0f};
        // read unbound: it turns no entity
        EDoorAnimator swing;
    };
    std::vector<std::pair<int32_t, ChildModelState>> walls;
    std::vector<std::pair<int32_t, ChildModelState>> doors;
    ChildModelState ceiling;
    bool interiorShown = false;
    std::vector<Door> doorStates;
    std::vector<int32_t> squad;
    std::vector<int32_t> others;
    bool interiorForced = false;
    bool ladderInstalled = false;
    int32_t jumpPadState = 0;
    int32_t jumpPadId = 0;
    bool basketAtHouse = false;
    int32_t ladderVehicleId = -1;
};

bool ReadOpenHouseRecord(EArchive* archive, OpenHouseRecord& r)
{
    saverecord::Reader in(archive);
    ReadParts(in, r.walls);
    ReadParts(in, r.doors);
    childmodelrecord::Read(in, r.ceiling);
    in.Bool(r.interiorShown);
    uint32_t doorCount = 0;
    in.CountOf(doorCount, kDoorStateBytes);
    for (uint32_t k = 0; in.Ok() && k < doorCount; ++k)
    {
        OpenHouseRecord::Door door;
        in.Int(door.id);
        in.Int(door.state);
        in.Vector(door.offset);
        ReadSwing(in, door.swing);
        r.doorStates.push_back(std::move(door));
    }
    ReadOccupants(in, r.squad);
    ReadOccupants(in, r.others);
    in.Bool(r.interiorForced);
    in.Bool(r.ladderInstalled);
    in.Int(r.jumpPadState);
    in.Int(r.jumpPadId);
    in.Bool(r.basketAtHouse);
    in.Int(r.ladderVehicleId);
    return in.Ok();
}

} // namespace

bool EOpenHouse::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EGenericObject::SerializeFrom(archive))
        return false;
    OpenHouseRecord r;
    if (!ReadOpenHouseRecord(archive, r))
    {
        ConsolePrintf("?Open house %d: the save record is damaged", GetId());
        return false;
    }
    const bool copying = MakingShadowCopy();
    EScene* scene = EScene::GetInstance();

    // the parts: a live house builds them anew from the prototype, the
    // shadow copy keeps what it read
    if (!copying)
        DestroyPartEntities();
    for (auto& [key, state] : r.walls)
        mWallModels.emplace(key, std::move(state));
    for (auto& [key, state] : r.doors)
        mDoorModels.emplace(key, std::move(state));
    mCeilingModel = std::move(r.ceiling);
    if (!copying)
    {
        mDoorStates.clear();
        UpdateChildModels();
    }
    mInteriorShown = r.interiorShown ? 1 : 0;

    // a saved door state binds to its prototype door and door model; one
    // whose door is gone, or that a rebuilt state replaces, is dropped
    // without turning anything
    const EOpenHousePrototype* prototype = GetHousePrototype();
    for (OpenHouseRecord::Door& saved : r.doorStates)
    {
        EPrototypeDoor* door = prototype != nullptr ? prototype->FindDoorById(saved.id) : nullptr;
        auto model = mDoorModels.find(saved.id);
        if (door == nullptr || model == mDoorModels.end() || mDoorStates.count(saved.id) != 0)
            continue;
        DoorState state;
        state.mId = saved.id;
        state.mState = saved.state;
        state.mCenterOffset = saved.offset;
        state.mSwing = EDoorAnimator(this, door, &model->second);
        SwingValues values(saved.swing);
        state.mSwing.SerializeFrom(&values);
        mDoorStates.emplace(saved.id, std::move(state));
    }

    // occupants that name no person are dropped; a client keeps no other
    // occupants
    mSquadOccupants.clear();
    mSquadOccupants.reserve(r.squad.size());
    for (int32_t id : r.squad)
    {
        if (scene != nullptr && scene->GetPerson(id) != nullptr)
            mSquadOccupants.push_back(id);
    }
    mOtherOccupants.clear();
    if (!InClientGame())
    {
        for (int32_t id : r.others)
        {
            if (scene != nullptr && scene->GetPerson(id) != nullptr)
                mOtherOccupants.push_back(id);
        }
    }

    mInteriorForced = r.interiorForced ? 1 : 0;
    mLadderInstalled = r.ladderInstalled ? 1 : 0;
    mJumpPadState = r.jumpPadState;
    mJumpPadId = r.jumpPadId;
    mBasketAtHouse = r.basketAtHouse ? 1 : 0;
    mLadderVehicleId = r.ladderVehicleId;

    if (!copying)
    {
        if (mVisibilityHeld)
            MakeInvisible();
        RefreshRenderEffect();
    }
    RefreshDoors();
    mExtinguishView = 0;
    return true;
}

// ---- Delta

int32_t EOpenHouse::NetWriteDelta(EArchive* stream, int32_t mode)
{
    EOpenHouse* copy = EActor::AsOpenHouse(GetNetCopy());
    if (copy == this)
        copy = nullptr;
    // without a copy the house is compared with itself
    const EOpenHouse& c = copy != nullptr ? *copy : *this;
    const bool forced = mInteriorForced != c.mInteriorForced;
    const bool ladder = mLadderInstalled != c.mLadderInstalled;
    const bool basket = mBasketAtHouse != c.mBasketAtHouse;
    const bool jumpPad = mJumpPadState != c.mJumpPadState || mJumpPadId != c.mJumpPadId;
    const bool light = mHouseLightMode != c.mHouseLightMode;

    if (mode == 0)
    {
        int32_t answer = EGenericObject::NetWriteDelta(stream, 0);
        if (mDoorsChanged != 0)
            answer = std::max(answer, 1);
        if (forced)
            return 2;
        if (ladder || basket)
            answer = std::max(answer, 1);
        if (jumpPad || light)
            return 2;
        return answer;
    }

    int32_t result = EGenericObject::NetWriteDelta(stream, mode);
    const auto sent = [this, &result]()
    {
        result = std::max(result, 1);
        SetNetRoundsWaited(0);
    };

    // 1 the doors whose state the copy does not have yet
    stream->WriteBool(mDoorsChanged != 0);
    if (mDoorsChanged != 0)
    {
        if (mode == 1)
        {
            std::vector<std::pair<int32_t, int32_t>> pairs;
            if (copy != nullptr)
            {
                for (auto& [id, sentState] : copy->mDoorStates)
                {
                    auto own = mDoorStates.find(id);
                    if (own == mDoorStates.end() || own->second.mState == sentState.mState)
                        continue;
                    sentState.mState = own->second.mState;
                    pairs.emplace_back(id, own->second.mState);
                }
            }
            stream->WriteInt(static_cast<int32_t>(pairs.size()));
            for (const auto& [id, state] : pairs)
            {
                stream->WriteInt(id);
                stream->WriteInt(state);
            }
            mDoorsChanged = 0;
        }
        sent();
    }

    // 2-4 the flags, brought into the copy in every writing mode
    const auto flag = [&](bool changed, uint8_t value, uint8_t EOpenHouse::*field)
    {
        stream->WriteBool(changed);
        if (!changed)
            return;
        stream->WriteBool(value != 0);
        if (copy != nullptr)
            copy->*field = value;
        sent();
    };
    flag(forced, mInteriorForced, &EOpenHouse::mInteriorForced);
    flag(ladder, mLadderInstalled, &EOpenHouse::mLadderInstalled);
    flag(basket, mBasketAtHouse, &EOpenHouse::mBasketAtHouse);

    // 5-6 the jump pad and the light mode, with their values in mode 1 only
    stream->WriteBool(jumpPad);
    if (jumpPad)
    {
        if (mode == 1)
        {
            stream->WriteInt(mJumpPadState);
            stream->WriteInt(mJumpPadId);
            if (copy != nullptr)
            {
                copy->mJumpPadState = mJumpPadState;
                copy->mJumpPadId = mJumpPadId;
            }
        }
        sent();
    }
    stream->WriteBool(light);
    if (light)
    {
        if (mode == 1)
        {
            stream->WriteInt(mHouseLightMode);
            if (copy != nullptr)
                copy->mHouseLightMode = mHouseLightMode;
        }
        sent();
    }
    return result;
}

void EOpenHouse::NetReadDelta(EArchive* stream)
{
    EGenericObject::NetReadDelta(stream);
    if (stream->HasReadFailed())
        return;
    const auto readBit = [stream](bool& out) { return stream->ReadBool(&out) > 0; };
    const auto readInt = [stream](int32_t& out) { return stream->ReadInt(&out) > 0; };

    // the whole delta first: a damaged one changes nothing
    bool changed = false;
    std::vector<std::pair<int32_t, int32_t>> doors;
    if (!readBit(changed))
        return stream->MarkReadFailed();
    if (changed)
    {
        int32_t count = 0;
        if (!readInt(count) || !saverecord::CountFits(stream, count, kDoorPairBytes))
            return stream->MarkReadFailed();
        for (int32_t k = 0; k < count; ++k)
        {
            int32_t id = 0;
            int32_t state = 0;
            if (!readInt(id) || !readInt(state))
                return stream->MarkReadFailed();
            doors.emplace_back(id, state);
        }
    }
    bool flags[3] = {mInteriorForced != 0, mLadderInstalled != 0, mBasketAtHouse != 0};
    for (bool& value : flags)
    {
        if (!readBit(changed) || (changed && !readBit(value)))
            return stream->MarkReadFailed();
    }
    bool jumpPadChanged = false;
    int32_t jumpPadState = mJumpPadState;
    int32_t jumpPadId = mJumpPadId;
    if (!readBit(jumpPadChanged) || (jumpPadChanged && (!readInt(jumpPadState) || !readInt(jumpPadId))))
        return stream->MarkReadFailed();
    bool lightChanged = false;
    int32_t lightMode = 0;
    if (!readBit(lightChanged) || (lightChanged && !readInt(lightMode)))
        return stream->MarkReadFailed();

    // doors: brought to the received state the way the server got there,
    // then holding it as received
    for (const auto& [id, state] : doors)
    {
        if (mDoorStates.count(id) == 0)
            continue;
        if (state == kDoorOpen)
            OpenDoor(id);
        else if (state == kDoorClosed)
            CloseDoor(id);
        else if (state == kDoorAlwaysOpen)
            RemoveDoor(id);
        auto door = mDoorStates.find(id);
        if (door != mDoorStates.end())
            door->second.mState = state;
    }

    const uint8_t before[2] = {mInteriorForced, mBasketAtHouse};
    mInteriorForced = flags[0] ? 1 : 0;
    mLadderInstalled = flags[1] ? 1 : 0;
    mBasketAtHouse = flags[2] ? 1 : 0;
    // the entrance follows a change of the interior flags; the copy kept
    // for the house remembers the values it was judged by
    EOpenHouse* copy = EActor::AsOpenHouse(GetNetCopy());
    if (copy == this)
        copy = nullptr;
    const uint8_t kept[2] = {copy != nullptr ? copy->mInteriorForced : before[0],
                             copy != nullptr ? copy->mBasketAtHouse : before[1]};
    if (mInteriorForced != kept[0] || mBasketAtHouse != kept[1])
    {
        if (copy != nullptr)
        {
            copy->mInteriorForced = mInteriorForced;
            copy->mBasketAtHouse = mBasketAtHouse;
        }
        UpdateEntrance();
    }

    if (jumpPadChanged)
    {
        mJumpPadState = jumpPadState;
        mJumpPadId = jumpPadId;
    }
    if (lightChanged)
        SetHouseLightMode(lightMode);
}
