#pragma once
// The GUI's render views: HUD items that follow the console variable
// "hud_visible". The registry shows or hides every item when the variable
// changes, and updates the enabled ones once a frame after the GUI manager
// while it is shown; items take their draw-order numbers from it, counting
// down from -20000 each frame. The GUI's start-up makes it (hidden) and the
// GUI shutdown empties and deletes it. Main thread only.

#include "ge_baselib/BLSingleton.h"

#include <cstdint>
#include <vector>

class UIHudItem
{
public:
    virtual ~UIHudItem() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Update() = 0;

    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

private:
    bool mEnabled = true;
};

class UIHudRegistry : public BLSingleton<UIHudRegistry>
{
public:
    static constexpr int32_t kFirstDrawOrder = -20000;

    virtual ~UIHudRegistry() = default;

    // While shown: every enabled item's update, in list order.
    void Update();
    // Sets or clears the shown flag, then tells every item in list order.
    void ShowAll();
    void HideAll();
    bool IsVisible() const { return mVisible; }
    // The flag alone, no item told.
    void SetVisibleFlag(bool visible) { mVisible = visible; }

    // The item is shown or hidden at once as the registry is; the items
    // stay their owners'.
    void Add(UIHudItem* item);
    void AddFront(UIHudItem* item);
    // Hides the item and takes it out of the list.
    void Remove(UIHudItem* item);
    void Clear() { mItems.clear(); }
    int32_t GetCount() const { return static_cast<int32_t>(mItems.size()); }

    // The next draw-order number of this frame.
    int32_t NextDrawOrder() { return mNextDrawOrder--; }

private:
    void Tell(UIHudItem* item) const;

    std::vector<UIHudItem*> mItems;
    bool mVisible = false;
    int32_t mNextDrawOrder = kFirstDrawOrder;
};
