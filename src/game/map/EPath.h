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
    // ---- What objects that take the path read (AssignPath)
    // 0 ignore, 1 stop, 2 use the route finder (ONCOLLISION_USERF); -1
    // unset, which the first object that takes the path replaces.
    static constexpr int32_t kCollisionUseRouter = 2;
    int32_t mCollisionMode = kCollisionUseRouter;
    // The speed of objects on the path that bring none of their own.
    float mSpeed = 5.0f;
    // ---- end of what objects read

    // ---- Stand-ins for [8a-lines]
    float GetDistanceToLane(const kit::Vector& position, int32_t selector, kit::Vector* directionOut,
                            EPolygon::PointNode** nextNodeOut) const;
    static EPath* FindNearestPath(const char* text, const kit::Vector& position, bool prefix);
    // ---- end of stand-ins for [8a-lines]

private:
    EPolygon mLane;
    EPolygon mOppositeLane;
};
