#pragma once
// The editor's widget toolkit. It exists only while the editor runs; the
// game's start-up switches it off and the shutdown ends it.

#include "ge_baselib/BLSingleton.h"

class XGUIManager : public BLSingleton<XGUIManager>
{
public:
    // The modal-dialog poll never stops the game tick.
    bool PollModal() { return true; }
    // Step and draw the toolkit's widgets each frame; it holds no widget.
    void Update() {}
    void Draw() {}
    // Stores the switch; the input layer learns whether the toolkit takes
    // the keyboard when it changes.
    void SetActive(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

    // Writes "Destroy XGUI..." and deletes the toolkit when it exists.
    static void Shutdown();

private:
    bool mActive = true;
};
