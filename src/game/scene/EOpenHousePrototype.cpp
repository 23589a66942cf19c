/*
 * Keeps a house as a base prototype plus a ceiling, walls and doors that it owns, and carries
 * these through copying, searching, resolving and the file. The overrides pair the base class's
 * step with the same step for the house's own parts, so a new kind of part needs a place in Copy,
 * FindChildById, ResolveChildren, CollectPrototypeFiles, WriteElement and ReadElement.
 * WriteElement also resolves the ceiling and the walls, as their prototypes must be at hand to be
 * saved.
 */
#include "game/scene/EOpenHousePrototype.h"

#include <algorithm>

namespace
{

// The part's prototype resolved and written to its own file, in the form
// of the file being written.
void SavePartPrototype(EPrototypeChild& part, bool binary)
{
    // A part whose prototype cannot be resolved has nothing to save; its entry in the house's own
    // file is written all the same.
    if (!part.ResolvePrototype())
        return;
    EPrototype* prototype = part.GetPrototype();
    if (binary)
        prototype->SaveBinary();
    else
        prototype->Save();
}

// The digits count through the flat array, not rows and columns: m04 is element 4, the middle of
// the 3x3 matrix.
const char* const kMatrixNames[9] = {"m00", "m01", "m02", "m03", "m04", "m05", "m06", "m07", "m08"};

} // namespace

// The base is told not to load, because a virtual call made while the base is being built would
// not reach this class's ReadElement. The load runs once the ceiling, lists and jump-pad fields
// exist.
EOpenHousePrototype::EOpenHousePrototype(const BLWString& directory, const BLWString& path)
    : EPrototype(kTypeOpenHouse, directory, path, LoadMode::kNoLoad)
{
    (void)Load(path);
}

EOpenHousePrototype::EOpenHousePrototype(const BLWString& directory, const BLWString& name,
                                         const BLWString& path)
    : EPrototype(kTypeOpenHouse, directory, name, path)
{
}

EOpenHousePrototype::EOpenHousePrototype(const EOpenHousePrototype& other)
    : EPrototype(kTypeOpenHouse, other.GetDirectory(), other.GetName(), other.GetFileName())
{
    Copy(other);
}

void EOpenHousePrototype::Copy(const EOpenHousePrototype& source)
{
    if (&source == this)
        return;
    AssignBase(source);
    mCeiling = source.mCeiling != nullptr ? source.mCeiling->Clone() : nullptr;
    CopyChildList(source.mWalls, mWalls);
    CopyChildList(source.mDoors, mDoors);
    mJumppadUsed = source.mJumppadUsed;
    std::copy(std::begin(source.mJumppadPosition), std::end(source.mJumppadPosition), mJumppadPosition);
    std::copy(std::begin(source.mJumppadOrientation), std::end(source.mJumppadOrientation),
              mJumppadOrientation);
}

// Ids are tried in the base list, the ceiling, the doors and then the walls, and the first match
// wins.
EPrototypeChild* EOpenHousePrototype::FindChildById(int32_t id) const
{
    if (EPrototypeChild* child = EPrototype::FindChildById(id))
        return child;
    if (mCeiling != nullptr && mCeiling->mId == id)
        return mCeiling.get();
    if (EPrototypeChild* door = FindChildInList(mDoors, id))
        return door;
    return FindChildInList(mWalls, id);
}

void EOpenHousePrototype::ResolveChildren()
{
    // A ceiling that does not resolve is dropped, so a later save has no "Ceiling" element.
    if (mCeiling != nullptr && !mCeiling->ResolvePrototype())
        mCeiling.reset();
    ResolveChildList(mWalls);
    ResolveChildList(mDoors);
    EPrototype::ResolveChildren();
}

bool EOpenHousePrototype::CollectPrototypeFiles(std::vector<BLWString>& list) const
{
    if (mCeiling != nullptr && mCeiling->GetPrototype() != nullptr)
        list.push_back(mCeiling->GetPrototype()->GetFileName());
    for (const PartList* parts : {&mWalls, &mDoors})
    {
        for (const auto& part : *parts)
        {
            // Parts without a prototype add nothing, and a prototype used by ten walls is listed
            // ten times.
            if (part->GetPrototype() != nullptr)
                list.push_back(part->GetPrototype()->GetFileName());
        }
    }
    return EPrototype::CollectPrototypeFiles(list);
}

void EOpenHousePrototype::WriteElement(const PrototypeElement& root) const
{
    EPrototype::WriteElement(root);
    const bool binary = root.IsBinary();
    if (mCeiling != nullptr)
    {
        mCeiling->Write(root.AddChild("Ceiling"));
        SavePartPrototype(*mCeiling, binary);
    }
    if (!mWalls.empty())
    {
        PrototypeElement walls = root.AddChild("Walls");
        for (const auto& wall : mWalls)
        {
            wall->Write(walls);
            SavePartPrototype(*wall, binary);
        }
    }
    if (!mDoors.empty())
    {
        PrototypeElement doors = root.AddChild("Doors");
        for (const auto& door : mDoors)
            door->Write(doors);
    }
    // Written even when unused. The fourth position component is not stored, and four decimals
    // turn 0.70710678 into 0.7071.
    PrototypeElement jumppad = root.AddChild("JumppadTarget");
    jumppad.SetInt("IsUsed", mJumppadUsed ? 1 : 0);
    jumppad.SetFloat("PosX", mJumppadPosition[0], "%.4f");
    jumppad.SetFloat("PosY", mJumppadPosition[1], "%.4f");
    jumppad.SetFloat("PosZ", mJumppadPosition[2], "%.4f");
    for (int32_t k = 0; k < 9; ++k)
        jumppad.SetFloat(kMatrixNames[k], mJumppadOrientation[k], "%.4f");
}

void EOpenHousePrototype::ReadElement(const PrototypeElement& root)
{
    EPrototype::ReadElement(root);
    if (const PrototypeElement ceiling = root.FirstChild("Ceiling"))
    {
        if (const PrototypeElement child = ceiling.FirstChild("Child"))
            mCeiling = CreateChildFromElement(child, GetFileName());
    }
    ReadChildList(root.FirstChild("Walls"), mWalls, GetFileName());
    ReadChildList(root.FirstChild("Doors"), mDoors, GetFileName());
    if (const PrototypeElement jumppad = root.FirstChild("JumppadTarget"))
    {
        mJumppadUsed = jumppad.IntOr("IsUsed", 0) != 0;
        const char* const position[3] = {"PosX", "PosY", "PosZ"};
        for (int32_t k = 0; k < 3; ++k)
        {
            // A text file's coordinate starts from zero, a binary one from the value already held.
            if (!root.IsBinary())
                mJumppadPosition[k] = 0.0f;
            jumppad.GetFloat(position[k], mJumppadPosition[k]);
        }
        for (int32_t k = 0; k < 9; ++k)
            jumppad.GetFloat(kMatrixNames[k], mJumppadOrientation[k]);
    }
}

EPrototypeChild* EOpenHousePrototype::SetCeiling(const EPrototypeChild& data)
{
    // The clone is complete before the old ceiling is deleted, so the data may be the present
    // ceiling itself. Pointers to the old one are invalid afterwards.
    mCeiling = data.Clone();
    return mCeiling.get();
}

EPrototypeChild* EOpenHousePrototype::AddWall(const EPrototypeChild& data)
{
    return AddChildCopy(mWalls, data);
}

EPrototypeChild* EOpenHousePrototype::AddDoor(const EPrototypeChild& data)
{
    return AddChildCopy(mDoors, data);
}

void EOpenHousePrototype::RemoveWall(EPrototypeChild* wall)
{
    RemoveChildFromList(mWalls, wall);
}

void EOpenHousePrototype::RemoveDoor(EPrototypeChild* door)
{
    RemoveChildFromList(mDoors, door);
}

// Reads four floats of position and nine of matrix, so shorter arrays must not be passed.
void EOpenHousePrototype::SetJumppadTarget(const float position[4], const float matrix[9])
{
    std::copy(position, position + 4, mJumppadPosition);
    std::copy(matrix, matrix + 9, mJumppadOrientation);
    mJumppadUsed = true;
}

EPrototypeDoor* EOpenHousePrototype::FindDoorById(int32_t id) const
{
    for (const auto& door : mDoors)
    {
        // Unlike FindChildById, this passes over an entry of the door list that is not a real
        // door.
        if (door->mId == id && door->AsDoor() != nullptr)
            return door->AsDoor();
    }
    return nullptr;
}

EPrototypeDoor* EOpenHousePrototype::FindEntranceDoor() const
{
    for (const auto& door : mDoors)
    {
        if (EPrototypeDoor* asDoor = door->AsDoor(); asDoor != nullptr && asDoor->mEntrance)
            return asDoor;
    }
    return nullptr;
}
