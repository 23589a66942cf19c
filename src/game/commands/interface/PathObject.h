#pragma once
// PathObject: the handle of a path (actor type 256): its type, speed, end
// behaviour, lanes and points. It is a plain ObjectHandle that also keeps
// the actor as a path, not owned, set only when the actor is one. Every
// operation asks IsValid first; an invalid handle does nothing and getters
// answer the value in brackets.
//
// Path types: 0 "Forward", 1 "Backward", 2 "Loop", 3 "PingPong". Point
// indices count the points of the travel lane from 0.
// Main thread only.

#include "game/commands/interface/ObjectHandle.h"

class EPath;

class PathObject : public ObjectHandle
{
public:
    PathObject() = default;
    PathObject(const PathObject& other) = default;
    PathObject& operator=(const PathObject& other) = default;
    explicit PathObject(EPath* path);
    // The other's actor when the other is valid and it is a path.
    explicit PathObject(const ObjectHandle& other);
    ~PathObject() override = default;

    // The path pointer only: the actor when it is a path, else null.
    void SetPathActor(EActor* actor);
    EPath* GetPath() const { return mPath; }

    bool IsValid() const override;

    int32_t GetPathType() const; // [0]
    // Stores the type and rebuilds the lanes.
    void SetPathType(int32_t type);
    float GetSpeed() const;      // [0]
    bool GetDeleteAtEnd() const; // [true]
    void SetDeleteAtEnd(bool value);
    // The first point of the lane in use [(0, 0, 0)].
    kit::Vector& GetLaneStart(kit::Vector& out) const;
    float GetDistanceToCentreLine(const kit::Vector& point) const; // [0]
    // The nearest point of the centre line [(0, 0, 0)].
    kit::Vector& GetNearestPoint(kit::Vector& out, const kit::Vector& point) const;
    // The nearest centre point's index; -1 for a path without points [-1].
    int32_t GetNearestPointIndex(const kit::Vector& point) const;
    int32_t GetPointCount() const; // [0]
    // (0, 0, 0) outside 0 .. count - 1 [(0, 0, 0)].
    kit::Vector& GetPoint(kit::Vector& out, int32_t index) const;
    // The point's identifier; -1 outside 0 .. count - 1 [-1].
    int32_t GetPointValue(int32_t index) const;

private:
    EPath* mPath = nullptr;
};
