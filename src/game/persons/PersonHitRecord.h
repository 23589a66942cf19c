#pragma once
// One hit that a person received: its strength, the direction it came
// from, its damage kind and the actor that dealt it. A person keeps these in
// a list, reads them to choose its reactions and saves them with its state.

#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <cstdint>

class PersonHitRecord : public ISerializable
{
public:
    PersonHitRecord() = default;
    PersonHitRecord(const PersonHitRecord&) = default;
    PersonHitRecord& operator=(const PersonHitRecord&) = default;
    ~PersonHitRecord() override = default;

    // amount, direction (x, y, z), kind, source identifier; always true.
    bool SerializeTo(EArchive* archive) override;
    // The same four values; the direction's w stays 1. False only when the
    // archive ran short, and the record is then unchanged.
    bool SerializeFrom(EArchive* archive) override;

    // saved
    float amount = 0.0f;
    // from the source towards the person; w is always 1
    kit::Vector direction{0.0f, 0.0f, 0.0f, 1.0f};
    // as the person's damage operation numbers it
    int32_t kind = 0;
    // the actor that dealt the hit, -1 for none
    int32_t sourceId = -1;
};
