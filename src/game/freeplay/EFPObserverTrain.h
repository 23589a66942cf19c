#pragma once
// EFPObserverTrain (observer type 4): runs one train of a freeplay map for
// the whole game. A train is every vehicle named "train" + suffix (the
// suffix compared in lower case, possibly empty); the first one found is
// the locomotive, the watched object. The train's map objects carry the
// same suffix at the end of their names:
//   path           "train" + suffix                      the rail path
//   virtual object "railgatearea_" side number suffix    the road under a gate
//   object         "railgate_" side number suffix        the barrier
//   object         "railgatelight_" side number suffix   the warning light
//   trigger        "railtrigger_" number suffix          civilians stop here
// The side letter "a" is side A, any other letter side B; crossings 0 to 9
// exist, other numbers are ignored. The first trigger of a crossing fills
// slot A, every later one slot B.
//
// Between runs the cars wait 8000 beyond the path's start, out of sight.
// Once the pause since the last run exceeds the cycle the cars are coupled
// and the locomotive follows the rail path; meanwhile, every tenth tick,
// each intact open gate whose area is clear closes (its light blinking in
// mode 3), a broken one only blinks in mode 2. The locomotive leaves the
// path 5000 beyond its end; when that move ends the crossings open and the
// civilians held at the triggers walk on. A train drives through whatever
// blocks it: vehicles explode, persons are thrown.
//
// A crossing is present when both its gates exist. The railway-crossing
// incident breaks one (the gates usable, lights mode 2) until a unit uses a
// gate for 10 s. Everything is referred to by identifier and looked up in
// the scene each time. Main thread only.

#include "game/freeplay/EFPObserver.h"
#include "ge_baselib/BLWString.h"

#include <array>
#include <cstdint>
#include <memory>

class EGenericObject;
class EPath;
class EVehicle;

class EFPObserverTrain : public EFPObserver
{
public:
    static constexpr int32_t kMaxCars = 10;
    static constexpr int32_t kCrossings = 10;
    // How far beyond the path's start the cars wait, and how far beyond its
    // end the locomotive leaves it.
    static constexpr float kParkDistance = 8000.0f;
    static constexpr float kLeaveDistance = 5000.0f;
    static constexpr float kTrainEnergy = 10000000.0f;
    // The gates close in steps of this many ticks.
    static constexpr int32_t kCloseEvery = 10;
    static constexpr float kRepairSeconds = 10.0f;
    // The light modes of a gate light: off, blinking broken, blinking
    // closing.
    static constexpr int32_t kLightOff = 0;
    static constexpr int32_t kLightBroken = 2;
    static constexpr int32_t kLightClosing = 3;
    static constexpr const char16_t* kCrossingSound = u"mod:/Audio/FX/misc/railcrossing01.wav";
    static constexpr const char16_t* kGateSound = u"mod:/Audio/FX/misc/gate01.wav";
    static constexpr const char* kRailwayCrossingIncident = "EFPEventRailwayCrossingFailure";

    // Parks the locomotive and collects the rest of the train and its
    // crossings from the scene.
    EFPObserverTrain(EVehicle& locomotive, const BLWString& suffix, float cycleSeconds);
    // Field defaults only, for the loader.
    EFPObserverTrain();

    // The load factory's creator.
    static std::unique_ptr<EFPObserver> Create();

    int32_t Update() override;
    int32_t OnActionFinished(const char* className, const EActionInfo& info) override;
    int32_t OnActionStart(const char* className, const EActionInfo& info) override;
    int32_t OnPathEnd(EActor* path, EGenericObject* object) override;
    int32_t OnMoveBlocked(EGenericObject* mover, EActor* obstacle, int32_t flags) override;
    void OnTrigger(const char* triggerName, EGenericObject* object) override;
    void OnUseFinished(EGenericObject* user, EGenericObject* used) override;

    // The base record, then the train's own. Reading checks every value;
    // a short record fails.
    bool SerializeTo(EArchive* archive) override;
    bool SerializeFrom(EArchive* archive) override;

    // For the railway-crossing incident: breaks a random present crossing
    // and answers its gate A; null when there is none, while a run's
    // crossings are active, or when a gate of the drawn one is closed.
    EGenericObject* BreakRandomCrossing();

    // The gates of a crossing (null when absent or outside 0 to 9).
    EGenericObject* GetGateA(int32_t crossing) const;
    EGenericObject* GetGateB(int32_t crossing) const;
    bool IsGateABroken(int32_t crossing) const;
    bool IsGateBBroken(int32_t crossing) const;
    bool IsGateAClosed(int32_t crossing) const;
    bool IsGateBClosed(int32_t crossing) const;
    // The gate lights, triggers and areas by identifier (0 for none).
    int32_t GetLightAId(int32_t crossing) const;
    int32_t GetLightBId(int32_t crossing) const;
    int32_t GetTriggerAId(int32_t crossing) const;
    int32_t GetTriggerBId(int32_t crossing) const;
    int32_t GetAreaAId(int32_t crossing) const;
    int32_t GetAreaBId(int32_t crossing) const;

    const BLWString& GetSuffix() const { return mSuffix; }
    float GetCycle() const { return mCycle; }
    bool IsRunning() const { return mRunning; }
    bool AreCrossingsActive() const { return mCrossingsActive; }
    int32_t GetTickCounter() const { return mTickCounter; }
    int32_t GetRunEndTick() const { return mRunEndTick; }
    int32_t GetCarCount() const { return mCarCount; }
    int32_t GetCarId(int32_t index) const;
    int32_t GetCrossingCount() const { return mCrossingCount; }
    const kit::Vector& GetDirection() const { return mDirection; }
    const kit::Vector& GetParkPosition(int32_t index) const;
    void SetDone(bool done) { mDone = done; }

private:
    struct Crossing
    {
        int32_t mLightA = 0;
        int32_t mLightB = 0;
        int32_t mGateA = 0;
        int32_t mGateB = 0;
        int32_t mTriggerA = 0;
        int32_t mTriggerB = 0;
        int32_t mAreaA = 0;
        int32_t mAreaB = 0;
        bool mClosedA = false;
        bool mClosedB = false;
        bool mBrokenA = false;
        bool mBrokenB = false;
    };

    void Reset();
    void ReadPathDirection();
    void AddCar(EVehicle& vehicle);
    void ScanScene();
    void RunStep();
    void StartRun();
    void CloseGates(int32_t index);
    void OpenCrossing(int32_t index);
    // The persons of the trigger walk on; then it is switched off.
    void ReleaseTrigger(int32_t triggerId);
    // The name with the train's suffix cut off; false when it does not end
    // with it (a name of another train).
    bool StripSuffix(std::u16string& name) const;
    // Both gates exist.
    bool IsPresent(const Crossing& crossing) const;
    // Both gates and both lights exist.
    bool HasGatesAndLights(const Crossing& crossing) const;
    EGenericObject* Find(int32_t id) const;
    // The light mode into the light (nothing when it is gone).
    void SetLight(int32_t lightId, int32_t mode) const;
    const Crossing* CrossingAt(int32_t index) const;
    EGenericObject* Locomotive() const;

    // saved
    bool mDone = false;
    BLWString mSuffix;
    float mCycle = 0.0f;
    bool mRunning = false;
    int32_t mTickCounter = 0;
    int32_t mRunEndTick = 0;
    std::array<int32_t, kMaxCars> mCarIds = {};
    int32_t mCarCount = 0;
    int32_t mCrossingCount = 0;
    kit::Vector mDirection = kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
    std::array<kit::Vector, kMaxCars> mParkPositions;
    std::array<Crossing, kCrossings> mCrossings;
    bool mCrossingsActive = false;
};
