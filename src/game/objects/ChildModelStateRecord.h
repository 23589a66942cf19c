#pragma once
// The saved form of a child model record, shared by every list of them in
// a save game (the generic object's children, the open house's walls, doors
// and ceiling): id, enabled, local rotation, local position, stage mask,
// emitter, visible. The entity and the animation player are not saved.

#include "game/objects/ChildModelState.h"
#include "game/world/SaveRecordIO.h"

#include <cstdint>

namespace childmodelrecord
{

// The smallest stored form, for the count tests of the lists.
constexpr int64_t kBytes = 4 + 1 + 36 + 12 + 4 + 1 + 1;

inline void Write(EArchive* archive, const ChildModelState& state)
{
    archive->WriteInt(state.mId);
    archive->WriteBool(state.mEnabled);
    archive->WriteMatrix3x3(state.mLocalRotation.m);
    saverecord::WriteVector(archive, state.mLocalPosition);
    archive->WriteInt(state.mStageMask);
    archive->WriteBool(state.mEmitter);
    archive->WriteBool(state.mVisible);
}

inline void Read(saverecord::Reader& in, ChildModelState& state)
{
    in.Int(state.mId);
    in.Bool(state.mEnabled);
    in.Matrix(state.mLocalRotation);
    in.Vector(state.mLocalPosition);
    in.Int(state.mStageMask);
    in.Bool(state.mEmitter);
    in.Bool(state.mVisible);
}

} // namespace childmodelrecord
