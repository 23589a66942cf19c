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
//
// Save record (SerializeTo): the switch, the definition (a flag, then its
// record), the intensities, the lamp and switch states, the placement, the
// day and night times, the flashing phase and the values the drawing keeps,
// then the owner's identifier; see ELightSource.cpp for the order. Values
// that this form does not use yet are carried from the record unchanged.

#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class EActor;
class EArchive;
struct PrototypeLight;

class ELightSource
{
public:
    // The light keeps a copy of the description (its definition).
    ELightSource(EActor* owner, const PrototypeLight& description);
    // An empty light for loading: no definition until its record gives one.
    explicit ELightSource(EActor* owner);
    ~ELightSource();
    ELightSource(const ELightSource&) = delete;
    ELightSource& operator=(const ELightSource&) = delete;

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

    // The light's own definition; null without one.
    const PrototypeLight* GetDefinition() const { return mDefinition.get(); }

    // ---- Save record (ELightSource.cpp) ----
    bool SerializeTo(EArchive* archive) const;
    // False, with the light unchanged, for a record cut short or a count
    // that the archive cannot hold.
    bool SerializeFrom(EArchive* archive);
    // ---- end of the save record ----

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
    std::unique_ptr<PrototypeLight> mDefinition;

    // Values the save record carries that nothing here uses yet.
    struct CarriedValues
    {
        int32_t mBaseIntensity = 0;
        int32_t mIntensity = 0;
        float mCoronaVisibility = 0.0f;
        kit::Vector mCoronaOffset{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Vector mCachedOffset{0.0f, 0.0f, 0.0f, 1.0f};
        kit::Matrix3 mBillboardRotation;
        kit::Vector mReservedA[2] = {{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f},
                                     {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f}};
        int32_t mLastSunFactor = 0;
        int32_t mMorningSeconds = 0;
        int32_t mEveningSeconds = 0;
        float mFlickerTimer = 60.0f;
        bool mOn = false;
        bool mRandomStart = false;
        std::vector<std::array<kit::Vector, 2>> mPolygonBounds;
        kit::Vector mReservedB[2] = {{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f},
                                     {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f}};
        kit::Vector mGlowOffset{0.0f, 0.0f, 0.0f, 1.0f};
        bool mOwnerFlag = false;
        uint32_t mCachedColor = 0xFFFFFFFFu;
        float mRadii[3] = {1.0f, 1.0f, 1.0f};
        float mEngineIntensity = 0.0f;
    };
    CarriedValues mCarried;
};
