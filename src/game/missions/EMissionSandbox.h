#pragma once
// EMissionSandbox: mission 0, the developer sandbox. It never ends, shows
// a fixed set of objectives, reads its own parameter file (no key of it)
// and answers debug keys each step: F1 and F2 lower and raise the rain,
// F3 blows up every object named "ToExplode", Shift+Ctrl+F1 to F5 play the
// camera paths "cam1" to "cam5" in a new cutscene, Shift+Ctrl+Space ends
// the cutscene and Shift+Ctrl+F6 plays a hint. Main thread only.

#include "game/missions/EMission.h"

class EMissionSandbox : public EMission
{
public:
    static constexpr const char* kParameterFile = "missionSandbox.xml";
    // What F1 and F2 change the weather by per step.
    static constexpr float kWeatherStep = 0.02f;
    // The speed the debug keys play the camera paths at.
    static constexpr float kCameraPathSpeed = 1.0f;
    static constexpr uint32_t kShearsAchievement = 0;

    EMissionSandbox() = default;
    ~EMissionSandbox() override = default;

    // Number 0, the base start, the objectives, the parameter file, and the
    // upgrade levels of the persons "p1" (1) and "p2" (5).
    void Start() override;
    // The base tick, the fifth objective's progress, then the debug keys.
    void Tick() override;
    int32_t GetResult() override { return 0; }
    BLString GetFailReasonText() override { return BLString("TOO_MANY_UNITS_INJURED"); }
    BLWString GetFailVideo() override { return BLWString(u"SUPERV_M03_FAIL01"); }
    BLWString GetResultVideo(const MissionRating& rating) override
    {
        (void)rating;
        return BLWString(u"SUPERV_M03_RES01");
    }
    // Every building may be evacuated.
    bool CanEvacuate(bool& allowed, EGenericObject* house) override
    {
        (void)house;
        allowed = true;
        return true;
    }
    // "GetShears" unlocks achievement 0 and shows it.
    void OnCommandAfter(const BLString& command, EGenericObject* unit, EGenericObject* target) override;

private:
    void ReadDebugKeys();
    void ExplodeMarkedObjects();
    void PlayCameraPath(int32_t number);
};
