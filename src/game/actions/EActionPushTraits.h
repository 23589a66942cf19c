#pragma once
// How EGenericObject::PushAction<T> sets up an action of class T, and what
// it refuses before anything is made. The default: T's Init with the owner
// and the push's arguments, unchanged. A class whose push differs (another
// set-up operation, values the push fixes, an object argument that must not
// be null, no physics refusal) specialises EActionPushTraits beside its
// declaration, deriving from EActionPushDefaults:
//
//   template <>
//   struct EActionPushTraits<EActionFistFight> : EActionPushDefaults<EActionFistFight>
//   {
//       static bool Accepts(EGenericObject* opponent, bool = false) { return opponent != nullptr; }
//       static bool SetUp(EActionFistFight& action, EGenericObject* owner, EGenericObject* opponent,
//                         bool flag = false)
//       {
//           return action.SetUp(owner, opponent, flag, 1.0f);
//       }
//   };

#include "game/actions/EActionTypeRegistry.h"

#include <cstdint>
#include <utility>

class EGenericObject;

// The three classes that are pushed even while the object's physics runs.
constexpr bool IsPushedDespitePhysics(uint8_t typeId)
{
    return typeId != 0 &&
           (typeId == ActionTypeIdOf("EActionMoveToPoint") || typeId == ActionTypeIdOf("EActionDisappear") ||
            typeId == ActionTypeIdOf("EActionShowHide"));
}

template <typename T>
struct EActionPushDefaults
{
    // Pushed while the object's physics simulation runs.
    static constexpr bool kIgnoresPhysics = IsPushedDespitePhysics(T::StaticTypeId());

    // False refuses the push before anything is made or inserted: an object
    // argument that the set-up reads unchecked is missing.
    template <typename... Args>
    static bool Accepts(const Args&...)
    {
        return true;
    }

    // The set-up after the insert; false takes the action out again.
    template <typename... Args>
    static bool SetUp(T& action, EGenericObject* owner, Args&&... args)
    {
        return action.Init(owner, std::forward<Args>(args)...);
    }
};

// For classes whose set-up reads its first argument, an object, unchecked.
template <typename T>
struct EActionPushWithRequiredObject : EActionPushDefaults<T>
{
    template <typename... Rest>
    static bool Accepts(const EGenericObject* object, const Rest&...)
    {
        return object != nullptr;
    }
};

template <typename T>
struct EActionPushTraits : EActionPushDefaults<T>
{
};
