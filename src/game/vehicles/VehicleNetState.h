#pragma once
// The network-state scheme of the vehicle equipment classes: the pieces each
// class's WriteNetworkState, ReadNetworkState and InterpolateNetworkState
// are made of.
//
// Writer, against the equipment of the vehicle's last-sent copy:
// - mode 0 only compares and answers a priority: the largest of the changed
//   fields' priorities (as a rule 2 for a discrete field, 1 for a continuous
//   field beyond its tolerance or a changed reference); nothing is written,
//   nothing counted, the copy stays;
// - a writing mode writes per field, in the class's order, a change mark and
//   after a mark of 1 the value, and updates the copy. References are the
//   exception: their mark goes out in every writing mode, their identifier
//   (and the copy's update) only in mode 1. Only a mode-1 write reaches the
//   wire; the other writing modes leave marks without values.
// - every changed field sets the vehicle's send timer to 0; the result is 1
//   when a mark of 1 was written, else 0;
// - bytes, flags, floats, vectors and plain identifiers are counted for the
//   delta statistics (NetDeltaCountField) in the writing modes; references
//   and the fields a class names uncounted (the hose connectors'
//   identifiers) are not.
//
// Reader, for the same sequence: a mark, and after a mark of 1 the value.
// Discrete fields go straight into the equipment. A continuous field first
// snaps its current value to the previous target at once, so that a lagging
// interpolation never falls further behind, then a marked value becomes the
// new target. A read that fails stops the reader: nothing after it is read
// or stored, and the field it was reading keeps its value.
//
// The mark is a byte through the archive's byte operation unless a class
// names a bool.

#include "game/controller/GameQueries.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/NetDeltaStats.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vehiclenet
{

enum class Mark
{
    Byte,
    Bool,
};

// No second threshold: a continuous field's change has priority 1.
inline constexpr float kNoUrgent = -1.0f;

// The equipment of the vehicle's last-sent copy as the class T; null when
// there is no copy or its equipment is of another class.
template <typename T>
T* SentEquipment(const EVehicleFunction& equipment)
{
    const EVehicle* vehicle = equipment.GetVehicle();
    EVehicle* copy = vehicle != nullptr ? EActor::AsVehicle(vehicle->GetNetCopy()) : nullptr;
    return copy != nullptr ? dynamic_cast<T*>(copy->GetEquipment()) : nullptr;
}

// The scene's actor of that identifier; none for a negative one or when the
// scene no longer knows it.
inline EActor* LookUpActor(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return id >= 0 && scene != nullptr ? scene->GetActor(id) : nullptr;
}

// The next shown value of a continuous field on its way to the target: the
// controller's interpolation step; the target at once without a controller.
inline float InterpolateStep(float current, float target)
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->InterpolateValue(current, target) : target;
}

// Moves a field through the operation that moves its joint: apply receives
// the difference to the next shown value.
template <typename Apply>
void Approach(float current, float target, Apply apply)
{
    const float next = InterpolateStep(current, target);
    if (next != current)
        apply(next - current);
}

class Writer
{
public:
    Writer(EArchive* stream, int32_t mode, EActor* vehicle, Mark mark = Mark::Byte)
        : mStream(stream), mMode(mode), mVehicle(vehicle), mMark(mark)
    {
    }

    bool Probing() const { return mMode == 0; }

    // Discrete fields: a flag, a state byte, an identifier held as a plain
    // number. Each answers whether its value was written.
    bool Byte(uint8_t value, uint8_t& sent, int32_t priority = 2)
    {
        return Field(value != sent, priority, true,
                     [&]
                     {
                         mStream->WriteUChar(value);
                         sent = value;
                     });
    }
    bool Bool(bool value, bool& sent, int32_t priority = 2)
    {
        return Field(value != sent, priority, true,
                     [&]
                     {
                         mStream->WriteBool(value);
                         sent = value;
                     });
    }
    bool Int(int32_t value, int32_t& sent, int32_t priority = 2)
    {
        return Field(value != sent, priority, true,
                     [&]
                     {
                         mStream->WriteInt(value);
                         sent = value;
                     });
    }
    // An identifier the statistics leave out (the hose connectors').
    bool UncountedInt(int32_t value, int32_t& sent, int32_t priority = 2)
    {
        return Field(value != sent, priority, false,
                     [&]
                     {
                         mStream->WriteInt(value);
                         sent = value;
                     });
    }

    // Continuous fields: changed only beyond the tolerance; priority 2
    // beyond urgent (when given), else 1.
    bool Float(float value, float& sent, float tolerance, float urgent = kNoUrgent)
    {
        const float difference = std::fabs(value - sent);
        return Field(difference > tolerance, ContinuousPriority(difference, urgent), true,
                     [&]
                     {
                         mStream->WriteFloat(value);
                         sent = value;
                     });
    }
    // A position: the distance counts.
    bool Vector(const kit::Vector& value, kit::Vector& sent, float tolerance, float urgent = kNoUrgent)
    {
        const float dx = value.x - sent.x;
        const float dy = value.y - sent.y;
        const float dz = value.z - sent.z;
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        return Field(distance > tolerance, ContinuousPriority(distance, urgent), true,
                     [&]
                     {
                         const float v[3] = {value.x, value.y, value.z};
                         mStream->WriteVector(v);
                         sent = value;
                     });
    }

    // An object reference by identifier (-1 none): marked in every writing
    // mode, the identifier and the copy's update only in mode 1; not
    // counted. Answers whether the identifier was written, so that a class
    // can add what goes with it.
    bool Reference(int32_t id, int32_t& sentId, int32_t priority = 1)
    {
        const bool changed = id != sentId;
        if (mMode == 0)
        {
            Note(changed, priority);
            return false;
        }
        PutMark(changed);
        if (!changed)
            return false;
        Changed();
        if (mMode != 1)
            return false;
        mStream->WriteInt(id);
        sentId = id;
        return true;
    }

    // Mode 0: the priority; a writing mode: 1 when a mark of 1 went out.
    int32_t Result() const
    {
        if (mMode == 0)
            return mPriority;
        return mWritten ? 1 : 0;
    }

private:
    static int32_t ContinuousPriority(float difference, float urgent)
    {
        return urgent >= 0.0f && difference > urgent ? 2 : 1;
    }

    void Note(bool changed, int32_t priority)
    {
        if (changed)
            mPriority = std::max(mPriority, priority);
    }

    void PutMark(bool changed)
    {
        if (mMark == Mark::Bool)
            mStream->WriteBool(changed);
        else
            mStream->WriteUChar(changed ? 1 : 0);
    }

    void Changed()
    {
        mWritten = true;
        if (mVehicle != nullptr)
            mVehicle->SetNetRoundsWaited(0);
    }

    template <typename Put>
    bool Field(bool changed, int32_t priority, bool counted, Put put)
    {
        if (mMode == 0)
        {
            Note(changed, priority);
            return false;
        }
        if (counted)
            NetDeltaCountField(changed);
        PutMark(changed);
        if (!changed)
            return false;
        put();
        Changed();
        return true;
    }

    EArchive* mStream;
    int32_t mMode;
    EActor* mVehicle;
    Mark mMark;
    int32_t mPriority = 0;
    bool mWritten = false;
};

class Reader
{
public:
    explicit Reader(EArchive* stream, Mark mark = Mark::Byte) : mStream(stream), mMark(mark) {}

    // False once a read failed; nothing after it was read.
    bool Ok() const { return mOk; }

    // Discrete fields: each answers whether a new value was stored.
    bool Byte(uint8_t& field)
    {
        uint8_t value = 0;
        return Marked() && Take(Whole(mStream->ReadUChar(&value), 1)) && Store(field, value);
    }
    bool Bool(bool& field)
    {
        bool value = false;
        return Marked() && Take(Whole(mStream->ReadBool(&value), 1)) && Store(field, value);
    }
    bool Int(int32_t& field)
    {
        int32_t value = 0;
        return Marked() && Take(Whole(mStream->ReadInt(&value), 4)) && Store(field, value);
    }

    // A continuous field held in place: current snaps to the previous
    // target, then a marked value becomes the new target.
    bool Float(float& current, float& target)
    {
        if (!mOk)
            return false;
        current = target;
        float value = 0.0f;
        return Marked() && Take(Whole(mStream->ReadFloat(&value), 4)) && Store(target, value);
    }
    // The same for a field that moves through its joint's operation: apply
    // receives the difference from the current value to the previous target.
    template <typename Apply>
    bool FloatVia(float current, float& target, Apply apply)
    {
        if (!mOk)
            return false;
        if (target != current)
            apply(target - current);
        float value = 0.0f;
        return Marked() && Take(Whole(mStream->ReadFloat(&value), 4)) && Store(target, value);
    }
    bool Vector(kit::Vector& current, kit::Vector& target)
    {
        if (!mOk)
            return false;
        current = target;
        float v[3] = {0.0f, 0.0f, 0.0f};
        if (!Marked() || !Take(Whole(mStream->ReadVector(v), 12)))
            return false;
        target = kit::Vector(v[0], v[1], v[2], target.w);
        return true;
    }

    // An object reference: answers whether an identifier arrived (-1 none);
    // LookUpActor turns it into the actor.
    bool Reference(int32_t& id)
    {
        int32_t value = -1;
        return Marked() && Take(Whole(mStream->ReadInt(&value), 4)) && Store(id, value);
    }

private:
    // A value must arrive whole: a file archive answers bytes, a memory
    // archive bits.
    static bool Whole(int32_t result, int32_t bytes) { return result == bytes || result == bytes * 8; }

    bool Take(bool read)
    {
        if (!read)
            mOk = false;
        return mOk;
    }

    template <typename T>
    static bool Store(T& field, const T& value)
    {
        field = value;
        return true;
    }

    // The change mark; false also once the reader stopped.
    bool Marked()
    {
        if (!mOk)
            return false;
        if (mMark == Mark::Bool)
        {
            bool mark = false;
            // a bool is one bit in a memory archive, one byte in a file
            return Take(mStream->ReadBool(&mark) == 1) && mark;
        }
        uint8_t mark = 0;
        return Take(Whole(mStream->ReadUChar(&mark), 1)) && mark == 1;
    }

    EArchive* mStream;
    Mark mMark;
    bool mOk = true;
};

} // namespace vehiclenet
