#pragma once
// The bits of a game object's flag word that the object code acts on, and
// the position of an object that was never placed.

#include "platform/kit/KitMath.h"

#include <cstdint>

// The object flag word's bits that EGenericObject acts on.
enum ObjectFlagBits : uint32_t
{
    kObjectFlagUsable = 0x4,
    kObjectFlagPullable = 0x20,
    kObjectFlagRecoverable = 0x800,
    // "Shootable": persons set and clear it with their role
    kObjectFlagShootable = 0x100,
    kObjectFlagInvisible = 0x2000,
    kObjectFlagCarryableByBulldozer = 0x8000,
    kObjectFlagEquipmentMask = 0xff0000,
    kObjectFlagExcluded = 0x40000000,
    kObjectFlagBlocked = 0x80000000u,
};

// The position of an object that was never placed (w 1). Hidden entities
// are parked there too.
inline constexpr kit::Vector kUnsetPosition{-65500.0f, 65500.0f, -65500.0f, 1.0f};
