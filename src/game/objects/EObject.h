#pragma once
// A plain object (actor type 2).

#include "game/objects/EGenericObject.h"

class EObject : public EGenericObject
{
public:
    // Null: by type.
    explicit EObject(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorObject, prototype, creationFlag)
    {
    }

    // A traffic light's mode; in mode 3 the whole group steps together.
    int32_t mTrafficMode = 0;
    // One phase step of a traffic light.
    virtual void UpdateTrafficLight() { mTrafficUpdates += 1; }
    int32_t GetTrafficUpdateCount() const { return mTrafficUpdates; }

private:
    int32_t mTrafficUpdates = 0;
};
