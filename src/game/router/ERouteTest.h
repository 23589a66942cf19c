#pragma once
// ERouteTest: a sample route kept with a map: a start placement, target
// positions and one route path per target (empty until a test route is
// computed). The route finder owns the tests and writes and reads them with
// the map file.
//
// - The targets are always position targets; the paths follow the targets
//   index by index.
// - The selection: -2 none, -1 the start, 0.. a target.
// - Map record, raw little-endian bytes: the name (int32 length, the
//   characters, a NUL), a start flag byte, when set the start position
//   (x, y, z, w floats) and rotation (nine floats), the int32 target count,
//   16 bytes per target position, the int32 selection. Paths and the
//   highlight are not stored.
// Main thread only.

#include "game/router/ERouterPath.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>
#include <vector>

class BLFile;
class ERouteTarget;

class ERouteTest
{
public:
    static constexpr int32_t kNoSelection = -2;
    static constexpr int32_t kStartSelected = -1;

    // Empty name, no start, no targets, nothing selected.
    ERouteTest();
    ~ERouteTest();
    ERouteTest(const ERouteTest&) = delete;
    ERouteTest& operator=(const ERouteTest&) = delete;

    // A position target at the position with an empty path; the new target
    // becomes the selection.
    void AddTarget(const kit::Vector& position);
    // Every target and path goes; nothing is selected.
    void RemoveAllTargets();

    // False when a target is not a position target: the count and the
    // targets before it are written by then.
    bool WriteMapData(BLFile* file) const;
    // False for a record cut short or holding more targets than the file has
    // bytes left; the test then keeps what it had.
    bool ReadMapData(BLFile* file);

    const BLString& GetName() const { return mName; }
    void SetName(const BLString& name) { mName = name; }
    bool HasStart() const { return mHasStart; }
    const kit::Vector& GetStartPosition() const { return mStartPosition; }
    const kit::Matrix3& GetStartRotation() const { return mStartRotation; }
    void SetStart(const kit::Vector& position, const kit::Matrix3& rotation);
    void ClearStart() { mHasStart = false; }
    int32_t GetTargetCount() const { return static_cast<int32_t>(mTargets.size()); }
    // Null out of range.
    const ERouteTarget* GetTarget(int32_t index) const;
    // A test route's path for the target; null out of range.
    ERouterPath* GetPath(int32_t index);
    int32_t GetSelected() const { return mSelected; }
    void SetSelected(int32_t selected) { mSelected = selected; }
    bool IsHighlighted() const { return mHighlighted; }
    void SetHighlighted(bool highlighted) { mHighlighted = highlighted; }

    // A test holding a target of another kind, which the record cannot
    // carry (the writer refuses it).
    void AddTargetForTest(std::unique_ptr<ERouteTarget> target);

private:
    BLString mName;
    bool mHasStart = false;
    kit::Vector mStartPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mStartRotation;
    std::vector<std::unique_ptr<ERouteTarget>> mTargets;
    std::vector<ERouterPath> mPaths;
    int32_t mSelected = kNoSelection;
    bool mHighlighted = false;
};
