#pragma once
// A house.

#include "game/objects/EGenericObject.h"

class EHouse : public EGenericObject
{
public:
    explicit EHouse(EPrototype* prototype = nullptr) : EGenericObject(kActorHouse, prototype) {}
};
