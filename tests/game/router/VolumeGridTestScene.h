#pragma once
// A scene for the volume grid tests. The scene grid's header declares a box
// type of its own under the router box's name, so the scene's headers and
// the router's volumes cannot meet in one file: the grid tests hold the
// scene through this holder, which is set up in a file of its own.

#include "game/router/EVolumeGrid.h"
#include "platform/kit/KitMath.h"

#include <gtest/gtest.h>
#include <memory>

namespace volumegridtest
{

class SceneHolder
{
public:
    // A fresh scene, route finder and captured console, as the scene tests
    // have them.
    SceneHolder();
    ~SceneHolder();
    SceneHolder(const SceneHolder&) = delete;
    SceneHolder& operator=(const SceneHolder&) = delete;

    // The scene grid's ground height below the point.
    float GroundHeightAt(const kit::Vector& point) const;
    // Stands in for the editor until the holder goes.
    void EnterEditor();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// The grid tests' fixture: a fresh scene and an empty grid.
class VolumeGridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mScene = std::make_unique<SceneHolder>();
        mGrid = std::make_unique<EVolumeGrid>();
    }
    void TearDown() override
    {
        mGrid.reset();
        mScene.reset();
    }

    std::unique_ptr<SceneHolder> mScene;
    std::unique_ptr<EVolumeGrid> mGrid;
};

} // namespace volumegridtest
