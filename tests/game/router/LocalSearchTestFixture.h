#pragma once
// What the local search's graph tests share: the environment test scene
// (terrains, box prototypes, objects), a search over it towards a point
// target from the origin facing +x, a ground that the physics hook puts at
// a fixed height, and a water prism that needs no virtual object.

#include "RouterEnvironmentTestKit.h"
#include "game/router/ERouteTarget.h"
#include "game/router/ERouterLocalSearch.h"
#include "game/router/RouterSettings.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLWorldQuery.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace localsearchtest
{

using envtest::Vector;
using Search = ERouterLocalSearch;
using Node = ERouterLocalSearch::SearchNode;
using Item = ERouterLocalSearch::SearchItem;

// An upright prism of kind 3 over an outline, with speed values of its own.
class TestPrism : public ECollisionObject
{
public:
    TestPrism(const std::vector<Vector>& outline, std::initializer_list<std::pair<int32_t, float>> values)
    {
        mId = ++sNextId;
        mKind = 3;
        mFootprint.SetVertices(outline);
        for (const auto& [column, value] : values)
            mSpeedValues[static_cast<size_t>(column)] = value;
    }
    bool IsConcave() const override { return mFootprint.IsConcave(); }
    kit::Vector GetBoundsMin() const override { return Vector(-1e6f, -1e6f, -1e6f); }
    kit::Vector GetBoundsMax() const override { return Vector(1e6f, 1e6f, 1e6f); }

private:
    static inline int32_t sNextId = 900000;
};

// Movement classes of the speed value columns.
constexpr int32_t kCar = 1;
constexpr int32_t kBoat = 5;

class LocalSearchTest : public envtest::EnvironmentTest
{
protected:
    static constexpr float kGroundHeight = 7.0f;

    void SetUp() override
    {
        EnvironmentTest::SetUp();
        GetWorldHooks().physicsRaycast =
            [](const Vector& origin, const Vector&, float, Vector& impact, Vector& normal, float& distance)
        {
            impact = Vector(origin.x, origin.y, kGroundHeight * kBLToPhysics);
            normal = Vector(0, 0, 1);
            distance = origin.z - impact.z;
            return true;
        };
    }
    void TearDown() override
    {
        mSearch.reset();
        GetWorldHooks().physicsRaycast = nullptr;
        EnvironmentTest::TearDown();
    }

    // A car-like search (reverses, curves, alternatives) towards the point.
    Search& MakeSearch(const ERouteTarget& target, int32_t flags = 0, float heading = 0.0f)
    {
        mSearch = std::make_unique<Search>(nullptr, Vector(0, 0, 0), envtest::TurnZ(heading), &target, flags);
        mSearch->SetEnvironment(mEnv.get());
        mSearch->SetManoeuvreLength(250.0f);
        mSearch->SetRadius2D(10.0f);
        return *mSearch;
    }

    // A placement at the origin.
    static Search::Placement At(const Vector& position, float heading, uint8_t direction)
    {
        Search::Placement placement;
        placement.mPosition = position;
        placement.mHeading = heading;
        placement.mDirection = direction;
        return placement;
    }

    // Every item of the open list in heap order.
    std::vector<Item> PopAll()
    {
        std::vector<Item> items;
        Item item;
        while (mSearch->PopItem(item))
            items.push_back(item);
        return items;
    }

    // A short label per item: S straight, C one curve, T two curves, F
    // fallback, then the direction, "+" for an item that turns on the spot
    // first; sorted.
    static std::string Labels(const std::vector<Item>& items)
    {
        std::vector<std::string> labels;
        for (const Item& item : items)
        {
            std::string label = std::string(1, "SCTF"[item.mType]) + std::to_string(item.mDirection);
            if (item.mType == Search::kItemStraight && item.mCostBefore > 0.0f)
                label += "+";
            labels.push_back(label);
        }
        std::sort(labels.begin(), labels.end());
        std::string out;
        for (const std::string& label : labels)
            out += (out.empty() ? "" : " ") + label;
        return out;
    }

    std::unique_ptr<Search> mSearch;
};

} // namespace localsearchtest
