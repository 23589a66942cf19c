#pragma once
// A plain object.

#include "game/objects/EGenericObject.h"

class EObject : public EGenericObject
{
public:
    explicit EObject(EPrototype* prototype = nullptr) : EGenericObject(kActorObject, prototype) {}
};
