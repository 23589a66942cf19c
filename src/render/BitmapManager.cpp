#include "render/BitmapManager.h"

namespace
{

std::u16string Key(const BLWString& path)
{
    return path.GetText() != nullptr ? std::u16string(path.GetText()) : std::u16string();
}

} // namespace

std::shared_ptr<ManagedBitmap> BitmapManager::Load(const BLWString& path, int32_t option1, int32_t option2)
{
    std::weak_ptr<ManagedBitmap>& entry = mBitmaps[Key(path)];
    if (std::shared_ptr<ManagedBitmap> live = entry.lock())
        return live;
    auto bitmap = std::make_shared<ManagedBitmap>(path, option1, option2);
    entry = bitmap;
    return bitmap;
}

void BitmapManager::Release(std::shared_ptr<ManagedBitmap>& bitmap)
{
    if (bitmap == nullptr)
        return;
    const std::u16string key = Key(bitmap->GetPath());
    bitmap.reset();
    auto it = mBitmaps.find(key);
    if (it != mBitmaps.end() && it->second.expired())
        mBitmaps.erase(it);
}

int32_t BitmapManager::GetLiveCount() const
{
    int32_t count = 0;
    for (const auto& entry : mBitmaps)
        count += entry.second.expired() ? 0 : 1;
    return count;
}

void BitmapManager::DrawAll()
{
    // Draws the visible bitmaps in layer order; nothing draws them yet.
}
