/*
 * Keeps borrowed HUD items in step with one shown flag: adding an item or switching the flag
 * through ShowAll or HideAll tells items at once, while Update runs only when shown.
 */
#include "ui/UIHudRegistry.h"

#include <algorithm>

void UIHudRegistry::Update()
{
    if (!mVisible)
        return;
    mNextDrawOrder = kFirstDrawOrder;
    // an item may leave the list in its update: walk a copy
    const std::vector<UIHudItem*> items = mItems;
    // An item removed by an earlier item's update still gets its own in this pass, so it must stay
    // alive until the loop ends.
    for (UIHudItem* item : items)
    {
        if (item->IsEnabled())
            item->Update();
    }
}

void UIHudRegistry::ShowAll()
{
    mVisible = true;
    for (UIHudItem* item : mItems)
        item->Show();
}

void UIHudRegistry::HideAll()
{
    mVisible = false;
    for (UIHudItem* item : mItems)
        item->Hide();
}

void UIHudRegistry::Tell(UIHudItem* item) const
{
    if (mVisible)
        item->Show();
    else
        item->Hide();
}

void UIHudRegistry::Add(UIHudItem* item)
{
    if (item == nullptr)
        return;
    mItems.push_back(item);
    Tell(item);
}

void UIHudRegistry::AddFront(UIHudItem* item)
{
    if (item == nullptr)
        return;
    mItems.insert(mItems.begin(), item);
    Tell(item);
}

void UIHudRegistry::Remove(UIHudItem* item)
{
    if (item == nullptr)
        return;
    item->Hide();
    // Only the first entry goes; an item added twice stays listed once.
    const auto found = std::find(mItems.begin(), mItems.end(), item);
    if (found != mItems.end())
        mItems.erase(found);
}
