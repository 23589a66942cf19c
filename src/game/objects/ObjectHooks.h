#pragma once
// What generic objects ask of the in-game interface above them: the info
// bar (which object it shows, and showing another or none) and the GUI's
// scale factors. The interface installs these at start-up and empties them
// at shutdown; until then the info bar shows nothing and the scale is 1.
// Header only.

#include <functional>

class EGenericObject;

struct ObjectHooks
{
    // The object the info bar shows, or null.
    std::function<EGenericObject*()> getInfoObject;
    // Shows and refreshes the info bar for the object (null: none).
    std::function<void(EGenericObject* object, bool refresh)> setInfoObject;
    // The interface forgets an object that is destroyed: it is no longer
    // followed, and a vehicle leaves the unit lists.
    std::function<void(EGenericObject* object)> releaseObject;
    // The GUI's scale factors (x and y) by which the screen positions of the
    // icons and bars over units are multiplied.
    std::function<void(float& x, float& y)> guiScale;
};

inline ObjectHooks& GetObjectHooks()
{
    static ObjectHooks hooks;
    return hooks;
}
