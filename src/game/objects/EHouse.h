#pragma once
// A house (actor type 4).

#include "game/objects/EGenericObject.h"

class EHouse : public EGenericObject
{
public:
    // Null: by type.
    explicit EHouse(EPrototype* prototype = nullptr, uint8_t creationFlag = 0)
        : EGenericObject(kActorHouse, prototype, creationFlag)
    {
    }
};
