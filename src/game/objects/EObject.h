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
};
