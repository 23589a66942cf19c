/*
 * Keeps targets and their route paths in two vectors that change together, and moves the whole
 * test to and from a map file. Adding a target appends an empty path at the same index, so
 * GetTarget and GetPath with one index speak of the same target. Writing and reading go field by
 * field in one fixed order, so a change to one side needs the same change in the other. Reading
 * fills a separate object and hands its contents over at the end.
 */
#include "game/router/ERouteTest.h"

#include "game/router/ERouteTarget.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLSystemUtils.h"

namespace
{

// Bytes of a stored position (x, y, z, w).
constexpr int64_t kPositionBytes = 16;

bool WritePosition(BLFile* file, const kit::Vector& position)
{
    return maprecord::WriteFloat(file, position.x) && maprecord::WriteFloat(file, position.y) &&
           maprecord::WriteFloat(file, position.z) && maprecord::WriteFloat(file, position.w);
}

// Sets the position only after all four floats have arrived; a failed read leaves the caller's
// value alone.
bool ReadPosition(BLFile* file, kit::Vector& position)
{
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (float& value : values)
    {
        if (!maprecord::ReadFloat(file, value))
            return false;
    }
    position = kit::Vector(values[0], values[1], values[2], values[3]);
    return true;
}

} // namespace

ERouteTest::ERouteTest() = default;

ERouteTest::~ERouteTest() = default;

void ERouteTest::AddTarget(const kit::Vector& position)
{
    mTargets.push_back(std::make_unique<EPositionTarget>(position));
    mPaths.emplace_back(ERouterPath::kTypeEmpty);
    // The new last index: the third target added gives selection 2.
    mSelected = static_cast<int32_t>(mTargets.size()) - 1;
}

// Unlike AddTarget this leaves the selection as it was; a null target is dropped without adding a
// path.
void ERouteTest::AddTargetForTest(std::unique_ptr<ERouteTarget> target)
{
    if (!target)
        return;
    mTargets.push_back(std::move(target));
    mPaths.emplace_back(ERouterPath::kTypeEmpty);
}

void ERouteTest::RemoveAllTargets()
{
    mTargets.clear();
    mPaths.clear();
    mSelected = kNoSelection;
}

void ERouteTest::SetStart(const kit::Vector& position, const kit::Matrix3& rotation)
{
    mHasStart = true;
    mStartPosition = position;
    mStartRotation = rotation;
}

const ERouteTarget* ERouteTest::GetTarget(int32_t index) const
{
    if (index < 0 || index >= GetTargetCount())
        return nullptr;
    return mTargets[static_cast<size_t>(index)].get();
}

ERouterPath* ERouteTest::GetPath(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(mPaths.size()))
        return nullptr;
    return &mPaths[static_cast<size_t>(index)];
}

bool ERouteTest::WriteMapData(BLFile* file) const
{
    if (!WriteStringToFile(file, mName) || !maprecord::WriteByte(file, mHasStart ? 1 : 0))
        return false;
    if (mHasStart && (!WritePosition(file, mStartPosition) || !WriteMatrixToFile(file, mStartRotation)))
        return false;
    if (!maprecord::WriteInt(file, GetTargetCount()))
        return false;
    for (const std::unique_ptr<ERouteTarget>& target : mTargets)
    {
        // The record has no field for a target's kind, and the reader recreates each one as a
        // position target. The check also has to precede the dereference of GetPosition below.
        if (target->GetType() != ERouteTarget::kTypePosition)
            return false;
        if (!WritePosition(file, *target->GetPosition(0)))
            return false;
    }
    return maprecord::WriteInt(file, mSelected);
}

bool ERouteTest::ReadMapData(BLFile* file)
{
    // everything is read into a fresh record first: a damaged one changes
    // nothing
    ERouteTest read;
    if (!ReadStringFromFile(file, read.mName))
        return false;
    uint8_t hasStart = 0;
    if (!maprecord::ReadByte(file, hasStart))
        return false;
    read.mHasStart = hasStart != 0;
    if (read.mHasStart &&
        (!ReadPosition(file, read.mStartPosition) || !ReadMatrixFromFile(file, read.mStartRotation)))
        return false;
    int32_t count = 0;
    // The product is taken in 64 bits because a count of 134217728 times 16 is already 2^31.
    // Checking against the bytes left keeps a damaged count from creating targets without end.
    if (!maprecord::ReadInt(file, count) || count < 0 ||
        static_cast<int64_t>(count) * kPositionBytes > maprecord::BytesLeft(file))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        kit::Vector position(0.0f, 0.0f, 0.0f, 1.0f);
        if (!ReadPosition(file, position))
            return false;
        read.AddTarget(position);
    }
    // Must follow the loop, since each AddTarget moves the selection to the target it added.
    if (!maprecord::ReadInt(file, read.mSelected))
        return false;

    // No read can fail from here on. Without a start flag the start position falls back to its
    // default as well.
    mName = read.mName;
    mHasStart = read.mHasStart;
    mStartPosition = read.mStartPosition;
    mStartRotation = read.mStartRotation;
    mTargets = std::move(read.mTargets);
    mPaths = std::move(read.mPaths);
    mSelected = read.mSelected;
    mHighlighted = false;
    return true;
}
