#pragma once
// The editor's widget toolkit as a whole: it exists only while the editor
// runs. Start-up makes the toolkit's singletons (the input state, the
// renderer, the painter, the desktop, the application menu bar) and the
// key-name map; while the menu bar exists the frame hooks
// dispatch the input at the start of the game tick, tell the desktop's
// listener after the world update and draw the desktop in the 2D pass; the
// shut-down deletes them again. Game mode never starts it.

#include "ge_baselib/BLSingleton.h"

class XGUIManager : public BLSingleton<XGUIManager>
{
public:
    // Writes "Init XGUI...", fills the key-name map and makes what does not
    // exist yet; the keyboard queues the key and character events the
    // desktop reads. True.
    static bool Startup();
    // Writes "Destroy XGUI..." and deletes the menu bar, the desktop (with
    // its windows), the painter, the input state and the renderer, in that
    // order.
    static void Shutdown();

    // The frame hooks; each does nothing without a desktop, the update and
    // the drawing nothing without the menu bar either. The modal poll (the
    // dispatch) never stops the game tick.
    bool PollModal();
    void Update();
    void Draw();

    // Stores the switch; the input layer learns whether the toolkit takes
    // the keyboard when it changes.
    void SetActive(bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

private:
    bool mActive = true;
};
