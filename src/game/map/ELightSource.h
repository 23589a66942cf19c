#pragma once
// ELightSource: one light of a generic object, made from a prototype light
// description. It carries the flashing counters and time offset its owner
// gives it, one switch per switchable light type (1 brake light, 2 blue
// light, 3 headlight, 4 special light), the lamp of a traffic light (types 5
// to 7: 0 off, 1 green, 2 yellow, 3 red) and the value of a blinker (types 8
// and 9), and it follows its owner's position and rotation.
//
// So far it keeps its state only: nothing is drawn, and the per-frame update
// counts itself. Its owner (EGenericObject) owns it. Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EActor;
struct PrototypeLight;

class ELightSource
{
public:
    // The description stays the prototype's; its id and type are copied.
    ELightSource(EActor* owner, const PrototypeLight& description);

    EActor* GetOwner() const { return mOwner; }
    int32_t GetLightId() const { return mLightId; }
    int32_t GetLightType() const { return mLightType; }

    // The flashing values: two counters (period, start) and a time offset.
    void SetFlashing(int32_t period1, int32_t start1, int32_t period2, int32_t start2, float timeOffset);
    int32_t GetPeriod1() const { return mPeriod1; }
    int32_t GetStart1() const { return mStart1; }
    int32_t GetPeriod2() const { return mPeriod2; }
    int32_t GetStart2() const { return mStart2; }
    float GetTimeOffset() const { return mTimeOffset; }

    void SetEnabled(bool on) { mEnabled = on; }
    bool IsEnabled() const { return mEnabled; }
    // Types 1 to 4; others change nothing and read false.
    void SetTypeSwitch(int32_t type, bool on);
    bool GetTypeSwitch(int32_t type) const;
    void SetLamp(int32_t lamp) { mLamp = lamp; }
    int32_t GetLamp() const { return mLamp; }
    void SetBlinkValue(int32_t value) { mBlinkValue = value; }
    int32_t GetBlinkValue() const { return mBlinkValue; }

    void SetPosition(const kit::Vector& position) { mPosition = position; }
    const kit::Vector& GetPosition() const { return mPosition; }
    void SetRotation(const kit::Matrix3& rotation) { mRotation = rotation; }
    const kit::Matrix3& GetRotation() const { return mRotation; }

    // Flashing and intensity, once per frame.
    void Update() { ++mUpdates; }
    int32_t GetUpdateCount() const { return mUpdates; }

private:
    EActor* mOwner;
    int32_t mLightId;
    int32_t mLightType;
    int32_t mPeriod1 = 0;
    int32_t mStart1 = 0;
    int32_t mPeriod2 = 0;
    int32_t mStart2 = 0;
    float mTimeOffset = 0.0f;
    bool mEnabled = true;
    bool mTypeSwitches[4] = {false, false, false, false};
    int32_t mLamp = 0;
    int32_t mBlinkValue = 0;
    kit::Vector mPosition{0.0f, 0.0f, 0.0f, 1.0f};
    kit::Matrix3 mRotation;
    int32_t mUpdates = 0;
};
