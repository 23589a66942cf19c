#pragma once
// A path: a line of points that objects follow on their own.

#include "game/map/EPolygon.h"
#include "game/world/EActor.h"

#include <cstdint>

class EPath : public EActor
{
public:
    EPath() : EActor(kActorPath) {}
    // Draws the path's lines, white when highlighted, else grey; the lines
    // come with the path's own points.
    virtual void DrawDebug(bool highlight) { (void)highlight; }

    // The two lanes; the first point of a lane is where a follower heads.
    EPolygon& GetLane() { return mLane; }
    EPolygon& GetOppositeLane() { return mOppositeLane; }
    const EPolygon& GetLane() const { return mLane; }
    const EPolygon& GetOppositeLane() const { return mOppositeLane; }

    // 0 and 1 end at the last point (1 on the swapped lane), 2 goes on, 3
    // goes back and forth.
    int32_t mMode = 0;
    float mWidth = 0.0f;
    // Followers vanish at the end (modes 0 and 1).
    bool mLeaveAtEnd = false;
    kit::Vector mStartPoint{0.0f, 0.0f, 0.0f, 1.0f};

private:
    EPolygon mLane;
    EPolygon mOppositeLane;
};
