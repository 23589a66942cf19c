#pragma once
// ECutsceneController: the cutscene state of a mission. While a cutscene
// runs the player's camera input is blocked. Main thread only.

class ECutsceneController
{
public:
    void BeginCutscene() { mRunning = true; }
    void EndCutscene() { mRunning = false; }
    bool IsCutsceneRunning() const { return mRunning; }

private:
    bool mRunning = false;
};
