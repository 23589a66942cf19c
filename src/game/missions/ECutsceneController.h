#pragma once
// ECutsceneController: the cutscene state of a mission. While a cutscene
// runs the player's camera input is blocked. Main thread only.

class ECutsceneController
{
public:
    void BeginCutscene() { mRunning = true; }
    void EndCutscene() { mRunning = false; }
    bool IsCutsceneRunning() const { return mRunning; }
    // The controller's step of every frame; nothing until cutscenes run
    // their own stages.
    void Update() {}

private:
    bool mRunning = false;
};
