#pragma once
// ECutsceneController: the cutscene state of a mission. While a cutscene
// runs the player's camera input is blocked. Main thread only.

#include <cstdint>

class ECutsceneController
{
public:
    void BeginCutscene() { mRunning = true; }
    void EndCutscene() { mRunning = false; }
    bool IsCutsceneRunning() const { return mRunning; }
    // The controller's step of every frame; nothing until cutscenes run
    // their own stages.
    void Update() {}
    // The camera shakes for the seconds with the strength; the camera code
    // reads the last request.
    void ShakeCamera(float seconds, float strength)
    {
        mShakeSeconds = seconds;
        mShakeStrength = strength;
        ++mShakeCount;
    }
    float GetShakeSeconds() const { return mShakeSeconds; }
    float GetShakeStrength() const { return mShakeStrength; }
    int32_t GetShakeCount() const { return mShakeCount; }

private:
    bool mRunning = false;
    float mShakeSeconds = 0.0f;
    float mShakeStrength = 0.0f;
    int32_t mShakeCount = 0;
};
